/*
 * Drives TEMLOW's rules one contact at a time. The constructor loads the program and puts one
 * active ball in slot 0. hit copies a test ball into the slot block and the current ball, then
 * calls the colour's handler and the rules tail, and copies back any position and speed the rules
 * overrode. frame counts down the cooldowns before calling hit, and frames_until_eject repeats
 * frame until the ball is kicked out.
 */
#include "support.h"

#include <stdexcept>

#include "engine/kickout.h"
#include "engine/startup.h"
#include "tables/temlow/temlow.h"

namespace ttest {

using namespace tables::temlow;

Temlow::Temlow() : g(m, dos, definition()), r(rules_of(g)), f(g.PlayerState) {
    engine::load_program(g);
    g.BallSlot.active[0] = 1;
    g.BallSlot.x[0] = 150;
    g.BallSlot.y[0] = 300;
    g.scan_slot = 0;
    g.map_segment = g.picture_segment;
    g.map_segment_lower = uint16_t(g.map_segment + 0x0FA0);
    g.sound_effects_on = 1;
}

void Temlow::hit(Ball& b, uint8_t colour, int slot) {
    ++g.scan_serial;
    g.scan_slot = int8_t(slot);
    engine::BallSlotBlock& s = g.BallSlot;
    s.active[slot] = 1;
    s.x[slot] = b.x;
    s.y[slot] = b.y;
    s.vx[slot] = b.vx;
    s.vy[slot] = b.vy;
    s.level[slot] = b.level;
    g.CurrentBall = {b.x, b.y, b.vy, b.vx, b.level};
    g.ball_override = 0;
    // The handler table is indexed from colour 0xAA, so 0xC7 picks entry 29.
    TriggerJumpTable[size_t(colour - 0xAA)](g, colour);
    g.rules->rules_tail(g);
    b.level = g.CurrentBall.level;
    s.level[slot] = b.level;
    b.override = g.ball_override;
    if (b.override) {
        b.x = s.x[slot] = g.CurrentBall.x;
        b.y = s.y[slot] = g.CurrentBall.y;
        b.vx = s.vx[slot] = g.CurrentBall.vx;
        b.vy = s.vy[slot] = g.CurrentBall.vy;
    }
    engine::release_lost_holes(g, slot);
}

void Temlow::frame(Ball& b, uint8_t colour) {
    r.frame_rules(g);
    if (g.element_cooldown) --g.element_cooldown;
    if (g.dispatch_lock) --g.dispatch_lock;
    b.override = 0;
    // Colour 0xC8 is dispatched even during the element cooldown, but never while the dispatch
    // lock is held.
    if (g.dispatch_lock == 0 && (g.element_cooldown == 0 || colour == 0xC8)) hit(b, colour);
}

int Temlow::frames_until_eject(Ball& b, uint8_t colour, int limit) {
    for (int n = 1; n <= limit; ++n) {
        frame(b, colour);
        // A ball counts as ejected only when the rules overrode it with a nonzero speed; a hold at
        // zero speed keeps waiting, and limit is returned if it never leaves.
        if (b.override && (b.vx != 0 || b.vy != 0)) return n;
    }
    return limit;
}

uint32_t Temlow::var(const char* name) {
    const engine::VarRegistry::Entry* e = g.vars.find(name);
    if (!e) throw std::runtime_error(std::string("no variable ") + name);
    return uint32_t(engine::VarRegistry::read(*e));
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

}  // namespace ttest
