/*
 * Opens an SDL window, renderer and audio device, and turns their input into the host's window
 * events. `open` decides how frames are drawn: through a hardware renderer with a streaming
 * texture, through SDL's software renderer, or straight into the window surface (`direct_`).
 * `show` compares each new frame with the last one in `shown_` and skips unchanged frames unless
 * `redraw_` is set. Window events raise `redraw_`, and keys become set 1 scan code bytes. An X
 * error handler shares `g_window_gone` with `poll`, which reports the lost window once as a Gone
 * event.
 */
#include "hosts/sdl_window.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "hosts/window_layout.h"
#include "platform/audio.h"
#include "platform/vga.h"

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
// Xlib is used only when SDL has an X11 driver and the Xlib header is present; otherwise
// `catch_x_errors` does nothing.
#define RZ_HAVE_XLIB 1
#else
#define RZ_HAVE_XLIB 0
#endif

namespace host {

namespace {

// Another X client may destroy the window (a window manager's kill, xdotool windowclose);
// Xlib's own error handler would then end the process on the next drawing call. The host
// takes that as a close instead.
volatile std::sig_atomic_t g_window_gone = 0;

#if RZ_HAVE_XLIB
// The X id of the host's own window; it stays 0 until `catch_x_errors` finds an X11 window.
unsigned long g_window_xid = 0;

// Returning 0 lets the process go on; the flag is read later by `poll`, outside the handler.
extern "C" int on_x_error(Display*, XErrorEvent* e) {
    // Any error about a window, or any error about this window's id, counts as the window being
    // gone.
    if (e->error_code == BadWindow || e->error_code == BadDrawable || e->resourceid == g_window_xid)
        g_window_gone = 1;
    return 0;
}

void catch_x_errors(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Under Wayland or another subsystem nothing is installed, and `g_window_gone` stays 0.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_window_xid = info.info.x11.window;
    // SDL loads Xlib itself; the handler is set through the library it loaded.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // RTLD_NOLOAD finds only a libX11 that is already loaded, so if SDL did not load it, no
    // handler is set.
    if (!xlib) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    // The handler is set through the library SDL uses, so the handler that copy calls is the one
    // replaced.
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler"))) set(on_x_error);
    // This drops only the reference `dlopen` just took; SDL still holds the library.
    dlclose(xlib);
}
#else
// Without Xlib a destroyed window is never reported as Gone.
void catch_x_errors(SDL_Window*) {}
#endif

// Runs `f` with the process's standard error sent to /dev/null: the video and audio libraries
// print their search for a display or a device there (the host says itself what failed).
template <class F>
auto with_quiet_stderr(F f) {
    // Text already buffered goes to the real stderr before descriptor 2 is swapped.
    std::fflush(stderr);
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    // If either `dup` or `open` fails, stderr is left as it is and `f` still runs.
    if (saved >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
    // The return type follows `f`, so callers get back SDL's status, pointer or bool.
    auto result = f();
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    return result;
}

}  // namespace

// Textures go before their renderer, and the renderer before its window; SDL_Quit comes last
// because it shuts down every subsystem.
SdlWindow::~SdlWindow() {
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (upscaled_) SDL_DestroyTexture(upscaled_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Returns false with `error` set on failure; `note` is set only when the asked scale had to be
// reduced.
bool SdlWindow::open(const WindowSettings& settings, std::string& error, std::string& note) {
    // One 32-bit pixel per screen cell; `show` copies exactly this many pixels each frame.
    pixels_.assign(size_t(plat::kScreenW) * plat::kScreenH, 0);
    fit_ = settings.fit;
    if (with_quiet_stderr([] { return SDL_Init(SDL_INIT_VIDEO); }) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // With no display to reach, SDL falls back to drivers that show nothing: the program
    // would then play unseen and unstoppable. Such a driver is used only when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An offscreen or dummy driver is accepted only when SDL_VIDEODRIVER names a driver, for
    // example in a test run.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        error = "cannot open a window: no display found";
        return false;
    }
    // A scale whose window would not fit the display is reduced to one that does.
    int scale = settings.scale;
    SDL_Rect usable;
    // When the usable area cannot be read, the asked scale is used unchanged.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const int fits = scale_that_fits(scale, usable.w, usable.h);
        // Only a smaller result gives a note.
        if (fits < scale)
            note = "--scale " + std::to_string(scale) + " does not fit the display (" + std::to_string(usable.w) +
                   "x" + std::to_string(usable.h) + "): using --scale " + std::to_string(fits);
        scale = fits;
    }
    const Rect size = window_for_scale(scale);
    window_ = with_quiet_stderr([&] {
        return SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                size.h, SDL_WINDOW_RESIZABLE | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    });
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    catch_x_errors(window_);
    fullscreen_ = settings.fullscreen;
    // Presents wait for the display's refresh when it runs at 60 Hz or faster; the host's
    // clock keeps the pace either way.
    SDL_DisplayMode mode{};
    // If the mode cannot be read or reports 0 Hz, vsync is still used. 59 is the threshold so that
    // a 59.94 Hz display counts; a 50 Hz display gets no vsync.
    const bool vsync = SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.refresh_rate == 0 || mode.refresh_rate >= 59;
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = with_quiet_stderr(
        [&] { return SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync); });
    // A hardware renderer that turns out to draw in software is also dropped, but only when not in
    // fit mode. Fit mode needs the renderer to stretch the picture.
    if (!renderer_ || (!fit_ && drawn_in_software(renderer_))) {
        // Without a graphics processor the host draws the picture itself, whole multiples
        // only, and sends the display just the rows that changed.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        // This hint tells SDL to give the window a plain surface in memory, which is what the
        // direct path writes into.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Fit mode never draws direct, because the direct path only draws whole multiples.
        if (!fit_ && SDL_GetWindowSurface(window_)) direct_ = true;
        else renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    // The direct path needs no renderer or texture, so it stops here.
    if (direct_) {
        SDL_ShowCursor(SDL_DISABLE);
        return true;
    }
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    // SDL reads the scale quality when a texture is created, so it is set before `texture_`
    // exists; this keeps the pixels sharp at whole multiples.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 plat::kScreenW, plat::kScreenH);
    if (!texture_) {
        error = std::string("cannot create the picture: ") + SDL_GetError();
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool SdlWindow::open_audio() {
    const bool opened = with_quiet_stderr([&] {
        // This runs inside the quiet-stderr wrapper, so a failure gives just false, with no driver
        // messages.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{}, have{};
        want.freq = plat::kAudioRate;
        want.format = AUDIO_S16SYS;
        // Stereo signed 16-bit samples make 4 bytes per frame, which is what `queue_audio`
        // assumes.
        want.channels = 2;
        want.samples = 1024;
        // With no changes allowed, SDL converts any difference from `want` itself, so `have` is
        // never read.
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        return audio_ != 0;
    });
    // Devices open paused; sound starts as soon as it is open.
    if (opened) SDL_PauseAudioDevice(audio_, 0);
    return opened;
}

void SdlWindow::queue_audio(const int16_t* stereo, size_t frames) {
    if (!audio_) return;
    // Keep the latency bounded: drop sound when more than a fifth of a second waits.
    if (SDL_GetQueuedAudioSize(audio_) > plat::kAudioRate / 5 * 4) return;
    // Two channels times two bytes give 4 bytes per frame.
    SDL_QueueAudio(audio_, stereo, Uint32(frames * 4));
}

void SdlWindow::pause_audio(bool paused) {
    if (audio_) SDL_PauseAudioDevice(audio_, paused ? 1 : 0);
}

// Returns true only when SDL reports a software renderer, or an OpenGL renderer whose GL_RENDERER
// string names a known software rasterizer. Any failure counts as hardware.
bool SdlWindow::drawn_in_software(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = get ? reinterpret_cast<const char*>(get(0x1F01 /* GL_RENDERER */)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software", "swrast"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// The picture drawn straight into the window's own memory at a whole multiple; only the
// band of rows that changed since the last frame goes to the display.
void SdlWindow::present_direct(uint32_t overscan) {
    // The surface can be missing, for example while the window is being destroyed, and then
    // nothing is drawn.
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    if (!ws) return;
    const PictureLayout l = layout_picture(ws->w, ws->h, false);
    constexpr int W = plat::kScreenW, H = plat::kScreenH;
    // A full redraw also clears the border. It is needed after window events, a border colour
    // change, the first frame, a surface that is not 32-bit, or a downscaled layout.
    const bool full = redraw_ || overscan != shown_overscan_ || shown_.empty() ||
                      ws->format->BytesPerPixel != 4 || l.upscale;
    // For a partial redraw, `first` and `last` narrow to the band of changed rows. If only rows 10
    // and 12 differ, rows 10 to 12 are drawn.
    int first = 0, last = H - 1;
    if (!full) {
        while (first < H && std::memcmp(&pixels_[size_t(first) * W], &shown_[size_t(first) * W], W * 4) == 0) ++first;
        while (last > first && std::memcmp(&pixels_[size_t(last) * W], &shown_[size_t(last) * W], W * 4) == 0) --last;
        // No row differs, so there is nothing to send.
        if (first == H) return;
    }
    if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0) return;
    // `overscan` is 0xRRGGBB and is mapped to the surface's own format.
    const uint32_t border = SDL_MapRGB(ws->format, Uint8(overscan >> 16), Uint8(overscan >> 8), Uint8(overscan));
    if (full) SDL_FillRect(ws, nullptr, border);
    if (ws->format->BytesPerPixel == 4 && !l.upscale) {
        // `n` is the whole multiple: a picture 960 wide over 320 columns gives 3.
        const int n = l.picture.w / W;
        // In these formats a source pixel already has the surface's layout, so it only needs its
        // top byte filled.
        const bool same_layout = ws->format->format == SDL_PIXELFORMAT_RGB888 ||
                                 ws->format->format == SDL_PIXELFORMAT_ARGB8888;
        for (int y = first; y <= last; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ws->pixels) +
                                                    size_t(l.picture.y + y * n) * size_t(ws->pitch)) + l.picture.x;
            const uint32_t* src = &pixels_[size_t(y) * W];
            for (int x = 0; x < W; ++x) {
                const uint32_t p = src[x];
                const uint32_t v = same_layout ? (p | 0xFF000000u)
                                               : SDL_MapRGB(ws->format, Uint8(p >> 16), Uint8(p >> 8), Uint8(p));
                // Each source pixel is repeated `n` times across the row.
                for (int k = 0; k < n; ++k) row[x * n + k] = v;
            }
            // The finished row is copied to the `n - 1` rows below it, so each source row is
            // converted only once.
            for (int k = 1; k < n; ++k)
                std::memcpy(reinterpret_cast<uint8_t*>(row) + size_t(k) * size_t(ws->pitch), row, size_t(W * n) * 4);
        }
    }
    // The surface must be unlocked before SDL_BlitScaled uses it.
    if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
    if (l.upscale) {
        // A window smaller than the picture: scaled down as well as it goes.
        // The picture's top byte is no alpha: read as one, the blit would draw nothing.
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), W, H, 32, W * 4, SDL_PIXELFORMAT_RGB888);
        SDL_Rect dst{l.picture.x, l.picture.y, l.picture.w, l.picture.h};
        if (src) SDL_BlitScaled(src, nullptr, ws, &dst);
        SDL_FreeSurface(src);
    }
    // The snapshot is taken after drawing, so the next frame is compared with what is now on
    // screen.
    shown_ = pixels_;
    shown_overscan_ = overscan;
    redraw_ = false;
    if (full) {
        SDL_UpdateWindowSurface(window_);
    } else {
        const int n = l.picture.w / W;
        // Band example: with n = 3 and rows 10 to 12 changed, the band starts 30 pixels below the
        // picture top and is 9 pixels tall.
        const SDL_Rect band{l.picture.x, l.picture.y + first * n, l.picture.w, (last - first + 1) * n};
        SDL_UpdateWindowSurfaceRects(window_, &band, 1);
    }
}

void SdlWindow::show(const uint32_t* pixels, uint32_t overscan) {
    // Once the window is gone, or before it opens, frames are dropped.
    if (g_window_gone || !window_) return;
    // `pixels` must hold kScreenW × kScreenH values.
    std::memcpy(pixels_.data(), pixels, pixels_.size() * 4);
    const bool changed = pixels_ != shown_;
    // A picture that did not change is not drawn again (a pause, a still screen).
    if (!changed && overscan == shown_overscan_ && !redraw_) return;
    if (direct_) {
        present_direct(overscan);
        return;
    }
    // The texture upload and snapshot happen only when the picture changed; a redraw for a border
    // change or window event reuses the texture.
    if (changed) {
        SDL_UpdateTexture(texture_, nullptr, pixels_.data(), plat::kScreenW * 4);
        shown_ = pixels_;
    }
    shown_overscan_ = overscan;
    redraw_ = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // `w` and `h` are the renderer's output in pixels, which can differ from the window's size.
    const PictureLayout l = layout_picture(w, h, fit_);
    SDL_Texture* source = texture_;
    if (l.upscale) {
        // The target texture is made again only when the factor changes. The linear hint applies
        // only to it, so shrinking it to the window is smoothed, while `texture_` stays sharp when
        // enlarged.
        if (upscale_ != l.upscale) {
            if (upscaled_) SDL_DestroyTexture(upscaled_);
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            upscaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          plat::kScreenW * l.upscale, plat::kScreenH * l.upscale);
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
            // On failure `upscale_` stays 0, so the next frame tries again.
            upscale_ = upscaled_ ? l.upscale : 0;
        }
        // If the render target cannot be set, the small texture is stretched directly instead.
        if (upscaled_ && SDL_SetRenderTarget(renderer_, upscaled_) == 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            source = upscaled_;
        }
    }
    // Clearing to the border colour fills the area around the picture.
    SDL_SetRenderDrawColor(renderer_, Uint8(overscan >> 16), Uint8(overscan >> 8), Uint8(overscan), 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{l.picture.x, l.picture.y, l.picture.w, l.picture.h};
    SDL_RenderCopy(renderer_, source, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::scan_code_for(SDL_Scancode sc, uint8_t& code, bool& ext) {
    ext = false;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        // SDL letter scancodes are contiguous from A to Z, so the offset indexes the table.
        code = kLetters[sc - SDL_SCANCODE_A];
        return true;
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
        // SDL numbers 1 to 9 and then 0, so 0 is 9 past 1 and gives 0x0B.
        code = uint8_t(0x02 + (sc - SDL_SCANCODE_1));
        return true;
    }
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
    // A key found in no range or table returns false, and `poll` drops it.
    for (const Map& k : kMap)
        if (k.sc == sc) {
            code = k.code;
            ext = k.ext;
            return true;
        }
    return false;
}

void SdlWindow::handle_window_event(const SDL_WindowEvent& e, std::vector<WindowEvent>& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        // Away and Back tell the host the window has lost or regained the user's attention; they
        // set no flag here.
        case SDL_WINDOWEVENT_HIDDEN: out.push_back({WindowEvent::Kind::Away, {}}); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            out.push_back({WindowEvent::Kind::Back, {}});
            redraw_ = true;
            break;
        // Close is left to the SDL_QUIT event, so it is reported only once.
        case SDL_WINDOWEVENT_CLOSE:
            // The window manager asks the window itself to close (SDL_QUIT follows for the last one).
            break;
        default: redraw_ = true; break;  // exposed, moved, resized: draw it again
    }
}

void SdlWindow::poll(std::vector<WindowEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Each SDL_QUIT becomes a Close event; the window is not destroyed here.
            case SDL_QUIT: out.push_back({WindowEvent::Kind::Close, {}}); break;
            case SDL_WINDOWEVENT: handle_window_event(e.window, out); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                // Alt+Enter is taken by the host and never reaches the program as keys.
                if (down && e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                    // Auto-repeat of the held combination would flip fullscreen back and forth, so
                    // only the first press counts.
                    if (!e.key.repeat) {
                        fullscreen_ = !fullscreen_;
                        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                        redraw_ = true;
                    }
                    break;
                }
                uint8_t code = 0;
                bool ext = false;
                if (!scan_code_for(e.key.keysym.scancode, code, ext)) break;
                WindowEvent k{WindowEvent::Kind::Key, {}};
                // Extended keys are sent with an E0h prefix byte. Up, for example, is E0 48 when
                // pressed and E0 C8 when released.
                if (ext) k.key.b[k.key.n++] = 0xE0;
                // A release sets the top bit of the make code.
                k.key.b[k.key.n++] = down ? code : uint8_t(code | 0x80);
                out.push_back(k);
                break;
            }
            default: break;
        }
    }
    // `g_window_gone` is never cleared, so `gone_told_` makes sure Gone is reported only once.
    if (g_window_gone && !gone_told_) {
        gone_told_ = true;
        out.push_back({WindowEvent::Kind::Gone, {}});
    }
}

// With a null event, SDL waits until an event arrives or `ms` passes, and leaves the event for
// `poll` to read.
void SdlWindow::wait_event(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

}  // namespace host

// The library's one entry: a window, not yet open.
extern "C" __attribute__((visibility("default"))) host::Window* rz_new_window() { return new host::SdlWindow(); }
