// The window on SDL2: the 320x240 picture in a resizable window at whole multiples (or
// stretched to 4:3 with --fit), the keyboard as scan codes, the sound out. Built into the
// window library (rizurov-window.so) that the programs load when they open a window.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "hosts/window.h"

namespace host {

class SdlWindow : public Window {
public:
    SdlWindow() = default;
    ~SdlWindow() override;

    bool open(const WindowSettings& settings, std::string& error, std::string& note) override;
    void show(const uint32_t* pixels, uint32_t overscan) override;
    void poll(std::vector<WindowEvent>& out) override;
    void wait_event(int ms) override;
    bool open_audio() override;
    void queue_audio(const int16_t* stereo, size_t frames) override;
    void pause_audio(bool paused) override;

    SDL_Window* window() const { return window_; }

    // Scan code bytes (set 1, E0h prefix for the extended keys) of an SDL scancode.
    static bool scan_code_for(SDL_Scancode sc, uint8_t& code, bool& extended);

private:
    void present_direct(uint32_t overscan);
    static bool drawn_in_software(SDL_Renderer* r);
    void handle_window_event(const SDL_WindowEvent& e, std::vector<WindowEvent>& out);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* upscaled_ = nullptr;  // --fit: the picture at a whole multiple, filtered down
    int upscale_ = 0;
    SDL_AudioDeviceID audio_ = 0;
    bool fit_ = false;
    std::vector<uint32_t> pixels_;      // the picture to show
    std::vector<uint32_t> shown_;       // the picture last presented
    uint32_t shown_overscan_ = 0;
    bool redraw_ = true;                // the window needs drawing even when the picture is the same
    bool direct_ = false;               // drawn by the host into the window's memory
    bool fullscreen_ = false;
    bool gone_told_ = false;
};

}  // namespace host
