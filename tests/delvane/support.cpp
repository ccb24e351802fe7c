/*
 * Runs DELVANE's rules on the test bench, one contact or frame at a time. `hit` copies a bench
 * ball into `g.CurrentBall` and `g.element_cooldown`, then either dispatches through the engine's
 * filter or calls the colour's entry in `TriggerJumpTable` directly. It then copies the level,
 * cooldown and override back onto the ball. `frame` runs one frame of rules and makes a contact
 * only once the ball's cooldown has run out. `frames` advances only the rules, with no ball
 * involved.
 */
#include "support.h"

#include "engine/dispatch.h"
#include "engine/kickout.h"
#include "engine/main_loop.h"
#include "engine/startup.h"
#include "tables/delvane/delvane.h"

namespace dtest {

using namespace tables::delvane;

// Positions and velocities are narrowed to int16_t, so the values the tests pass must fit that
// range.
Ball ball_at(int x, int y, uint8_t level, int vx, int vy) {
    Ball b;
    b.x = int16_t(x);
    b.y = int16_t(y);
    b.level = level;
    b.vx = int16_t(vx);
    b.vy = int16_t(vy);
    return b;
}

Delvane::Delvane(char players)
    : run(definition(), rztest::launcher_tail(players, rztest::kDriverAt, rztest::kBankAt)),
      g(*run.g),
      r(rules_of(g)),
      f(g.PlayerState) {
    engine::read_command_line(g);
    // Slot 0 is the ball the rules see while scanning; its position can be overridden per test, as
    // the bumper test does with `BallSlot.x[0]` and `y[0]`.
    g.BallSlot.active[0] = 1;  // the scanned ball, low on the table
    g.BallSlot.x[0] = 150;
    g.BallSlot.y[0] = 300;
    g.scan_slot = 0;
    g.map_segment = g.picture_segment;
    g.map_segment_lower = uint16_t(g.map_segment + 0x0FA0);
}

void Delvane::hit(Ball& b, uint8_t colour, bool filtered) {
    ++g.scan_serial;
    // The ball's own cooldown goes in too, so a handler sees the cooldown left from an earlier
    // contact.
    g.CurrentBall = {b.x, b.y, b.vy, b.vx, b.level};
    g.element_cooldown = b.element_cooldown;
    // Cleared before each contact, so `b.override` afterwards shows only whether this handler took
    // control of the ball.
    g.ball_override = 0;
    if (filtered) engine::dispatch_element(g, colour);
    else TriggerJumpTable[size_t(colour - 0xAA)](g, colour);
    b.level = g.CurrentBall.level;
    b.element_cooldown = g.element_cooldown;
    b.override = g.ball_override;
    // Position and velocity are copied back only when the handler set the override, so a plain
    // contact leaves the ball where it was.
    if (b.override) {
        b.x = g.CurrentBall.x;
        b.y = g.CurrentBall.y;
        b.vx = g.CurrentBall.vx;
        b.vy = g.CurrentBall.vy;
    }
    engine::release_lost_holes(g, 0);
}

void Delvane::frame(Ball& b, uint8_t colour) {
    r.frame_rules(g);
    // The countdown comes before the check, so a cooldown of 2 means no contact on the next frame
    // (2 to 1) and a contact on the one after (1 to 0).
    if (b.element_cooldown) --b.element_cooldown;
    b.override = 0;
    if (b.element_cooldown == 0) hit(b, colour);
}

void Delvane::frames(int n) {
    for (int i = 0; i < n; ++i) r.frame_rules(g);
}

uint8_t Delvane::map_at(int x, int y) { return engine::map_colour(g, x, y); }

// Reads three consecutive bytes per colour from the current palette; for example, colour 5 gives
// bytes 15, 16 and 17.
std::array<uint8_t, 3> Delvane::dac(int colour) {
    const size_t at = size_t(colour) * 3;
    return {g.current_palette[at], g.current_palette[at + 1], g.current_palette[at + 2]};
}

}  // namespace dtest
