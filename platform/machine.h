// The machine stand-in: the PC and DOS that a table program or the setup program talks to.
//
// Time is virtual. Program code runs in zero time; the clock only moves while the program
// waits (spin_until), and as it moves it delivers, in order, the timer ticks, key bytes and
// retrace edges that fall due, running installed interrupt handlers on the caller's thread.
// Runs are therefore deterministic; a window host additionally paces the clock to real time.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/memory.h"
#include "platform/vga.h"

namespace plat {

class Machine;
class Audio;
class SoundDriver;

// Virtual time: 1 unit = 1 / (1,193,182 × 60) s, so a timer clock is 60 units and a 60 Hz
// frame is exactly 1,193,182 units.
using Time = uint64_t;
constexpr uint64_t kPitHz = 1193182;
constexpr Time kUnitsPerPitClock = 60;
constexpr Time kUnitsPerFrame = kPitHz;  // 60 frames per second
constexpr Time kUnitsPerSecond = kPitHz * 60;
// Scan-line timing of the 480-line mode: 525 lines a frame, retrace 2 lines, blanking
// 10 lines before and 33 lines after the retrace start.
constexpr Time kUnitsPerLine = kUnitsPerFrame / 525;
constexpr Time kRetraceLength = 2 * kUnitsPerLine;
constexpr Time kBlankAfterRetrace = 35 * kUnitsPerLine;
constexpr Time kBlankBeforeRetrace = 10 * kUnitsPerLine;

// Registers passed to native far-call targets (the sound driver) and interrupt services.
struct Regs {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0;
    uint16_t ds = 0, es = 0;
    uint16_t ax() const { return uint16_t(eax); }
    uint8_t al() const { return uint8_t(eax); }
    uint16_t bx() const { return uint16_t(ebx); }
    uint16_t cx() const { return uint16_t(ecx); }
    uint16_t dx() const { return uint16_t(edx); }
    uint16_t di() const { return uint16_t(edi); }
    void set_ax(uint16_t v) { eax = (eax & 0xFFFF0000u) | v; }
    void set_al(uint8_t v) { eax = (eax & 0xFFFFFF00u) | v; }
};

using NativeCode = std::function<void(Regs&)>;

// Program ended through the DOS exit service (from any depth).
struct DosExit {
    int code;
};
// The host stopped the run (script error, window closed twice, run limit).
struct HostAbort {
    int code;
    std::string reason;
};

// What a host supplies: it sees every retrace and the text the program prints.
class Host {
public:
    virtual ~Host() = default;
    // Called at the start of each vertical retrace, after the display start was latched.
    // `frame` counts retraces since the machine started (the first retrace is frame 1).
    virtual void on_retrace(Machine& m, uint64_t frame) = 0;
    // Text written by the DOS print service or the console.
    virtual void on_print(std::string_view text) = 0;
    // Around another program that runs in the host's terminal: give it up, take it back.
    virtual void suspend() {}
    virtual void resume() {}
};

// One sound output of the machine (speaker and driver voices mixed), 44100 Hz stereo.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void write(const int16_t* stereo, size_t frames) = 0;
};

// Scan code set 1 bytes of a key, with the E0h prefix for the extended keys.
struct KeyBytes {
    uint8_t n = 0;
    uint8_t b[2] = {0, 0};
};

// Well-known addresses of the machine's own memory map.
namespace addr {
constexpr uint16_t kBiosDataSeg = 0x0040;
constexpr uint16_t kBiosCodeSeg = 0xF000;
constexpr uint16_t kLauncherSeg = 0x0100;   // the launcher's own block (driver entry)
constexpr uint16_t kSampleBankSeg = 0x0200; // the launcher's sample block
constexpr uint16_t kProgramPsp = 0x5000;    // PSP of the running program
constexpr uint16_t kProgramHeapStart = 0x5010;
constexpr uint16_t kProgramHeapEnd = 0xA000;
constexpr uint16_t kVideoSeg = 0xA000;
constexpr uint16_t kTextSeg = 0xB800;
}  // namespace addr

