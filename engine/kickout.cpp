/*
 * Keeps each Game's list of kick-out hole timers and finds holds that a hole has lost.
 * kickout_touch records which ball and which scan last reached a timer. The hold and eject helpers
 * write CurrentBall and set ball_override, so the scan copies the result back into the ball slot.
 */
#include "engine/kickout.h"

#include "engine/dispatch.h"

namespace engine {

namespace {

// True when the hole's colour lies under the box of the ball being scanned.
bool hole_under_ball(Game& g, uint8_t colour) {
    // Searches the box 15 columns wide and 14 rows tall whose top-left corner is the ball's
    // position.
    const int x0 = g.CurrentBall.x, y0 = g.CurrentBall.y;
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 15; ++c)
            if (map_colour(g, x0 + c, y0 + r) == colour) return true;
    return false;
}

}  // namespace

void register_kickout_timer(Game& g, KickoutTimer& t) {
    for (uint8_t i = 0; i < g.kickout_timer_count; ++i)
        if (g.kickout_timers[i] == &t) return;
    // A timer that is already listed is skipped. Past 8 timers, a new one is dropped without
    // notice.
    if (g.kickout_timer_count < g.kickout_timers.size()) g.kickout_timers[g.kickout_timer_count++] = &t;
}

void reset_kickout_timers(Game& g) {
    for (uint8_t i = 0; i < g.kickout_timer_count; ++i) g.kickout_timers[i]->reset();
}

bool hole_holds_ball(const Game& g, int slot) {
    for (uint8_t i = 0; i < g.kickout_timer_count; ++i)
        if (g.kickout_timers[i]->value != 0 && int(g.kickout_timers[i]->slot) == slot) return true;
    return false;
}

bool a_hole_holds_a_ball(const Game& g) {
    for (uint8_t i = 0; i < g.kickout_timer_count; ++i)
        if (g.kickout_timers[i]->value != 0) return true;
    return false;
}

void release_lost_holes(Game& g, int slot) {
    for (uint8_t i = 0; i < g.kickout_timer_count; ++i) {
        KickoutTimer& t = *g.kickout_timers[i];
        // Empty timers, and those holding no slot (FFh), are left alone.
        if (t.value == 0 || t.slot >= BallSlotBlock::kSlots) continue;
        if (!g.BallSlot.active[t.slot]) {
            t.reset();
            continue;
        }
        // Only the scanned ball's timer is tested here. A touched value that differs from
        // scan_serial means the hole had no contact in this scan.
        if (int(t.slot) == slot && t.touched != g.scan_serial && !hole_under_ball(g, t.colour)) t.reset();
    }
}

void hold_ball(Game& g) {
    g.CurrentBall.vx = g.CurrentBall.vy = 0;
    g.ball_override = 1;
    g.element_cooldown = 1;
}

void eject_ball(Game& g, int16_t x, int16_t y, int16_t vx, int16_t vy, uint8_t cooldown) {
    Game::CurrentBallBlock& b = g.CurrentBall;
    b.x = x;
    b.y = y;
    b.vx = vx;
    b.vy = vy;
    g.ball_override = 1;
    g.element_cooldown = cooldown;
}

void kickout_touch(Game& g, KickoutTimer& t, uint8_t colour) {
    t.touched = g.scan_serial;
    t.colour = colour;
    // Outside a scan (scan_slot -1), the timer keeps the slot it already had.
    if (g.scan_slot >= 0) t.slot = uint8_t(g.scan_slot);
}

}  // namespace engine
