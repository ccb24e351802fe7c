// Kick-out holes: a ball that enters a hole is held for a while, paid at a set frame of the
// hold and then ejected. Every hole handler of every table runs the same steps through
// kickout_hole; the table supplies its hold and award frames and what happens at the first
// contact, the award and the eject.
#pragma once

#include <cstdint>

#include "engine/game.h"

namespace engine {

// The timer of one hole, or of a pair of holes that share it (the ball's x tells the two
// apart). 0 = empty. It remembers which ball it holds and the hole's colour, so that the
// engine can empty it when that ball is lost (a tilt refuses the hole's colour and the ball
// rolls out, another element moves the ball away, the ball drains): a timer never outlives
// the ball it held.
struct KickoutTimer {
    uint16_t value = 0;
    uint8_t slot = 0xFF;        // the ball slot held (FFh: none)
    uint8_t colour = 0;         // the hole's map colour
    uint32_t touched = 0;       // scan_serial of the last contact

    // Empties the hole (the rules call it when they take the ball out of the hole themselves).
    void reset() {
        value = 0;
        slot = 0xFF;
    }
};

// A hole's frames and sounds.
struct HoleTiming {
    uint16_t hold = 90;          // the timer at the first contact
    uint16_t pay = 85;           // the award comes in the frame the timer reaches this
    bool to_playfield = true;    // second series: the first contact puts the ball on the playfield level
    uint16_t sound = 0x0B;       // requested at the first contact and at the eject (FFFFh: none)
    bool award_when_tilted = false;
};

// What a contact did, for the handler's own additions.
enum class HoleStep : uint8_t { Held, Award, Eject, Moved };

// The table lists its hole timers once (from register_variables), so that the engine can
// empty them when it loses a held ball.
void register_kickout_timer(Game& g, KickoutTimer& t);
// Empties every hole (a new ball is served).
void reset_kickout_timers(Game& g);
// True when a hole holds the ball of `slot`; when a hole holds any ball.
bool hole_holds_ball(const Game& g, int slot);
bool a_hole_holds_a_ball(const Game& g);
// After the scan of the ball in `slot`: a hole that held this ball, did not hold it in this
// scan and no longer lies under its box has lost it; so has a hole whose ball is inactive.
void release_lost_holes(Game& g, int slot);

// The ball stays where it is: vx = vy = 0, ball_override, element_cooldown 1.
void hold_ball(Game& g);
// Puts the ball at the eject point with its velocity and cooldown (ball_override).
void eject_ball(Game& g, int16_t x, int16_t y, int16_t vx, int16_t vy, uint8_t cooldown);

// Marks the contact (the ball being scanned touches the hole of `colour`).
void kickout_touch(Game& g, KickoutTimer& t, uint8_t colour);

// One contact frame of a hole:
//  1. first contact (timer 0): second series level 0 (`to_playfield`), the sound, timer =
//     hold, then `first(g)` (lamp, counters);
//  2. timer - 1;
//  3. at `pay`: `award(g)` (skipped while tilted unless `award_when_tilted`); unless the
//     award emptied the timer or moved the ball itself (position or velocity changed; the
//     hole is then empty), the timer goes down once more and the ball is held, so the eject
//     comes pay - 1 frames later;
//  4. at 0: ball_override, the sound, then `eject(g)` places the ball (eject_ball);
//  5. otherwise the ball is held.
template <class First, class Award, class Eject>
HoleStep kickout_hole(Game& g, uint8_t colour, KickoutTimer& t, const HoleTiming& h, First&& first,
                      Award&& award, Eject&& eject) {
    kickout_touch(g, t, colour);
    if (t.value == 0) {
        if (!g.first_series() && h.to_playfield) g.CurrentBall.level = 0;
        if (h.sound != 0xFFFF) g.sound_request = h.sound;
        t.value = h.hold;
        first(g);
    }
    --t.value;
    if (t.value == h.pay) {
        const Game::CurrentBallBlock before = g.CurrentBall;
        if (!g.tilted || h.award_when_tilted) award(g);
        const Game::CurrentBallBlock& now = g.CurrentBall;
        const bool moved = now.x != before.x || now.y != before.y || now.vx != before.vx || now.vy != before.vy;
        if (t.value == 0 || moved) {
            t.reset();  // the award took the ball out of the hole
            return HoleStep::Moved;
        }
        --t.value;
        hold_ball(g);
        return HoleStep::Award;
    }
    if (t.value == 0) {
        g.ball_override = 1;
        if (h.sound != 0xFFFF) g.sound_request = h.sound;
        t.reset();
        eject(g);
        return HoleStep::Eject;
    }
    hold_ball(g);
    return HoleStep::Held;
}

// For a step that does nothing.
inline void no_hole_action(Game&) {}

}  // namespace engine