class Machine {
public:
    // Private memory (a program started without the launcher, or a test).
    Machine();
    // Memory shared with the launcher through an inherited file descriptor.
    explicit Machine(int shared_fd);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Sets up fresh memory: interrupt vectors to the BIOS stand-in, BIOS data area.
    void init_fresh_memory();

    void set_host(Host* host) { host_ = host; }
    Host* host() const { return host_; }

    // ---- memory (segment:offset, bounds-checked; A000h goes to the VGA) ----
    uint8_t rd8(FarPtr p) { return rd8_lin(p.linear()); }
    uint16_t rd16(FarPtr p) { return uint16_t(rd8(p) | (rd8(p + 1) << 8)); }
    uint32_t rd32(FarPtr p) { return uint32_t(rd16(p)) | (uint32_t(rd16(p + 2)) << 16); }
    void wr8(FarPtr p, uint8_t v) { wr8_lin(p.linear(), v); }
    void wr16(FarPtr p, uint16_t v) { wr8(p, uint8_t(v)); wr8(p + 1, uint8_t(v >> 8)); }
    void wr32(FarPtr p, uint32_t v) { wr16(p, uint16_t(v)); wr16(p + 2, uint16_t(v >> 16)); }
    uint8_t rd8_lin(uint32_t lin) {
        lin &= kMemorySize - 1;
        if ((lin >> 16) == 0xA) return vga_.mem_read(uint16_t(lin));
        return mem_->read8(lin);
    }
    void wr8_lin(uint32_t lin, uint8_t v) {
        lin &= kMemorySize - 1;
        if ((lin >> 16) == 0xA) { vga_.mem_write(uint16_t(lin), v); return; }
        mem_->write8(lin, v);
    }
    // Bulk copies between host buffers and plain memory (not video memory).
    void read_block(FarPtr p, void* dst, size_t n) { mem_->read_block(p.linear(), dst, n); }
    void write_block(FarPtr p, const void* src, size_t n) { mem_->write_block(p.linear(), src, n); }
    Memory& memory() { return *mem_; }

    // ---- ports ----
    void out8(uint16_t port, uint8_t v);
    uint8_t in8(uint16_t port);
    void out16(uint16_t port, uint16_t v) { out8(port, uint8_t(v)); out8(uint16_t(port + 1), uint8_t(v >> 8)); }

    // ---- CPU ----
    void cli() { if_ = false; }
    void sti() { if_ = true; }
    bool interrupts_enabled() const { return if_; }
    // Far call into native code at a far address (the sound driver, an interrupt handler).
    // A target that holds no code is reported once and does nothing.
    void call_far(FarPtr target, Regs& regs);
    // Software interrupt through the vector table (as INT n).
    void interrupt(uint8_t vector, Regs& regs);
    // Registers native code at a far address; interrupt vectors and far pointers can point
    // at it. Returns the address (allocated in a code area when `at` is null).
    FarPtr register_code(std::string name, NativeCode code, FarPtr at = FarPtr());
    // Code registered at an address, or null.
    const NativeCode* code_at(FarPtr p) const;

    // ---- time ----
    Time now() const { return now_; }
    uint64_t frame() const { return frame_; }
    // Advances the clock event by event until `done` is true (the CPU busy-waits).
    void spin_until(const std::function<bool()>& done);
    // Moves the clock by `units` of program work, delivering the events that fall due.
    void consume(Time units);
    // Input status 1 bits at the current time: bit 3 vertical retrace, bit 0 display disabled.
    uint8_t input_status() const;

    // ---- keyboard ----
    // Queues a key byte sequence to arrive at time `at` (not before now, nor before the bytes
    // queued earlier). A key's break code arrives at least a frame after its make code: the
    // programs read the keyboard once a frame, and a key pressed and released between two
    // reads (both seen in one poll of the host) would otherwise reach them released only.
    void queue_key_bytes(const KeyBytes& k, Time at);
    void queue_key_bytes(const KeyBytes& k) { queue_key_bytes(k, now_); }

