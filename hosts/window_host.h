// The window host: a program shown in a window (hosts/window.h), its keys passed to the
// machine as scan codes, its sound out, and the clock paced to real time. While the window
// is unfocused or minimised the program sees no time pass.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hosts/host_base.h"
#include "hosts/window.h"

namespace host {

class WindowHost : public HostBase, public plat::AudioSink {
public:
    WindowHost(Program& program, plat::Machine& m, const HostOptions& opt);
    ~WindowHost() override;

    // Loads the window library and opens the window; false with the reason in `error`.
    bool open(std::string& error);
    void on_retrace(plat::Machine& m, uint64_t frame) override;
    void write(const int16_t* stereo, size_t frames) override;

private:
    void take_events();
    void wait_while_away();

    std::unique_ptr<Window> window_;
    std::vector<uint32_t> pixels_;
    std::vector<WindowEvent> events_;
    bool audio_tried_ = false;
    bool away_ = false;          // unfocused or minimised
    bool gone_ = false;          // destroyed by another program
    int close_requests_ = 0;
    FramePacer pacer_;
};

}  // namespace host
