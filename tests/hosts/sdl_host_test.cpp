// The window host on SDL's dummy video driver (no display needed): what it draws into the
// window's own memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hosts/sdl_host.h"

namespace {

class StillPicture : public host::Program {
public:
    std::string name() const override { return "still"; }
    void run(plat::Machine&, plat::Dos&) override {}
    void dump_state(host::JsonWriter&) override {}
    bool set_variable(std::string_view, int64_t) override { return false; }
    bool put_ball(const host::BallPut&) override { return false; }
    bool read_map(std::vector<uint8_t>&) override { return false; }
};

// The colour of the window's pixel at x, y.
uint32_t window_pixel(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || s->format->BytesPerPixel != 4) return 0xDEADBEEF;
    const auto* row = reinterpret_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], s->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

}  // namespace

// A window smaller than 320x240 shows the picture scaled down, at every size the player may
// drag it to; a larger one at whole multiples.
TEST(WindowHost, EveryWindowSizeShowsThePicture) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::Machine m;
    m.bios_set_video_mode(0x13);
    // Colour 0 (the border) black, colour 1 orange; the whole picture in colour 1.
    m.out8(0x3C8, 1);
    for (uint8_t v : {63, 32, 0}) m.out8(0x3C9, v);
    for (uint32_t i = 0; i < 64000; ++i) m.wr8(plat::FarPtr(0xA000, uint16_t(i)), 1);
    StillPicture program;
    host::HostOptions opt;
    opt.scale = 1;
    opt.audio = false;
    host::SdlHost h(program, m, opt);
    std::string error;
    ASSERT_TRUE(h.open(error)) << error;
    uint64_t frame = 0;
    for (const auto& [w, h_] : {std::pair{200, 150}, std::pair{319, 239}, std::pair{64, 48}, std::pair{640, 480}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h_));
        SDL_SetWindowSize(h.window(), w, h_);
        // The dummy driver hides and shows the window while the host sets it up, but never
        // gives it the focus a desktop would: given here, or the host would wait for it.
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        focus.window.windowID = SDL_GetWindowID(h.window());
        SDL_PushEvent(&focus);
        h.on_retrace(m, frame++);
        SDL_Surface* s = SDL_GetWindowSurface(h.window());
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->w, w);
        EXPECT_EQ(window_pixel(h.window(), w / 2, h_ / 3), 0xFF8200u);
    }
}