    // ---- host requests ----
    // A quit request from the host (window closed, script "quit"); programs poll it.
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // ---- devices ----
    Vga& vga() { return vga_; }
    Audio& audio() { return *audio_; }

    // PIT channel state (for the audio, tests and hosts).
    struct PitChannel {
        uint8_t mode = 3;
        uint8_t access = 3;     // 1 low, 2 high, 3 low then high
        uint32_t reload = 65536;
        bool write_high_next = false;
        uint8_t pending_low = 0;
        bool running = false;
        Time period_start = 0;  // time the current count started
        bool latched = false;
        uint16_t latch_value = 0;
        bool read_high_next = false;
    };
    const PitChannel& pit(int ch) const { return pit_[ch]; }
    uint8_t port61() const { return port61_; }
    // Next time channel 0 fires (if running).
    Time next_timer_tick() const { return next_tick_; }

    // BIOS stand-in services used by the programs directly.
    uint8_t bios_get_video_mode() const { return vga_.mode(); }
    void bios_set_video_mode(uint8_t mode);
    // BIOS keyboard buffer: true and (scan << 8 | ascii) when a key waits.
    bool bios_key_available();
    uint16_t bios_read_key();  // waits (spins) for a key

    // Interrupt vector table in memory (0000:0000).
    FarPtr vector(uint8_t n) { return FarPtr::from_dword(rd32(FarPtr(0, uint16_t(n * 4)))); }
    void set_vector(uint8_t n, FarPtr p) { wr32(FarPtr(0, uint16_t(n * 4)), p.as_dword()); }

    uint64_t unknown_call_count() const { return unknown_calls_; }

private:
    void init_devices();
    void register_bios_code();
    void advance_to(Time t);
    Time next_event_time() const;
    void process_events_at_now();
    void deliver_interrupts();
    void raise_irq(int irq) { irr_ |= uint8_t(1u << irq); }
    void pit_write(uint16_t port, uint8_t v);
    uint8_t pit_read(uint16_t port);
    void pit_start(int ch);
    uint16_t pit_current_count(int ch) const;
    void bios_timer_handler();
    void bios_keyboard_handler();
    void load_next_key_byte();

    std::unique_ptr<Memory> mem_;
    Vga vga_;
    std::unique_ptr<Audio> audio_;
    Host* host_ = nullptr;

    bool if_ = true;
    int isr_depth_ = 0;
    uint8_t irr_ = 0;   // pending interrupt requests
    uint8_t isr_ = 0;   // in service
    uint8_t imr_ = 0;   // mask

    Time now_ = 0;
    uint64_t frame_ = 0;
    Time next_retrace_ = kUnitsPerFrame;
    Time next_tick_ = 0;
    PitChannel pit_[3];
    uint8_t port61_ = 0;

    struct PendingKey { Time at; uint8_t byte; };
    std::deque<PendingKey> keys_;
    // When each key that is down was pressed (its make code's arrival), by the key's code
    // with 80h for the keys after an E0h prefix; kNotPressed for a key that is up.
    static constexpr Time kNotPressed = ~Time(0);
    std::array<Time, 256> pressed_at_;
    uint8_t kbd_data_ = 0;
    bool kbd_full_ = false;

    std::unordered_map<uint32_t, std::pair<std::string, NativeCode>> code_;
    uint16_t next_code_off_ = 0;
    uint64_t unknown_calls_ = 0;
    bool quit_requested_ = false;
};

// Scan code bytes for a key name of the test harness ("lshift", "left", "f1", "a", "7" ...).
// Returns false for an unknown name.
bool key_bytes_for_name(std::string_view name, KeyBytes& make, KeyBytes& brk);
// Scan code bytes that type a printable character (20h-7Eh) on the keyboard the BIOS knows,
// with Left Shift around the key for the shifted characters. False for other characters.
bool key_bytes_for_char(char c, KeyBytes& make, KeyBytes& brk);

}  // namespace plat
