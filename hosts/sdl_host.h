// The window host: the 320x240 picture scaled into a resizable window at the monitor's 4:3
// aspect, the keyboard as scan codes, sound out, and the clock paced to real time.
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

    // Scan code bytes (set 1, E0h prefix for the extended keys) of an SDL scancode.
    static bool scan_code_for(SDL_Scancode sc, uint8_t& code, bool& extended);

private:
    void present();
    void pump_events();
    void pace(uint64_t frame);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    std::vector<uint32_t> pixels_;
    uint64_t start_ticks_ = 0;
    uint64_t freq_ = 1;
    int close_requests_ = 0;
    bool fullscreen_ = false;
};

}  // namespace host
