// The window host: the 320x240 picture in a resizable window at whole multiples (or
// stretched to 4:3 with --fit), the keyboard as scan codes, sound out, and the clock paced
// to real time. While the window is unfocused or minimised the program sees no time pass.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "hosts/host_base.h"

namespace host {

class SdlHost : public HostBase, public plat::AudioSink {
public:
    SdlHost(Program& program, plat::Machine& m, const HostOptions& opt);
    ~SdlHost() override;

    bool open(std::string& error);
    void on_retrace(plat::Machine& m, uint64_t frame) override;
    void write(const int16_t* stereo, size_t frames) override;

    SDL_Window* window() const { return window_; }

    // Scan code bytes (set 1, E0h prefix for the extended keys) of an SDL scancode.
    static bool scan_code_for(SDL_Scancode sc, uint8_t& code, bool& extended);

private:
    void open_audio();
    void present();
    void present_direct(uint32_t overscan);
    static bool drawn_in_software(SDL_Renderer* r);
    void pump_events();
    void handle_window_event(const SDL_WindowEvent& e);
    void wait_while_away();
    void pace(uint64_t frame);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* upscaled_ = nullptr;  // --fit: the picture at a whole multiple, filtered down
    int upscale_ = 0;
    SDL_AudioDeviceID audio_ = 0;
    bool audio_tried_ = false;
    std::vector<uint32_t> pixels_;
    std::vector<uint32_t> shown_;       // the picture last presented
    uint32_t shown_overscan_ = 0;
    bool redraw_ = true;                // the window needs drawing even when the picture is the same
    bool away_ = false;                 // unfocused or minimised
    bool resume_clock_ = false;
    bool direct_ = false;               // drawn by the host into the window's memory
    uint64_t start_ticks_ = 0;
    uint64_t freq_ = 1;
    int close_requests_ = 0;
    bool fullscreen_ = false;
};

}  // namespace host
