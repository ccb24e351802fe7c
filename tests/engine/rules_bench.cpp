/*
 * Drives a table's rules on a loaded program image without the main loop, ball by ball and frame
 * by frame. The constructor starts the program and prepares slot 0 and the map. `hit_as` loads a
 * ball into a slot, makes the call through `call_for_ball` and copies the results back. `frame`
 * runs the frame rules, counts the cooldown and dispatch lock down, and then makes the contact
 * when both allow it. The remaining helpers read the map, variables and palette, and check where
 * rule fields land in PlayerState.
 */
#include "rules_bench.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/dispatch.h"
#include "engine/kickout.h"
#include "engine/startup.h"

namespace rztest {

BenchBall bench_ball(int x, int y, int vx, int vy, uint8_t level) {
    BenchBall b;
    b.x = int16_t(x);
    b.y = int16_t(y);
    b.vx = int16_t(vx);
    b.vy = int16_t(vy);
    b.level = level;
    return b;
}

// Slot 0 is made active at (150, 300) and becomes the scanned slot, and the lower map segment is
// placed at a fixed offset from the picture segment.
RulesBench::RulesBench(const engine::TableDef& def, char players, char balls)
    : run(def, launcher_tail(players, kDriverAt, kBankAt, balls)), g(*run.g) {
    engine::read_command_line(g);
    g.BallSlot.active[0] = 1;
    g.BallSlot.x[0] = 150;
    g.BallSlot.y[0] = 300;
    g.scan_slot = 0;
    g.map_segment = g.picture_segment;
    g.map_segment_lower = uint16_t(g.map_segment + 0x0FA0);
}

void RulesBench::hit_as(Contact how, BenchBall& b, uint8_t colour, int slot) {
    // kScannedSlot (-1) means whatever slot is being scanned now; any other slot becomes the
    // scanned slot for this call.
    if (slot == kScannedSlot) slot = g.scan_slot;
    g.scan_slot = int8_t(slot);
    engine::BallSlotBlock& s = g.BallSlot;
    s.active[slot] = 1;
    s.x[slot] = b.x;
    s.y[slot] = b.y;
    s.vx[slot] = b.vx;
    s.vy[slot] = b.vy;
    s.level[slot] = b.level;
    // With a shared cooldown, the ball carries the game's value in, so `call_for_ball` writes that
    // same counter back.
    if (shared_cooldown) b.element_cooldown = g.element_cooldown;
    call_for_ball(g, b, [&] {
        if (how == Contact::dispatch) {
            engine::dispatch_element(g, colour);
            return;
        }
        // No table, or a colour below kFirstJumpColour, calls no handler, but handler_and_tail
        // still runs the rules tail.
        const engine::TriggerJumpTable* table = g.table.trigger_jump_table;
        const engine::ElementHandler h =
            table && colour >= engine::kFirstJumpColour ? (*table)[colour - engine::kFirstJumpColour] : nullptr;
        if (h) h(g, colour);
        if (how == Contact::handler_and_tail) g.rules->rules_tail(g);
    });
    s.level[slot] = b.level;
    if (b.override) {
        s.x[slot] = b.x;
        s.y[slot] = b.y;
        s.vx[slot] = b.vx;
        s.vy[slot] = b.vy;
    }
    engine::release_lost_holes(g, slot);
}

void RulesBench::frame(BenchBall& b, uint8_t colour, int slot) {
    g.rules->frame_rules(g);
    // The count is taken before the test, so a cooldown of 2 blocks one frame and hits on the
    // second.
    uint8_t& cooldown = shared_cooldown ? g.element_cooldown : b.element_cooldown;
    if (cooldown) --cooldown;
    if (g.dispatch_lock) --g.dispatch_lock;
    // This is cleared every frame, so `frames_until_eject` only sees an override set by this
    // frame's call.
    b.override = 0;
    const bool cooled = cooldown == 0 || int(colour) == g.table.cooldown_exempt_colour;
    const bool unlocked = !g.table.uses_dispatch_lock || g.dispatch_lock == 0;
    if (cooled && unlocked) hit(b, colour, slot);
}

int RulesBench::frames_until_eject(BenchBall& b, uint8_t colour, int limit) {
    for (int n = 1; n <= limit; ++n) {
        frame(b, colour);
        if (b.override && (b.vx != 0 || b.vy != 0)) return n;
    }
    // Returns `limit` both when no eject happened and when the eject came on the last frame.
    return limit;
}

void RulesBench::frames(int n) {
    for (int i = 0; i < n; ++i) g.rules->frame_rules(g);
}

uint8_t RulesBench::map_at(int x, int y) const { return engine::map_colour(g, x, y); }

uint32_t RulesBench::var(const std::string& name) const {
    const engine::VarRegistry::Entry* e = g.vars.find(name);
    if (!e) throw std::runtime_error("no variable " + name);
    return uint32_t(engine::VarRegistry::read(*e));
}

std::array<uint8_t, 3> RulesBench::palette(int colour) const {
    // Three bytes per entry, so colour 5 reads bytes 15, 16 and 17.
    const size_t at = size_t(colour) * 3;
    return {g.current_palette[at], g.current_palette[at + 1], g.current_palette[at + 2]};
}

void expect_fields_in_player_state(engine::Game& g, std::span<const FieldAt> fields) {
    for (const FieldAt& c : fields) {
        ASSERT_TRUE(g.vars.set(c.name, c.value)) << c.name;
        int64_t v = 0;
        // Low byte first: with width 2, bytes 0x34 then 0x12 give 0x1234.
        for (size_t i = 0; i < c.width; ++i) v |= int64_t(g.PlayerState.bytes[c.at + i]) << (8 * i);
        EXPECT_EQ(v, c.value) << c.name;
    }
}

void expect_settable(engine::Game& g, std::initializer_list<const char*> names) {
    for (const char* name : names) EXPECT_TRUE(g.vars.set(name, 1)) << name;
}

}  // namespace rztest
