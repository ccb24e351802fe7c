/*
 * Shows the machine's picture in an SDL window, feeds keyboard events to it as scan code bytes,
 * plays its sound and paces its frames to 60 per second. open must succeed before any retrace: it
 * creates the window, renderer, streaming texture and optional audio device, and starts the clock.
 * After that, each retrace presents the picture, drains pending SDL events into the machine and
 * waits for the frame's time. Sound arrives separately through write.
 */
#include "hosts/sdl_host.h"

#include <cstdio>
#include <cstring>

#include "platform/audio.h"

namespace host {

SdlHost::SdlHost(Program& program, plat::Machine& m, const HostOptions& opt)
    : HostBase(program, m, opt), pixels_(plat::kScreenW * plat::kScreenH) {}

// Releases resources in reverse order of creation, each only if it was made, so it also cleans up
// after an open that failed part way.
SdlHost::~SdlHost() {
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlHost::open(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // With no display to reach, SDL falls back to drivers that show nothing: the program
    // would then play unseen and unstoppable. Such a driver is used only when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        error = "cannot open a window: no display found";
        return false;
    }
    const std::string title = "RIZUROV - " + program_.name();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               plat::kScreenW * opt_.scale, plat::kScreenH * opt_.scale,
                               SDL_WINDOW_RESIZABLE | (opt_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    fullscreen_ = opt_.fullscreen;
    // A software renderer is the fallback when no accelerated one can be created.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    // Set before the texture is created, which is where SDL reads this hint: nearest-pixel scaling
    // keeps each pixel's edges hard.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 plat::kScreenW, plat::kScreenH);
    if (!texture_) {
        error = std::string("cannot create the picture: ") + SDL_GetError();
        return false;
    }
    // Sound is optional. If the audio subsystem or device cannot open, audio_ stays 0, no sink is
    // set and open still succeeds.
    if (opt_.audio && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = plat::kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_) {
            SDL_PauseAudioDevice(audio_, 0);
            m_.audio().set_sink(this);
        }
    }
    // The clock starts at the end of open, so frame 0 is due at once.
    freq_ = SDL_GetPerformanceFrequency();
    start_ticks_ = SDL_GetPerformanceCounter();
    return true;
}

void SdlHost::write(const int16_t* stereo, size_t frames) {
    if (!audio_) return;
    // Keep the latency bounded: drop sound when more than a fifth of a second waits.
    if (SDL_GetQueuedAudioSize(audio_) > plat::kAudioRate / 5 * 4) return;
    SDL_QueueAudio(audio_, stereo, Uint32(frames * 4));
}

void SdlHost::present() {
    // The picture is rendered afresh into pixels_ on each call, then uploaded with a pitch of four
    // bytes per pixel.
    m_.vga().render(pixels_.data());
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), plat::kScreenW * 4);
    const uint32_t overscan = m_.vga().overscan_rgb();
    SDL_SetRenderDrawColor(renderer_, Uint8(overscan >> 16), Uint8(overscan >> 8), Uint8(overscan), 255);
    SDL_RenderClear(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The largest 4:3 rectangle that fits, inside a border of the overscan colour as a
    // monitor shows it around the picture (a thirty-second of the width on each side).
    SDL_Rect dst;
    // Example: a 1000x600 window is wider than 4:3, so the rectangle starts at 800x600. The border
    // is 25, which leaves 750 by 562, placed at 125,19.
    if (w * 3 > h * 4) {
        dst.h = h;
        dst.w = h * 4 / 3;
    } else {
        dst.w = w;
        dst.h = w * 3 / 4;
    }
    const int border = dst.w / 32;
    dst.w -= 2 * border;
    dst.h = dst.w * 3 / 4;
    dst.x = (w - dst.w) / 2;
    dst.y = (h - dst.h) / 2;
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

bool SdlHost::scan_code_for(SDL_Scancode sc, uint8_t& code, bool& ext) {
    ext = false;
    // SDL numbers A to Z in order, so the offset from A indexes the 26-entry table.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        code = kLetters[sc - SDL_SCANCODE_A];
        return true;
    }
    // SDL numbers the digit keys 1 to 9 and then 0, matching consecutive codes here: 1 gives 0x02
    // and 0 gives 0x0B.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
        code = uint8_t(0x02 + (sc - SDL_SCANCODE_1));
        return true;
    }
    // F1 gives 0x3B and F10 gives 0x44; F11 and F12 are in the table below.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
        code = uint8_t(0x3B + (sc - SDL_SCANCODE_F1));
        return true;
    }
    struct Map { SDL_Scancode sc; uint8_t code; bool ext; };
    static constexpr Map kMap[] = {
        {SDL_SCANCODE_ESCAPE, 0x01, false},  {SDL_SCANCODE_MINUS, 0x0C, false},
        {SDL_SCANCODE_EQUALS, 0x0D, false},  {SDL_SCANCODE_BACKSPACE, 0x0E, false},
        {SDL_SCANCODE_TAB, 0x0F, false},     {SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
        {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false}, {SDL_SCANCODE_RETURN, 0x1C, false},
        {SDL_SCANCODE_LCTRL, 0x1D, false},   {SDL_SCANCODE_SEMICOLON, 0x27, false},
        {SDL_SCANCODE_APOSTROPHE, 0x28, false}, {SDL_SCANCODE_GRAVE, 0x29, false},
        {SDL_SCANCODE_LSHIFT, 0x2A, false},  {SDL_SCANCODE_BACKSLASH, 0x2B, false},
        {SDL_SCANCODE_COMMA, 0x33, false},   {SDL_SCANCODE_PERIOD, 0x34, false},
        {SDL_SCANCODE_SLASH, 0x35, false},   {SDL_SCANCODE_RSHIFT, 0x36, false},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37, false}, {SDL_SCANCODE_LALT, 0x38, false},
        {SDL_SCANCODE_SPACE, 0x39, false},   {SDL_SCANCODE_CAPSLOCK, 0x3A, false},
        {SDL_SCANCODE_F11, 0x57, false},     {SDL_SCANCODE_F12, 0x58, false},
        {SDL_SCANCODE_KP_7, 0x47, false},    {SDL_SCANCODE_KP_8, 0x48, false},
        {SDL_SCANCODE_KP_9, 0x49, false},    {SDL_SCANCODE_KP_MINUS, 0x4A, false},
        {SDL_SCANCODE_KP_4, 0x4B, false},    {SDL_SCANCODE_KP_5, 0x4C, false},
        {SDL_SCANCODE_KP_6, 0x4D, false},    {SDL_SCANCODE_KP_PLUS, 0x4E, false},
        {SDL_SCANCODE_KP_1, 0x4F, false},    {SDL_SCANCODE_KP_2, 0x50, false},
        {SDL_SCANCODE_KP_3, 0x51, false},    {SDL_SCANCODE_KP_0, 0x52, false},
        {SDL_SCANCODE_KP_PERIOD, 0x53, false}, {SDL_SCANCODE_KP_ENTER, 0x1C, true},
        {SDL_SCANCODE_RCTRL, 0x1D, true},    {SDL_SCANCODE_RALT, 0x38, true},
        {SDL_SCANCODE_KP_DIVIDE, 0x35, true}, {SDL_SCANCODE_HOME, 0x47, true},
        {SDL_SCANCODE_UP, 0x48, true},       {SDL_SCANCODE_PAGEUP, 0x49, true},
        {SDL_SCANCODE_LEFT, 0x4B, true},     {SDL_SCANCODE_RIGHT, 0x4D, true},
        {SDL_SCANCODE_END, 0x4F, true},      {SDL_SCANCODE_DOWN, 0x50, true},
        {SDL_SCANCODE_PAGEDOWN, 0x51, true}, {SDL_SCANCODE_INSERT, 0x52, true},
        {SDL_SCANCODE_DELETE, 0x53, true},
    };
    // A linear search; keys not listed return false, and pump_events then ignores them.
    for (const Map& k : kMap)
        if (k.sc == sc) {
            code = k.code;
            ext = k.ext;
            return true;
        }
    return false;
}

