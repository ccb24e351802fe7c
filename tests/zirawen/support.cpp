/*
 * Drives ZIRAWEN's rules one contact at a time for the tests. The constructor starts the table
 * through the launcher path and plants one ball in slot 0. `frame` runs the per-frame rules and
 * counts down the bench ball's cooldown. `hit` copies a BenchBall into the engine's CurrentBall,
 * calls the colour's handler, and copies the results back. `visit` repeats `frame` until the ball
 * is ejected, recording the frames in which the score moved. `var` reads named variables through
 * the registry.
 */
#include "support.h"

#include <stdexcept>

#include "engine/dispatch.h"
#include "engine/kickout.h"
#include "engine/startup.h"
#include "tables/zirawen/zirawen.h"

namespace ztest {

using namespace tables::zirawen;

Ball ball_at(int x, int y, uint8_t level, int vx, int vy) {
    Ball b;
    b.x = int16_t(x);
    b.y = int16_t(y);
    b.level = level;
    b.vx = int16_t(vx);
    b.vy = int16_t(vy);
    return b;
}

Zirawen::Zirawen(char players)
    : run(definition(), rztest::launcher_tail(players, rztest::kDriverAt, rztest::kBankAt)),
      g(*run.g),
      r(rules_of(g)),
      f(g.PlayerState) {
    engine::read_command_line(g);
    g.BallSlot.active[0] = 1;  // the scanned ball, low on the table
    g.BallSlot.x[0] = 150;
    g.BallSlot.y[0] = 300;
    g.scan_slot = 0;
    // map_colour reads through these segments, so they are pointed at the picture.
    g.map_segment = g.picture_segment;
    g.map_segment_lower = uint16_t(g.map_segment + 0x0FA0);
}

void Zirawen::hit(Ball& b, uint8_t colour, bool filtered, int slot) {
    ++g.scan_serial;
    g.scan_slot = int8_t(slot);
    // CurrentBall is filled in the order its fields are declared, with vy before vx.
    g.CurrentBall = {b.x, b.y, b.vy, b.vx, b.level};
    g.element_cooldown = b.element_cooldown;
    g.ball_override = 0;
    // Filtered contacts go through dispatch_element. Unfiltered ones call the handler straight
    // from TriggerJumpTable, indexed from colour 0xAA (so 0xAC runs entry 2), and then run the
    // rules tail.
    if (filtered) {
        engine::dispatch_element(g, colour);
    } else {
        TriggerJumpTable[size_t(colour - 0xAA)](g, colour);
        r.rules_tail(g);
    }
    b.level = g.CurrentBall.level;
    b.element_cooldown = g.element_cooldown;
    b.override = g.ball_override;
    // Position and velocity are copied back only when a handler set ball_override; otherwise the
    // bench ball keeps its own motion.
    if (b.override) {
        b.x = g.CurrentBall.x;
        b.y = g.CurrentBall.y;
        b.vx = g.CurrentBall.vx;
        b.vy = g.CurrentBall.vy;
    }
    engine::release_lost_holes(g, slot);
}

void Zirawen::frame(Ball& b, uint8_t colour, int slot) {
    r.frame_rules(g);
    // The cooldown is decremented before the test, so a ball with cooldown 1 makes contact again
    // in this same frame. While the cooldown stays above zero, the contact is skipped.
    if (b.element_cooldown) --b.element_cooldown;
    b.override = 0;
    if (b.element_cooldown == 0) hit(b, colour, false, slot);
}

Zirawen::Visit Zirawen::visit(Ball& b, uint8_t colour, int limit) {
    Visit v;
    uint32_t before = score();
    for (int n = 1; n <= limit; ++n) {
        frame(b, colour);
        if (score() != before) {
            v.award_frames.push_back(n);
            before = score();
        }
        // An eject is an override that also gives the ball speed; an override with zero velocity
        // means the ball is still being held.
        if (b.override && (b.vx != 0 || b.vy != 0)) {
            v.eject_frame = n;
            return v;
        }
    }
    return v;
}

void Zirawen::frames(int n) {
    for (int i = 0; i < n; ++i) r.frame_rules(g);
}

void Zirawen::special_event() {
    r.dinosaur_bits = kAllDinosaurs;
    r.rules_tail(g);
}

uint8_t Zirawen::map_at(int x, int y) { return engine::map_colour(g, x, y); }

uint32_t Zirawen::var(const std::string& name) {
    const engine::VarRegistry::Entry* e = g.vars.find(name);
    if (!e) throw std::runtime_error("no variable " + name);
    return uint32_t(engine::VarRegistry::read(*e));
}

}  // namespace ztest
