/*
 * Holds what every host shares: a monotonic clock, a frame pacer at 60 a second, signal handlers
 * that turn Ctrl-C and the like into a quit request, and a per-retrace hook. The handlers share
 * the interrupt flag, its time and the restore routine with the class through file-level state.
 * on_retrace turns the flag, due script commands and the frame limit into quit requests or actions
 * on the machine.
 */
#include "hosts/host_base.h"

#include <time.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>

#include "hosts/json.h"
#include "hosts/png.h"
#include "hosts/text_screen.h"

namespace host {

namespace {
// Set only by the signal handler; read by interrupted() and on_retrace.
volatile std::sig_atomic_t g_interrupted = 0;
// When the first interrupt came (monotonic clock, milliseconds).
std::atomic<int64_t> g_first_interrupt_ms{0};
static_assert(std::atomic<int64_t>::is_always_lock_free, "read and written in a signal handler");
// Called from signal handlers, so it must be async-signal-safe; null means there is nothing to
// restore.
void (*volatile g_restore)() = nullptr;

// Interrupts this close to the first are the same request sent twice.
constexpr int64_t kSameRequestMs = 500;

// Gives the terminal back, then resets the signal to its default action and raises it again, so
// the process ends as that signal would have ended it.
extern "C" void on_fatal(int sig) {
    if (g_restore) g_restore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

extern "C" void on_interrupt(int sig) {
    const int64_t now_ms = monotonic_ns() / 1000000;
    if (!g_interrupted) {
        g_first_interrupt_ms = now_ms;
        g_interrupted = 1;
        return;
    }
    // A signal sent to the program and to its launcher, or to the whole process group
    // (Ctrl+C in the terminal, a service manager stopping its processes, timeout), arrives
    // more than once at nearly the same time, passed on by the launcher besides: one request.
    if (now_ms - g_first_interrupt_ms < kSameRequestMs) return;
    on_fatal(sig);  // a second one ends the process at once
}
}  // namespace

int64_t monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void FramePacer::pace(uint64_t frame) {
    // Frame times count from a fixed start, not from the previous frame, so sleep errors do not
    // add up: frame 60 is due exactly 1000000000 ns after frame 0.
    const int64_t since_start = int64_t(frame) * 1000000000 / 60;
    int64_t now = monotonic_ns();
    // More than 250 ms late: re-anchor so this frame counts as on time, instead of racing through
    // the backlog.
    if (!started_ || now - (start_ns_ + since_start) > 250000000) {
        started_ = true;
        start_ns_ = now - since_start;
        return;
    }
    // Sleep the rest of the frame (the kernel wakes within a few tens of microseconds; a busy
    // wait would cost a tenth of a core).
    for (const int64_t target = start_ns_ + since_start; now < target; now = monotonic_ns()) {
        // The loop is needed because nanosleep can return early, for instance when a signal
        // arrives; each pass sleeps the remaining time again.
        const timespec t{time_t((target - now) / 1000000000), long((target - now) % 1000000000)};
        nanosleep(&t, nullptr);
    }
}

void HostBase::catch_interrupt() {
    struct sigaction a {};
    a.sa_handler = on_interrupt;
    a.sa_flags = SA_RESTART;
    sigemptyset(&a.sa_mask);
    // Blocking all three signals while the handler runs keeps another of them from entering it
    // again halfway through.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&a.sa_mask, sig);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &a, nullptr);
}

void HostBase::set_emergency_restore(void (*restore)()) {
    g_restore = restore;
    if (restore)
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, on_fatal);
}
bool HostBase::interrupted() { return g_interrupted != 0; }

HostBase::HostBase(Program& program, plat::Machine& m, const HostOptions& opt)
    : program_(program), m_(m), opt_(opt) {
    if (opt_.frames >= 0) quit_at_ = uint64_t(opt_.frames);
}

void HostBase::load_script(std::vector<ScriptCommand> commands) {
    script_ = std::move(commands);
    next_ = 0;
}

void HostBase::on_print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void HostBase::script_fail(const ScriptCommand& c, const std::string& why) {
    // Ends the run with exit status 2 and a message that names the script line.
    throw plat::HostAbort{2, "script:" + std::to_string(c.line) + ": " + why};
}

void HostBase::take_shot(const ScriptCommand& c) {
    std::string err;
    // In text mode the screenshot is the text screen written as UTF-8 text rather than a picture.
    if (program_.text_mode()) {
        std::ofstream f(c.text, std::ios::binary);
        f << text_screen_utf8(m_);
        if (!f) script_fail(c, "cannot write " + quote_token(c.text));
        return;
    }
    std::vector<uint32_t> px(plat::kScreenW * plat::kScreenH);
    m_.vga().render(px.data());
    if (!write_png_rgb(c.text, px.data(), plat::kScreenW, plat::kScreenH, &err))
        script_fail(c, "cannot write " + quote_token(c.text) + ": " + err);
}

void HostBase::write_dump(const ScriptCommand& c, uint64_t frame) {
    JsonWriter w;
    w.begin_object();
    w.field("frame", int64_t(frame));
    program_.dump_state(w);
    w.end_object();
    std::ofstream f(c.text, std::ios::binary);
    f << w.str() << "\n";
    if (!f) script_fail(c, "cannot write " + quote_token(c.text));
}

void HostBase::write_map(const ScriptCommand& c) {
    std::vector<uint8_t> map;
    if (!program_.read_map(map)) script_fail(c, "this program has no playfield map");
    std::ofstream f(c.text, std::ios::binary);
    f.write(reinterpret_cast<const char*>(map.data()), std::streamsize(map.size()));
    if (!f) script_fail(c, "cannot write " + quote_token(c.text));
}

void HostBase::run_script(uint64_t frame) {
    // Runs every command due at or before this frame, in list order, so a command whose frame has
    // already passed still runs on the next call.
    while (next_ < script_.size() && script_[next_].frame <= frame) {
        const ScriptCommand& c = script_[next_++];
        switch (c.kind) {
            case ScriptCommand::Kind::Press:
            case ScriptCommand::Kind::Release: m_.queue_key_bytes(c.key); break;
            case ScriptCommand::Kind::Ball: {
                BallPut b{int(c.args[0]), int(c.args[1]), int(c.args[2]),
                          int(c.args[3]), int(c.args[4]), int(c.args[5])};
                if (!program_.put_ball(b)) script_fail(c, "this program has no balls");
                break;
            }
            case ScriptCommand::Kind::Set:
                if (!program_.set_variable(c.text, c.args[0])) script_fail(c, "unknown variable " + quote_token(c.text));
                break;
            case ScriptCommand::Kind::Dump: write_dump(c, frame); break;
            case ScriptCommand::Kind::Shot: take_shot(c); break;
            case ScriptCommand::Kind::Map: write_map(c); break;
            case ScriptCommand::Kind::Quit: m_.request_quit(); break;
        }
    }
}

void HostBase::on_retrace(plat::Machine& m, uint64_t frame) {
    run_script(frame);
    // The signal handler only sets a flag; the quit request itself is made here, on the machine's
    // own path.
    if (g_interrupted && !m.quit_requested()) m.request_quit();
    if (opt_.render_every_frame) {
        frame_pixels_.resize(plat::kScreenW * plat::kScreenH);
        m.vga().render(frame_pixels_.data());
        ++rendered_frames_;
    }
    if (quit_at_ && frame >= quit_at_ && !m.quit_requested()) m.request_quit();
    if (m.quit_requested()) {
        if (!quit_requested_at_) quit_requested_at_ = frame;
        // A program that is still running kExitGrace frames after the quit request is stopped with
        // exit status 2.
        if (frame - quit_requested_at_ > kExitGrace)
            throw plat::HostAbort{2, "the program did not leave after the quit request"};
    }
}

}  // namespace host
