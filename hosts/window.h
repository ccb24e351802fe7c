// The window of the window host: the picture, the keys and the sound, made by a library that
// a program loads only when it opens a window (hosts/sdl_window.cpp, on SDL2). The launcher,
// the setup and every headless run therefore load no window libraries. The library needs
// nothing of the program: what crosses is this interface and plain data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace host {

struct WindowSettings {
    std::string title;
    int scale = 2;            // the picture at exactly this multiple of 320x240
    bool fit = false;         // stretched to the largest 4:3 area instead
    bool fullscreen = false;
};

struct WindowEvent {
    enum class Kind {
        Key,    // a key went down or up: `key` holds its scan code bytes (set 1, E0h prefix)
        Close,  // the window was closed (its close button, the window manager)
        Away,   // the window lost the focus or was minimised
        Back,   // the window is in front again
        Gone,   // another program destroyed the window
    };
    Kind kind = Kind::Key;
    plat::KeyBytes key;
};

class Window {
public:
    virtual ~Window() = default;
    // Opens the window; false with the reason in `error`. A scale whose window would not fit
    // the display is reduced to one that does, and `note` says so.
    virtual bool open(const WindowSettings& settings, std::string& error, std::string& note) = 0;
    // Shows a 320x240 picture (0xRRGGBB per point) inside a border of the overscan colour. A
    // picture that did not change is not drawn again unless the window needs it.
    virtual void show(const uint32_t* pixels, uint32_t overscan) = 0;
    // Appends the events that came since the last call, in order. Alt+Enter switches full
    // screen here and gives no event.
    virtual void poll(std::vector<WindowEvent>& out) = 0;
    // Waits until an event comes or `ms` milliseconds pass.
    virtual void wait_event(int ms) = 0;
    // Opens the sound output (44100 Hz, 16-bit stereo); false when there is no device.
    virtual bool open_audio() = 0;
    // Queues sound; dropped when more than a fifth of a second is waiting.
    virtual void queue_audio(const int16_t* stereo, size_t frames) = 0;
    virtual void pause_audio(bool paused) = 0;
};

// The library's file in the programs' folder, and the function it exports to make a window.
inline constexpr const char* kWindowLibrary = "rizurov-window.so";
inline constexpr const char* kNewWindowFunction = "rz_new_window";
using NewWindowFunction = Window* (*)();

// Loads the window library from the programs' folder (it stays loaded) and makes a window;
// null with the reason in `error` when it cannot be loaded.
std::unique_ptr<Window> load_window(std::string& error);

}  // namespace host
