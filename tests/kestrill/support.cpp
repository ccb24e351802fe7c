/*
 * Puts a KESTRILL game at a fixed starting state and drives its rule handlers as the scan would.
 * The constructor loads the program, places the scanned ball and launches the rules. frame() runs
 * the frame rules and, once the ball's element cooldown reaches zero, calls hit() with the element
 * colour.
 */
#include "support.h"

#include "engine/kickout.h"
#include "engine/startup.h"
#include "tables/kestrill/kestrill.h"

namespace ktest {

using namespace tables::kestrill;

Kestrill::Kestrill() : g(m, dos, definition()), r(rules_of(g)), f(g.PlayerState) {
    engine::load_program(g);
    // The scan reads slot 0, so this ball is the one the rules see.
    g.BallSlot.active[0] = 1;  // the scanned ball, low on the table
    g.BallSlot.x[0] = 150;
    g.BallSlot.y[0] = 300;
    g.scan_slot = 0;
    g.map_segment = g.picture_segment;
    g.map_segment_lower = uint16_t(g.map_segment + 0x0FA0);
    r.launch_rules(g);
}

void Kestrill::hit(Ball& b, uint8_t colour) {
    // The jump table starts at colour AAh, so the colour must be at least AAh; for example, C5h
    // picks entry 1Bh (27).
    rztest::call_for_ball(g, b, [&] { TriggerJumpTable[size_t(colour - 0xAA)](g, colour); });
    engine::release_lost_holes(g, 0);
}

void Kestrill::frame(Ball& b, uint8_t colour) {
    r.frame_rules(g);
    if (b.element_cooldown) --b.element_cooldown;
    b.override = 0;
    // The cooldown is counted down before it is tested, so a cooldown of 1 lets the element fire
    // in this same frame.
    if (b.element_cooldown == 0) hit(b, colour);
}

int Kestrill::frames_until_eject(Ball& b, uint8_t colour, int limit) {
    for (int n = 1; n <= limit; ++n) {
        frame(b, colour);
        // The result is the first frame, counting from 1, in which the ball is overridden with a
        // nonzero speed.
        if (b.override && (b.vx != 0 || b.vy != 0)) return n;
    }
    // This also equals an eject on exactly the last frame, so callers cannot tell the two apart.
    return limit;
}

Ball ball_at(int x, int y, uint8_t level, int vx, int vy) {
    Ball b;
    b.x = int16_t(x);
    b.y = int16_t(y);
    b.level = level;
    b.vx = int16_t(vx);
    b.vy = int16_t(vy);
    return b;
}

}  // namespace ktest
