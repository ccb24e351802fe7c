// The part every host shares: the test harness script, run limits and printing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/program.h"
#include "hosts/script.h"
#include "platform/machine.h"

namespace host {

inline constexpr int kMaxScale = 16;

// The monotonic clock in nanoseconds.
int64_t monotonic_ns();

// Paces frames to real time, 60 a second: each frame waits for its time. The first frame
// after a restart, and a frame far behind (a slow machine, a paused debugger), count from now.
class FramePacer {
public:
    void pace(uint64_t frame);
    void restart() { started_ = false; }

private:
    bool started_ = false;
    int64_t start_ns_ = 0;  // the time of frame 0
};

struct HostOptions {
    bool headless = false;
    std::string script_path;
    int64_t frames = -1;        // request a quit at this frame (-1: host default)
    int scale = 2;              // the window shows the picture at exactly this multiple
    bool fit = false;           // stretch to the largest 4:3 area instead of whole multiples
    bool fullscreen = false;
    bool audio = true;
    bool render_every_frame = false;  // headless: render each retrace's picture (benchmarks)
    int memfd = -1;
    bool have_tail = false;
    std::string tail;
};

class HostBase : public plat::Host {
public:
    HostBase(Program& program, plat::Machine& m, const HostOptions& opt);

    void load_script(std::vector<ScriptCommand> commands);
    void on_retrace(plat::Machine& m, uint64_t frame) override;
    void on_print(std::string_view text) override;

    // Ctrl-C, SIGTERM and SIGHUP ask the program to leave through its own exit path, like
    // closing the window; a second one ends the process at once, unless it came within half
    // a second of the first (the same request, also passed on by the launcher).
    static void catch_interrupt();
    static bool interrupted();
    // A routine (async-signal-safe) that gives the terminal back when the process ends by a
    // signal: a second interrupt or a crash. Null: none.
    static void set_emergency_restore(void (*restore)());

    // Frames the program may take to leave after a quit request before the host stops it.
    static constexpr uint64_t kExitGrace = 1800;

protected:
    void run_script(uint64_t frame);
    void take_shot(const ScriptCommand& c);
    void write_dump(const ScriptCommand& c, uint64_t frame);
    void write_map(const ScriptCommand& c);
    [[noreturn]] void script_fail(const ScriptCommand& c, const std::string& why);

    Program& program_;
    plat::Machine& m_;
    HostOptions opt_;
    std::vector<ScriptCommand> script_;
    size_t next_ = 0;
    uint64_t quit_at_ = 0;        // 0: never
    uint64_t quit_requested_at_ = 0;
    std::vector<uint32_t> frame_pixels_;
    uint64_t rendered_frames_ = 0;
};

}  // namespace host
