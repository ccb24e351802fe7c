// The window on SDL's dummy video driver (no display needed): what it draws into the
// window's own memory, and the window library as the programs load it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/sdl_window.h"

namespace {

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
    const std::vector<uint32_t> orange(size_t(plat::kScreenW) * plat::kScreenH, 0xFF8200u);
    host::SdlWindow window;
    host::WindowSettings settings;
    settings.scale = 1;
    std::string error, note;
    ASSERT_TRUE(window.open(settings, error, note)) << error;
    std::vector<host::WindowEvent> events;
    for (const auto& [w, h] : {std::pair{200, 150}, std::pair{319, 239}, std::pair{64, 48}, std::pair{640, 480}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_SetWindowSize(window.window(), w, h);
        window.poll(events);  // the new size: the window is drawn again
        window.show(orange.data(), 0);
        SDL_Surface* s = SDL_GetWindowSurface(window.window());
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->w, w);
        EXPECT_EQ(window_pixel(window.window(), w / 2, h / 3), 0xFF8200u);
    }
}

// The programs load the window library only when they open a window; it loads whole (it
// needs nothing of the program) and opens one.
TEST(WindowHost, TheWindowLibraryLoadsAndOpensAWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error, note;
    const std::unique_ptr<host::Window> window = host::load_window(error);
    ASSERT_NE(window, nullptr) << error;
    host::WindowSettings settings;
    settings.scale = 1;
    EXPECT_TRUE(window->open(settings, error, note)) << error;
}
