#include "engine/timing.h"

#include "display/dmd.h"
#include "display/video.h"
#include "engine/game.h"
#include "engine/physics.h"
#include "engine/sound.h"
#include "engine/startup.h"

namespace engine {

namespace {

bool retrace_on(Game& g) { return (g.m.in8(display::port::kInputStatus) & display::port::kRetrace) != 0; }

void wait_retrace_on(Game& g) {
    g.m.spin_until([&] { return retrace_on(g); });
}

void wait_retrace_over(Game& g) {
    g.m.spin_until([&] { return !retrace_on(g); });
}

// Waits until the vertical retrace is on or frame_flag is 1; true when the wait ended on the
// retrace itself. The flag is looked at first: code takes no time on the machine, so a
// timer tick that waited for this retrace and raised the flag returns while the retrace is
// still on, and the frame is then the timer's, as it is when the work of the tick's physics
// step has carried it past the short retrace.
bool wait_retrace_or_flag(Game& g) {
    bool saw_retrace = false;
    g.m.spin_until([&] {
        if (g.frame_flag == 1) return true;
        saw_retrace = retrace_on(g);
        return saw_retrace;
    });
    return saw_retrace;
}

void run_physics_step(Game& g) {
    ++g.physics_steps_run;
    physics_step(g);
}

// Leaves through the exit path when the host asked for it (not once the exit has begun).
void check_leave(Game& g) {
    if (leave_requested(g)) quit_or_exit(g, kExitNoPrompt);
}

}  // namespace

bool leave_requested(Game& g) { return g.m.quit_requested() && !g.exiting; }

void set_timer_count(Game& g, uint16_t count) {
    g.m.out8(0x43, 0x34);  // channel 0, low then high byte, mode 2
    g.m.out8(0x40, uint8_t(count));
    g.m.out8(0x40, uint8_t(count >> 8));
}

void key_interrupt(Game& g) {
    const uint8_t code = g.m.in8(0x60);
    const uint8_t p61 = g.m.in8(0x61);
    g.m.out8(0x61, uint8_t(p61 | 0x80));
    g.m.out8(0x61, p61);
    g.m.out8(0x20, 0x20);
    KeyStateBlock& k = g.KeyState;
    switch (code) {
        case 0x2A: k.left_flipper = 1; break;
        case 0xAA: k.left_flipper = 0; break;
        case 0x36: case 0x2D: case 0x34: k.right_flipper = 1; break;
        case 0xB6: case 0xAD: case 0xB4: k.right_flipper = 0; break;
        case 0x4B: k.left_arrow = 1; k.right_arrow = 0; k.left_flipper = 1; break;
        case 0xCB: k.left_arrow = 0; k.right_arrow = 0; k.left_flipper = 0; break;
        case 0x4D: k.right_arrow = 1; k.left_arrow = 0; k.right_flipper = 1; break;
        case 0xCD: k.right_arrow = 0; k.left_arrow = 0; k.right_flipper = 0; break;
        case 0x48: k.up_arrow = 1; k.down_arrow = 0; break;
        case 0xC8: k.up_arrow = 0; k.down_arrow = 0; break;
        case 0x50: k.down_arrow = 1; k.up_arrow = 0; break;
        case 0xD0: k.down_arrow = 0; k.up_arrow = 0; break;
        case 0x39: k.space = 1; break;
        case 0xB9: k.space = 0; break;
        case 0x1D: k.ctrl = 1; break;
        case 0x9D: k.ctrl = 0; break;
        case 0x2C: case 0x33: k.left_nudge = 1; break;
        case 0xAC: case 0xB3: k.left_nudge = 0; break;
        case 0x35: k.right_nudge = 1; break;
        case 0xB5: k.right_nudge = 0; break;
        default: break;
    }
    g.last_scan_code = code;
}

void timer_interrupt(Game& g) {
    const bool marker = g.table.timer_raster_marker;
    if (marker) display::set_raster_marker(g, 1);
    if (g.menu_timing == 1) {
        set_timer_count(g, kTimerMenuWait);
        wait_retrace_on(g);
        set_timer_count(g, kTimerMenuFrame);
        g.frame_flag = 1;
        speaker_tick(g);
    } else if (g.physics_ticks_left == 0) {
        g.frame_flag = 1;
        speaker_tick(g);
    } else {
        speaker_tick(g);
        if (--g.physics_ticks_left == 0) {
            wait_retrace_on(g);
            g.frame_flag = 1;
        }
        set_timer_count(g, kTimerPhysicsTick);
        run_physics_step(g);
    }
    if (marker) display::set_raster_marker(g, 0);
    plat::Regs r;
    g.m.call_far(g.old_timer_vector, r);  // the previous handler completes the interrupt
}

void register_interrupt_handlers(Game& g) {
    g.timer_interrupt_address =
        g.m.register_code(std::string(g.table.name) + " timer_interrupt", [&g](plat::Regs&) { timer_interrupt(g); });
    g.key_interrupt_address =
        g.m.register_code(std::string(g.table.name) + " key_interrupt", [&g](plat::Regs&) { key_interrupt(g); });
}

void wait_frame(Game& g) {
    g.rules->before_wait_frame(g);
    const bool late = g.table.wait_frame_animates_late;
    if (!late) display::animate_dmd(g);
    g.menu_timing = 1;
    wait_retrace_or_flag(g);
    g.frame_flag = 0;
    if (late) display::animate_dmd(g);
    wait_retrace_over(g);
    check_leave(g);
}

void wait_retrace_frame(Game& g) {
    wait_retrace_on(g);
    wait_retrace_over(g);
    check_leave(g);
}

void frame_sync(Game& g) {
    if (g.first_series()) {
        display::set_raster_marker(g, 0x31);
        display::animate_dmd(g);
        display::set_raster_marker(g, 0x41);
    }
    g.menu_timing = 0;
    if (wait_retrace_or_flag(g)) {
        if (g.no_timer) {
            for (int i = 0; i < 3; ++i) run_physics_step(g);
        } else {
            set_timer_count(g, kTimerLateTick);
            run_physics_step(g);
        }
    }
    g.physics_ticks_left = 3;
    g.frame_flag = 0;
    if (!g.first_series()) {
        display::animate_dmd(g);
        display::set_raster_marker(g, 0x10);
    }
    wait_retrace_over(g);
    if (!g.first_series()) display::set_raster_marker(g, 0);
    check_leave(g);
}

}  // namespace engine
