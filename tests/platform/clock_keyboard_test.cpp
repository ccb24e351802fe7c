/*
 * Exercises the emulated machine's video retrace, programmable timer and keyboard through port
 * reads and writes and interrupt vectors, the way a DOS program drives them. Small helpers poll
 * the retrace bit and program timer channel 0; each test hooks vector 0x08 (timer) or 0x09
 * (keyboard) with a registered handler and advances emulated time with spin_until, consume or
 * frame waits. Handlers acknowledge each interrupt by writing 0x20 to port 0x20, and one keyboard
 * test shows what happens when that write is left out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"

using plat::FarPtr;

namespace {
// Bit 3 of the input status register at 0x3DA is set while the vertical retrace is in progress.
bool in_retrace(plat::Machine& m) { return (m.in8(0x3DA) & 0x08) != 0; }
// Waits for the retrace to end before waiting for the next one to begin, so a call made during a
// retrace still moves forward exactly one frame instead of returning at once.
void next_retrace(plat::Machine& m) {
    m.spin_until([&] { return !in_retrace(m); });
    m.spin_until([&] { return in_retrace(m); });
}
// Channel 0 reloads from the count in mode 2, so the interrupt rate is the timer clock divided by
// count; rewriting it mid-count restarts the period from that moment.
void set_timer(plat::Machine& m, uint16_t count) {
    m.out8(0x43, 0x34);  // channel 0, low then high byte, mode 2
    m.out8(0x40, uint8_t(count));
    m.out8(0x40, uint8_t(count >> 8));
}
}  // namespace

TEST(Clock, RetracesComeSixtyTimesASecondAndCountFrames) {
    plat::Machine m;
    // Each next_retrace lands on the start of the next frame, so after i calls both the frame
    // counter and the time in units equal i frames.
    for (int i = 1; i <= 3; ++i) {
        next_retrace(m);
        EXPECT_EQ(m.frame(), uint64_t(i));
        EXPECT_EQ(m.now(), plat::kUnitsPerFrame * uint64_t(i));
    }
    // Input status: retrace only briefly, display disabled around it.
    m.spin_until([&] { return (m.in8(0x3DA) & 0x01) == 0; });
    EXPECT_EQ(m.in8(0x3DA) & 0x08, 0);
    // Waiting for the display-disabled bit to clear lands after the third retrace has ended, which
    // must be more than one retrace length past that frame's start.
    EXPECT_GT(m.now() - plat::kUnitsPerFrame * 3, plat::kRetraceLength);
}

TEST(Clock, TimerTicksPerFrameAtTheCountsTheProgramsUse) {
    struct Case { uint16_t count; int frames; int ticks_lo; int ticks_hi; };
    // Sixty frames span one second, so the tick count is about the standard 1193182 Hz timer clock
    // over the count, e.g. 1193182 / 6300 ≈ 189.4 and 65535 gives ≈ 18.2; each range allows the
    // fractional tick either way.
    for (Case c : {Case{6300, 60, 189, 190}, Case{6400, 60, 186, 187}, Case{19440, 60, 61, 62},
                   Case{65535, 60, 18, 19}}) {
        plat::Machine m;
        int ticks = 0;
        m.set_vector(0x08, m.register_code("counter", [&](plat::Regs&) {
            ++ticks;
            m.out8(0x20, 0x20);
        }));
        set_timer(m, c.count);
        for (int f = 0; f < c.frames; ++f) next_retrace(m);
        EXPECT_GE(ticks, c.ticks_lo) << c.count;
        EXPECT_LE(ticks, c.ticks_hi) << c.count;
    }
}

TEST(Clock, AHandlerThatWaitsForTheRetraceLocksTheTicksToTheFrame) {
    // Three armed ticks per frame; the last waits for the retrace inside the handler.
    plat::Machine m;
    int left = 3, steps = 0;
    bool frame_flag = false;
    std::vector<int> steps_per_frame;
    m.set_vector(0x08, m.register_code("physics", [&](plat::Regs&) {
        if (left > 0) {
            // The third armed tick busy-waits for the retrace inside the handler, so the timer
            // rearmed just after it starts counting from the frame's start and the next three
            // ticks fall within the following frame.
            if (--left == 0) {
                m.spin_until([&] { return in_retrace(m); });
                frame_flag = true;
            }
            set_timer(m, 6300);
            ++steps;
        } else {
            frame_flag = true;
        }
        m.out8(0x20, 0x20);
    }));
    set_timer(m, 6300);
    for (int f = 0; f < 20; ++f) {
        m.spin_until([&] { return frame_flag; });
        frame_flag = false;
        left = 3;
        steps_per_frame.push_back(steps);
        steps = 0;
        // Waiting for the retrace to end keeps this loop from seeing the same retrace twice.
        m.spin_until([&] { return !in_retrace(m); });
    }
    // The first two frames are skipped because the timer starts out of step with the retrace and
    // needs a frame or two before its ticks line up.
    for (size_t i = 2; i < steps_per_frame.size(); ++i) EXPECT_EQ(steps_per_frame[i], 3) << i;
}

TEST(Clock, ConsumeDeliversWhatFallsDueOnTheWay) {
    plat::Machine m;
    int ticks = 0;
    m.set_vector(0x08, m.register_code("counter", [&](plat::Regs&) { ++ticks; m.out8(0x20, 0x20); }));
    set_timer(m, 1000);
    // With a count of 1000, 3500 timer clocks pass ticks due at 1000, 2000 and 3000.
    m.consume(plat::kUnitsPerPitClock * 3500);
    EXPECT_EQ(ticks, 3);
    m.cli();
    // Clocks 3500 to 6500 make ticks due at 4000, 5000 and 6000, but they collapse into a single
    // pending request while interrupts are disabled.
    m.consume(plat::kUnitsPerPitClock * 3000);  // requests wait while interrupts are off
    EXPECT_EQ(ticks, 3);
    m.sti();
    m.consume(1);
    EXPECT_EQ(ticks, 4);  // one pending request, not three
}

TEST(Keyboard, ExtendedKeysArriveWithTheirPrefixInOrder) {
    plat::Machine m;
    std::vector<uint8_t> seen;
    m.set_vector(0x09, m.register_code("keys", [&](plat::Regs&) {
        const uint8_t b = m.in8(0x60);
        const uint8_t p = m.in8(0x61);
        // Pulsing bit 7 of port 0x61 acknowledges the byte to the keyboard, the usual step for a
        // handler that reads port 0x60 itself.
        m.out8(0x61, p | 0x80);
        m.out8(0x61, p);
        seen.push_back(b);
        m.out8(0x20, 0x20);
    }));
    plat::KeyBytes make, brk;
    ASSERT_TRUE(plat::key_bytes_for_name("left", make, brk));
    m.queue_key_bytes(make);
    ASSERT_TRUE(plat::key_bytes_for_name("lshift", make, brk));
    m.queue_key_bytes(make);
    m.queue_key_bytes(brk);
    next_retrace(m);
    // Left arrow is an extended key, so its 0xE0 prefix arrives before 0x4B; the shift break code
    // is the make code 0x2A with bit 7 set.
    EXPECT_EQ(seen, (std::vector<uint8_t>{0xE0, 0x4B, 0x2A, 0xAA}));
}

TEST(Keyboard, HandlerWithoutEndOfInterruptBlocksFurtherKeys) {
    plat::Machine m;
    int calls = 0;
    // Without the end-of-interrupt write the interrupt controller keeps this level in service, so
    // the queued break byte is never delivered.
    m.set_vector(0x09, m.register_code("rude", [&](plat::Regs&) { m.in8(0x60); ++calls; }));
    plat::KeyBytes make, brk;
    plat::key_bytes_for_name("a", make, brk);
    m.queue_key_bytes(make);
    m.queue_key_bytes(brk);
    next_retrace(m);
    EXPECT_EQ(calls, 1);
}

TEST(Keyboard, BiosHandlerFillsTheKeyBuffer) {
    plat::Machine m;
    struct Case { const char* name; uint16_t key; };
    // Each expected value holds the scan code in the high byte and the character in the low byte;
    // keys with no character, such as up and f1, have a zero low byte.
    for (Case c : {Case{"a", 0x1E61}, Case{"enter", 0x1C0D}, Case{"esc", 0x011B}, Case{"up", 0x4800},
                   Case{"f1", 0x3B00}, Case{"7", 0x0837}}) {
        plat::KeyBytes make, brk;
        ASSERT_TRUE(plat::key_bytes_for_name(c.name, make, brk));
        m.queue_key_bytes(make);
        m.queue_key_bytes(brk);
        EXPECT_EQ(m.bios_read_key(), c.key) << c.name;
    }
    // Only make codes put entries in the buffer, so once every make has been read nothing is left.
    EXPECT_FALSE(m.bios_key_available());
}

TEST(Keyboard, KeyNamesOfTheHarness) {
    plat::KeyBytes make, brk;
    for (const char* n : {"lshift", "rshift", "ctrl", "space", "enter", "esc", "left", "right", "up", "down",
                          "comma", "period", "slash", "f1", "f10", "q", "z", "0", "9"})
        EXPECT_TRUE(plat::key_bytes_for_name(n, make, brk)) << n;
    EXPECT_FALSE(plat::key_bytes_for_name("f11x", make, brk));
    plat::key_bytes_for_name("down", make, brk);
    // Down is an extended key, so both its make and break are two bytes, and the break's second
    // byte is the scan code with bit 7 set.
    EXPECT_EQ(make.n, 2);
    EXPECT_EQ(brk.b[1], 0xD0);
}
