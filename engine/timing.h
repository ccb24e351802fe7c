// Frame timing: the keyboard and timer interrupt handlers, the frame wait of menus and the
// intro, and the frame synchronisation that ends each pass of the main loop.
#pragma once

#include <cstdint>

namespace engine {

struct Game;

// Timer counts of channel 0 (always written as mode 2 with a 16-bit count).
constexpr uint16_t kTimerPhysicsTick = 6300;
constexpr uint16_t kTimerLateTick = 6400;
constexpr uint16_t kTimerMenuFrame = 19440;
constexpr uint16_t kTimerMenuWait = 0xFFFF;

// Scan codes the engine reads from last_scan_code.
namespace scan {
constexpr uint8_t kEsc = 0x01, kQ = 0x10, kY = 0x15, kJ = 0x24, kZ = 0x2C, kB = 0x30,
                  kN = 0x31, kF1 = 0x3B, kF9 = 0x43, kBreak = 0x80;
}

void key_interrupt(Game& g);
void timer_interrupt(Game& g);
// Registers the two handlers as code of the machine (their addresses go into the vectors).
void register_interrupt_handlers(Game& g);
// Programs timer channel 0 in mode 2 with `count`.
void set_timer_count(Game& g, uint16_t count);

// Waits for the next frame with menu timing (no physics step runs).
void wait_frame(Game& g);
// The end of a pass of the main loop: the message animation (before the wait in the first
// series, after it in the second), the wait for the frame, its physics steps armed.
void frame_sync(Game& g);
// Waits for the next retrace and its end, changing nothing of the frame timing (the pause).
void wait_retrace_frame(Game& g);

// True when the host asked the program to leave; the frame waits then take the exit path.
bool leave_requested(Game& g);

}  // namespace engine