void SdlHost::pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Closing the window acts like a quit; a second close stops the run at once.
                if (++close_requests_ > 1) throw plat::HostAbort{1, "window closed"};
                m_.request_quit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                // Alt+Enter toggles full screen instead of reaching the machine. Auto-repeats of
                // it are swallowed without toggling again.
                if (down && e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                    if (!e.key.repeat) {
                        fullscreen_ = !fullscreen_;
                        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    }
                    break;
                }
                uint8_t code = 0;
                bool ext = false;
                if (!scan_code_for(e.key.keysym.scancode, code, ext)) break;
                plat::KeyBytes k;
                // Extended keys get an E0h prefix on both press and release. A release sets the
                // top bit, so Up gives E0 48 when pressed and E0 C8 when released.
                if (ext) k.b[k.n++] = 0xE0;
                k.b[k.n++] = down ? code : uint8_t(code | 0x80);
                m_.queue_key_bytes(k);
                break;
            }
            default: break;
        }
    }
}

void SdlHost::pace(uint64_t frame) {
    // The frame's due time is counted from the start at 60 frames per second. With a counter of
    // 1,000,000 ticks a second, frame 120 is due 2,000,000 ticks after the start.
    const uint64_t target = start_ticks_ + frame * freq_ / 60;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now > target + freq_ / 4) {
        // Far behind (a slow machine or a paused debugger): take the present as the new start.
        start_ticks_ = now - frame * freq_ / 60;
        return;
    }
    // Sleeps until one millisecond short of the target, since SDL_Delay can overshoot, then
    // busy-waits the rest by polling the counter.
    while (now < target) {
        const uint64_t ms = (target - now) * 1000 / freq_;
        if (ms > 1) SDL_Delay(Uint32(ms - 1));
        now = SDL_GetPerformanceCounter();
    }
}

void SdlHost::on_retrace(plat::Machine& m, uint64_t frame) {
    // The base's work for the retrace runs first. Then the picture from this retrace is shown,
    // then input is read, and the wait for the frame's time comes last.
    HostBase::on_retrace(m, frame);
    present();
    pump_events();
    pace(frame);
}

}  // namespace host
