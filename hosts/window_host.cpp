#include "hosts/window_host.h"

#include <dlfcn.h>

#include <cstdio>

#include "hosts/folders.h"
#include "platform/audio.h"

namespace host {

std::unique_ptr<Window> load_window(std::string& error) {
    const std::string path = (program_folder() / kWindowLibrary).string();
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + path;
        return nullptr;
    }
    const auto make = reinterpret_cast<NewWindowFunction>(dlsym(library, kNewWindowFunction));
    if (!make) {
        error = path + " has no " + kNewWindowFunction;
        return nullptr;
    }
    return std::unique_ptr<Window>(make());
}

WindowHost::WindowHost(Program& program, plat::Machine& m, const HostOptions& opt)
    : HostBase(program, m, opt), pixels_(size_t(plat::kScreenW) * plat::kScreenH) {}

WindowHost::~WindowHost() {
    if (audio_tried_) m_.audio().set_sink(nullptr);
}

bool WindowHost::open(std::string& error) {
    std::string why;
    window_ = load_window(why);
    if (!window_) {
        error = "cannot open a window: " + why;
        return false;
    }
    WindowSettings settings;
    settings.title = "RIZUROV - " + program_.name();
    settings.scale = opt_.scale;
    settings.fit = opt_.fit;
    settings.fullscreen = opt_.fullscreen;
    std::string note;
    const bool opened = window_->open(settings, error, note);
    if (!note.empty()) std::fprintf(stderr, "%s: %s\n", program_.name().c_str(), note.c_str());
    return opened;
}

void WindowHost::write(const int16_t* stereo, size_t frames) { window_->queue_audio(stereo, frames); }

void WindowHost::take_events() {
    events_.clear();
    window_->poll(events_);
    for (const WindowEvent& e : events_) {
        switch (e.kind) {
            case WindowEvent::Kind::Key: m_.queue_key_bytes(e.key); break;
            case WindowEvent::Kind::Close:
                // Closing the window acts like a quit; a second close stops the run at once.
                if (++close_requests_ > 1) throw plat::HostAbort{1, "window closed"};
                m_.request_quit();
                away_ = false;
                break;
            case WindowEvent::Kind::Away: away_ = true; break;
            case WindowEvent::Kind::Back: away_ = false; break;
            case WindowEvent::Kind::Gone:
                // Destroyed by another program: leave through the exit path, unseen.
                gone_ = true;
                if (!m_.quit_requested()) m_.request_quit();
                away_ = false;
                break;
        }
    }
}

// While the window is unfocused or minimised the program is held where it is: no frames,
// no sound, no time. A quit request (closing the window) lets it go on to leave.
void WindowHost::wait_while_away() {
    if (!away_ || m_.quit_requested()) return;
    window_->pause_audio(true);
    while (away_ && !m_.quit_requested() && !gone_ && !HostBase::interrupted()) {
        window_->wait_event(100);
        take_events();
    }
    window_->pause_audio(false);
    pacer_.restart();  // the time away does not count
}

void WindowHost::on_retrace(plat::Machine& m, uint64_t frame) {
    HostBase::on_retrace(m, frame);
    // Sound is opened at the first frame: a program that ends before it never looks for a
    // sound device.
    if (opt_.audio && !audio_tried_) {
        audio_tried_ = true;
        if (window_->open_audio()) m_.audio().set_sink(this);
        else std::fprintf(stderr, "%s: no sound device, playing without sound\n", program_.name().c_str());
    }
    if (!gone_) {
        m_.vga().render(pixels_.data());
        window_->show(pixels_.data(), m_.vga().overscan_rgb());
    }
    take_events();
    wait_while_away();
    pacer_.pace(frame);
}

}  // namespace host
