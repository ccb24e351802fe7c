/*
 * Runs DELVANE's rules. The element handlers are reached through TriggerJumpTable by trigger
 * colour, and the engine calls the rule blocks each frame, at launch, at lane change and at the
 * end of the ball. Each player's progress lives in the player block and is read through
 * PlayerFields, which each routine fetches with fields(g). The gates, super_implant_timers,
 * crypto_timer, anti_gravity and kickout_timer are DelvaneRules members instead. Handlers light
 * lamps and arm reset timers, and frame_rules later counts those timers down, clearing the flags
 * and lamps on the step to zero. The gates and ice blocks are rewritten as map cells so the ball
 * meets them.
 */
#include "tables/delvane/rules.h"

#include <algorithm>

#include "display/dmd.h"
#include "display/video.h"
#include "engine/dispatch.h"
#include "engine/end_of_ball.h"
#include "engine/physics.h"
#include "engine/sound.h"
#include "engine/variables.h"
#include "tables/shared/lanes.h"

namespace tables::delvane {

using engine::Game;

// The cast is only valid because this table's make_rules creates a DelvaneRules.
DelvaneRules& rules_of(Game& g) { return static_cast<DelvaneRules&>(*g.rules); }
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

// The message is recorded in rules_of(g).shown, which makes it the message the rules started last.
void show_message(Game& g, const Message& m) { shared::show_message(g, rules_of(g).shown, m); }

namespace {

using shared::request_sound;
using shared::sound_at_once;

void show_message_and_append(Game& g, const Message& m, std::string_view text, uint16_t at) {
    shared::show_message_and_append(g, rules_of(g).shown, m, text, at);
}

// The multiplier factor 2^(step - 1) of a step 1-5.
uint32_t factor_of(uint16_t step) { return 1u << (std::clamp<uint16_t>(step, 1, 5) - 1u); }

// Side 0 left, 1 right.
constexpr int kLaneLamp[2] = {6, 11};
constexpr int kImplantLaneLamp[2] = {62, 63};

void unlight_lane_lamps(Game& g, int side) { set_lamps(g, kLaneLamp[side], kLaneLamp[side] + 3, kUnlit); }

// A countdown acts on its 1 -> 0 step only.
template <typename T>
bool count_down(T&& timer) {
    if (timer == 0) return false;
    timer -= 1;
    return timer == 0;
}

// A reverse of 1 lights lamps 34, 35 and 37 and turns 36 off. Any other value does the opposite.
void show_crypto_lamps(Game& g, uint8_t reverse) {
    const uint8_t on = reverse == 1 ? kLit : kUnlit, off = reverse == 1 ? kUnlit : kLit;
    set_lamp(g, 34, on);
    set_lamp(g, 35, on);
    set_lamp(g, 37, on);
    set_lamp(g, 36, off);
}

}  // namespace

// ---------------------------------------------------------------- state and variables

void DelvaneRules::use_data(const display::TableData& d) {
    // The palettes are looked up by name in the table data. The palette-writing routines below
    // index into these members.
    kernel_panic_palette = d.palette_named(kKernelPanicPalette);
    for (size_t i = 0; i < tense_deck_palettes.size(); ++i) tense_deck_palettes[i] = d.palette_named(kTenseDeckPalettes[i]);
}

void DelvaneRules::init_player_state(Game& g) {
    // The lamp list is laid out as byte 0 for the order counter 1, lamps 1 to kLampCount, and the
    // 0xFF end byte at kLampCount + 1.
    uint8_t* lamps = g.PlayerState.lamp_list();
    lamps[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) lamps[n] = kUnlit;
    for (int n = 29; n <= 33; ++n) lamps[n] = kBlinking;
    lamps[64] = kBlinking;
    lamps[69] = 0;
    lamps[kLampCount + 1] = 0xFF;
    // The crypto lamps show reverse_eject from the start (it is 0: lamp 36 lit).
    lamps[36] = kLit;

    PlayerFields f = fields(g);
    // The value 2 means a lane is not hit this round, and 1 means it has been hit. A completed set
    // of three is put back to 2.
    for (size_t i = 0; i < 3; ++i) f.ice_lane_flags[i] = 2;
    // This count of 1 matches the digit that start_of_game draws.
    f.ice_breaker_count = 1;
    f.multiplier_step = 1;
    f.panic_step = 1;

    g.attract_lamps.assign(AttractLamps.begin(), AttractLamps.end());
}

void DelvaneRules::register_variables(Game& g, engine::VarRegistry& v) {
    // Field names are registered against the current block's byte offsets. reg.run registers n
    // consecutive fields of the same name.
    shared::FieldRegistrar reg(v, g.PlayerState.bytes.data());
    auto field = [&](std::string_view name, size_t at, uint8_t width) { reg.field(name, at, width); };
    auto fields_run = [&](std::string_view name, size_t at, size_t n) { reg.run(name, at, n); };
    fields_run("ice_lane_flags", off::ice_lane_flags, 3);
    field("lower_gate_position", off::lower_gate_position, 1);
    field("ice_breaker_count", off::ice_breaker_count, 1);
    fields_run("implant_lighting_flags", off::implant_lighting_flags, 2);
    fields_run("centre_target_flags", off::centre_target_flags, 2);
    fields_run("punk_flags", off::punk_flags, 4);
    field("multiplier_step", off::multiplier_step, 2);
    field("panic_step", off::panic_step, 2);
    fields_run("implant_hit_flags", off::implant_hit_flags, 2);
    field("ice_breaker_hits", off::ice_breaker_hits, 1);
    fields_run("implant_lane_lit", off::implant_lane_lit, 2);
    field("reverse_eject", off::reverse_eject, 1);
    fields_run("implant_target_lit", off::implant_target_lit, 2);
    field("punk_reset_timer", off::punk_reset_timer, 2);
    field("tense_deck_palette_index", off::tense_deck_palette_index, 1);
    field("cpu_hog_count", off::cpu_hog_count, 2);
    field("implant_reset_timer", off::implant_reset_timer, 2);
    fields_run("left_lane_timers", off::left_lane_timers, 4);
    fields_run("right_lane_timers", off::right_lane_timers, 4);
    field("panic_timer", off::panic_timer, 2);
    field("centre_reset_timer", off::centre_reset_timer, 2);
    field("implant_lighting_reset_timer", off::implant_lighting_reset_timer, 2);

    // These variables are DelvaneRules members, not player fields, so they are registered directly
    // rather than by offset.
    v.add("anti_gravity", anti_gravity);
    v.add_array("super_implant_timers", super_implant_timers);
    v.add("crypto_timer", crypto_timer);
    v.add("plunger_gate_closed", plunger_gate_closed);
    v.add("lane_change_latch", lane_change_latch);
    v.add("kickout_timer", kickout_timer.value);
    engine::register_kickout_timer(g, kickout_timer);
}

// ---------------------------------------------------------------- the table's own routines

void plunger_gate_update(Game& g) { shared::plunger_gate_update(g, PlungerGateCells, rules_of(g).plunger_gate_closed); }

// Position 1 walls off the diagonal and writes 0x01 into the column. Position 0 does the reverse.
// Completing the centre targets sets position 1, and the start of the ball's end sets it back to
// 0.
void lower_gate_update(Game& g) {
    const bool second = fields(g).lower_gate_position == 1;
    shared::write_map_cells(g, LowerGateDiagonal, second ? shared::kGateWall : 0x01);
    shared::write_map_cells(g, LowerGateColumn, second ? 0x01 : shared::kGateWall);
}

void tense_deck_palette(Game& g) {
    FieldRef<uint8_t> index = fields(g).tense_deck_palette_index;
    // An index of 4 or more goes back to 0, so SUPER TENSE DECK's increments cycle through the
    // four palettes.
    if (index >= 4) index = 0;
    const std::span<const uint8_t> p = rules_of(g).tense_deck_palettes[index];
    // At most the first 160 × 3 = 480 bytes are written, even when the named palette is longer.
    display::write_palette(g, p.first(std::min<size_t>(p.size(), 160 * 3)));
}

void show_ice_breaker_count(Game& g, uint8_t count) {
    const std::vector<display::PlanarSprite>& digits = g.VideoData.sprites.extra;
    if (digits.empty()) return;
    // The digit sprite is capped at index 14 and at the last sprite there is. For example, a count
    // of 20 with 15 sprites draws sprite 14. With no sprites, nothing is drawn.
    display::blit_sprite_both_pages(g, digits[std::min<size_t>(count, std::min<size_t>(14, digits.size() - 1))]);
}

// ---------------------------------------------------------------- the element handlers

void delvane_lanes_handler(Game& g, uint8_t colour) {
    Ball b(g);
    DelvaneRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // Colours BC-BF are left lanes 0-3 and C1-C4 are right lanes 0-3. For example, C3 gives side
    // 1, lane 2, which is lamp 13.
    const int side = colour >= 0xC1 ? 1 : 0;
    const int lane = colour - (side ? 0xC1 : 0xBC);
    b.element_cooldown = 2;
    // While that side's SUPER IMPLANT runs, its lane lamps blink, and hits there score nothing.
    if (r.super_implant_timers[size_t(side)] != 0) return;
    set_lamp(g, kLaneLamp[side] + lane, kLit);
    (side ? f.right_lane_timers : f.left_lane_timers)[size_t(lane)] = 60;
    engine::add_to_score(g, 50);
    request_sound(g, 0x0C);
}

void implant_target_handler(Game& g, uint8_t colour) {
    Ball b(g);
    DelvaneRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // C5 is the right target and C0 the left one.
    const size_t side = colour == 0xC5 ? 1 : 0;
    b.element_cooldown = 25;
    // The left target lies left of x 145 (the open shooter gate is written in its colour).
    if (side == 0 && b.x > 145) return;
    // Each target scores once until both are hit, when the reset below clears the flags.
    if (f.implant_hit_flags[side] != 0) return;
    set_lamp(g, 72 + int(side), kLit);
    f.implant_hit_flags[side] = 1;
    engine::add_to_score(g, 15000);
    ++g.bonus_counts[kBonusImplants];
    request_sound(g, 0x0F);
    std::string_view text = "CYBERNETIC IMPLANT";
    // This path is only taken if implant_lighting_targets_handler lit this side's target. It also
    // lights the implant lane and starts the side's 350-frame SUPER IMPLANT.
    if (f.implant_target_lit[side] == 1) {
        engine::add_to_score(g, 100000);
        set_lamps(g, kLaneLamp[side], kLaneLamp[side] + 3, kBlinking);
        r.super_implant_timers[side] = 350;
        set_lamp(g, kImplantLaneLamp[side], kLit);
        f.implant_lane_lit[side] = 1;
        engine::start_sweep(g, engine::kFallingSweep, 12000, 0x0A, 0);
        text = "SUPER IMPLANT";
    }
    show_message(g, {text, 2560, 1, kLarge});
    // Hitting the second target of the pair arms the 150-frame reset, which clears both flags and
    // lamps 72-73 in frame_rules block (c).
    if (f.implant_hit_flags[1 - side] != 0) f.implant_reset_timer = 150;
}

void implant_lighting_targets_handler(Game& g, uint8_t) {
    Ball b(g);
    PlayerFields f = fields(g);
    const size_t side = b.x < 151 ? 0 : 1;
    // While this side's flag is set, a repeat hit only gets a one-frame cooldown.
    if (f.implant_lighting_flags[side] != 0) {
        b.element_cooldown = 1;
        return;
    }
    set_lamp(g, 38 + int(side), kLit);
    set_lamp(g, 40 + int(side), kLit);
    f.implant_lighting_flags[side] = 1;
    const int target_lamp = side ? 15 : 10;
    // Every first hit in a round flips the side's implant_target_lit. Lamp 19 is shared by both
    // sides, so it shows whichever side was flipped last.
    if (f.implant_target_lit[side] == 1) {
        f.implant_target_lit[side] = 0;
        set_lamp(g, 19, kUnlit);
        set_lamp(g, target_lamp, kUnlit);
    } else {
        f.implant_target_lit[side] = 1;
        set_lamp(g, 19, kBlinking);
        set_lamp(g, target_lamp, kLit);
    }
    // Each hit scores 500 until both sides are hit. The second hit instead arms the 120-frame
    // reset of block (h).
    if (f.implant_lighting_flags[0] == 0 || f.implant_lighting_flags[1] == 0) {
        engine::add_to_score(g, 500);
    } else {
        f.implant_lighting_reset_timer = 120;
        set_lamps(g, 40, 41, kBlinking);
        engine::start_sweep(g, engine::kRisingSweep, 12000, 0x07, 0);
    }
    request_sound(g, 1);
    b.element_cooldown = 5;
}

void centre_targets_handler(Game& g, uint8_t) {
    Ball b(g);
    PlayerFields f = fields(g);
    const size_t side = b.x < 185 ? 0 : 1;
    if (f.centre_target_flags[side] != 0) {
        b.element_cooldown = 1;
        return;
    }
    set_lamp(g, 20 + int(side), kLit);
    set_lamp(g, 22 + int(side), kLit);
    f.centre_target_flags[side] = 1;
    // Each centre target lights its own side's implant lane, whether or not the other target has
    // been hit.
    set_lamp(g, kImplantLaneLamp[side], kLit);
    f.implant_lane_lit[side] = 1;
    if (f.centre_target_flags[0] == 0 || f.centre_target_flags[1] == 0) {
        engine::add_to_score(g, 500);
    } else {
        // When this timer expires, block (b) clears both flags, lights lamp 56 and moves the lower
        // gate to position 1.
        f.centre_reset_timer = 120;
        set_lamps(g, 22, 23, kBlinking);
    }
    request_sound(g, 7);
    b.element_cooldown = 5;
}

void implant_lanes_handler(Game& g, uint8_t) {
    Ball b(g);
    PlayerFields f = fields(g);
    const size_t side = b.x < 145 ? 0 : 1;
    uint32_t factor = 1;
    std::string_view text = "5000 POINTS";
    // A lit lane pays 5000 × factor_of(multiplier_step) and then goes out. For example, step 3
    // pays 20000 with the text "5000 X4 POINTS". An unlit lane pays a flat 5000.
    if (f.implant_lane_lit[side] == 1) {
        f.implant_lane_lit[side] = 0;
        set_lamp(g, kImplantLaneLamp[side], kUnlit);
        factor = factor_of(f.multiplier_step);
        text = shared::entry_of(ImplantLaneTexts, int64_t(f.multiplier_step) - 1);
    }
    show_message(g, {text, 2560, 1, kLarge});
    engine::add_to_score(g, factor * 5000);
    sound_at_once(g, 0x0F, 9000);
    b.element_cooldown = 15;
}

void punk_targets_handler(Game& g, uint8_t colour) {
    Ball b(g);
    DelvaneRules& r = rules_of(g);
    PlayerFields f = fields(g);
    const bool left = b.x < 145;
    // Colour CA is P on the left and K on the right, and C9 is U on the left and N on the right,
    // with x 145 as the dividing line.
    const size_t letter = colour == 0xCA ? (left ? 0 : 3) : (left ? 1 : 2);  // P, U, N, K
    if (f.punk_flags[letter] != 0) {
        b.element_cooldown = 1;
        return;
    }
    // Each letter has three lamps, in the groups from 43, 47 and 51.
    set_lamp(g, 43 + int(letter), kLit);
    set_lamp(g, 47 + int(letter), kLit);
    set_lamp(g, 51 + int(letter), kLit);
    f.punk_flags[letter] = 1;
    bool all = true;
    for (size_t i = 0; i < 4; ++i) all = all && f.punk_flags[i] != 0;
    if (!all) {
        engine::add_to_score(g, 500);
    } else {
        f.punk_reset_timer = 120;
        set_lamps(g, 51, 54, kBlinking);
        // Each full set raises the step by one, up to 5, and lights lamp 7 - step. Step 2 lights
        // lamp 5 and step 5 lights lamp 2. The text is MultiplierTexts[step - 2], so step 3 shows
        // "4X".
        if (f.multiplier_step < 5) {
            engine::start_sweep(g, engine::kFallingSweep, 9000, 0x10, 0);
            f.multiplier_step += 1;
            const uint16_t step = f.multiplier_step;
            set_lamp(g, 7 - step, kLit);
            show_message_and_append(g, {shared::entry_of(MultiplierTexts, int64_t(step) - 2), 640, 1, kLarge}, "MULTIPLIER ADVANCE", 5492);
            engine::add_to_score(g, 60000);
        } else {
            // KERNEL PANIC only happens at multiplier step 5. The first one raises panic_step from
            // 1 to 2. After 280 frames, block (e) relights all of lamps 2-5 and restores the
            // palettes.
            if (f.panic_step < 5) f.panic_step += 1;
            const uint16_t step = std::clamp<uint16_t>(f.panic_step, 2, 5);
            set_lamp(g, 7 - step, kBlinking);
            show_message_and_append(g, {shared::entry_of(MultiplierTexts, int64_t(step) - 2), 640, 1, kLarge}, "KERNEL PANIC!", 5528);
            f.panic_timer = 280;
            set_lamp(g, 1, kBlinking);
            engine::start_sweep(g, engine::kFallingSweep, 9000, 0x09, 0x03);
            display::write_palette(g, r.kernel_panic_palette);
        }
    }
    request_sound(g, 1);
    b.element_cooldown = 5;
}

void ice_lane_targets_handler(Game& g, uint8_t) {
    Ball b(g);
    PlayerFields f = fields(g);
    // The three lanes are split by x: below 174 is lane 0, below 202 is lane 1, and the rest is
    // lane 2. The lane's lamp is lit even on a repeat hit.
    const size_t lane = b.x < 174 ? 0 : b.x < 202 ? 1 : 2;
    set_lamp(g, 16 + int(lane), kLit);
    if (f.ice_lane_flags[lane] == 1) {
        b.element_cooldown = 2;
        return;
    }
    request_sound(g, 9);
    f.ice_lane_flags[lane] = 1;
    engine::add_to_score(g, 1000);
    // The set is only checked once lane 0 is hit. The three lanes can be hit in any order, but the
    // cooldown is only 10 once lane 0 is down.
    if (f.ice_lane_flags[0] != 1) {
        b.element_cooldown = 2;
        return;
    }
    b.element_cooldown = 10;
    if (f.ice_lane_flags[1] != 1 || f.ice_lane_flags[2] != 1) return;
    for (size_t i = 0; i < 3; ++i) f.ice_lane_flags[i] = 2;
    set_lamps(g, 16, 18, kUnlit);
    engine::add_to_score(g, 20000);
    // Each completed set adds one to ice_breaker_count. That count is the number of ICE BREAKER
    // hits needed to clear the ice blocks again.
    f.ice_breaker_count += 1;
    show_ice_breaker_count(g, f.ice_breaker_count);
    set_lamp(g, 55, kBlinking);
    engine::start_sweep(g, engine::kFallingSweep, 10000, 0x07, 0);
}

void crypto_rollover_handler(Game& g, uint8_t) {
    Ball b(g);
    DelvaneRules& r = rules_of(g);
    PlayerFields f = fields(g);
    b.element_cooldown = 2;
    // crypto_timer blocks re-triggering for 20 frames, and frame_rules block (d) lowers it each
    // frame.
    if (r.crypto_timer != 0) return;
    r.crypto_timer = 20;
    engine::add_to_score(g, 5000);
    request_sound(g, 8);
    f.reverse_eject = f.reverse_eject == 1 ? 0 : 1;
    show_crypto_lamps(g, f.reverse_eject);
}

void ice_lanes_and_crypto_handler(Game& g, uint8_t colour) {
    // Colour C6 is shared: above y 100 it belongs to the ice lane targets, and below that to the
    // crypto rollover.
    if (g.CurrentBall.y < 100) ice_lane_targets_handler(g, colour);
    else crypto_rollover_handler(g, colour);
}

void ice_breaker_handler(Game& g, uint8_t) {
    Ball b(g);
    PlayerFields f = fields(g);
    // The override flag sends the ball off at the fixed velocity (350, -350), whatever its speed
    // on contact.
    b.override = 1;
    b.vx = 350;
    b.vy = -350;
    ++g.bonus_counts[kBonusIceBreakers];
    show_message(g, {"ICE BREAKER", 2560, 1, kLarge});
    g.dmd_frame = 110;
    engine::add_to_score(g, 50000);
    sound_at_once(g, 0x02, 6000);
    // 0xB4 falls in the AA-BB band that the jump table gives to cooldown_only_handler.
    for (const MapPoint& p : IceBlocks) shared::write_map_block(g, p, 2, 2, 0xB4);
    set_lamp(g, 70, kLit);
    f.ice_breaker_hits += 1;
    // For example, with a count of 2, the first hit raises the blocks and lights lamp 70. The
    // second hit brings hits to 2, which lowers the blocks, puts the lamp out and resets the hits.
    if (f.ice_breaker_hits >= f.ice_breaker_count) {
        f.ice_breaker_hits = 0;
        for (const MapPoint& p : IceBlocks) shared::write_map_block(g, p, 2, 2, 0x02);
        set_lamp(g, 70, kUnlit);
    }
    b.element_cooldown = 10;
}

namespace {

// The eject points of the two holes: TENSE DECK on the playfield, CPU HOG onto the upper
// level.
void eject_left(Game& g) {
    engine::eject_ball(g, 6, 300, 0, -200, 15);
    set_lamp(g, 71, kUnlit);
    set_lamp(g, 74, kUnlit);
}
void eject_right(Game& g) {
    engine::eject_ball(g, 271, 168, 200, -200, 15);
    set_lamp(g, 71, kUnlit);
    set_lamp(g, 74, kUnlit);
    // Level 1 is also the only level on which delvane_leave_ramp_handler acts.
    g.CurrentBall.level = 1;
}

void cpu_hog_award(Game& g) {
    DelvaneRules& r = rules_of(g);
    PlayerFields f = fields(g);
    set_lamp(g, 57, kBlinking);
    ++g.bonus_counts[kBonusCpuHogs];
    show_message(g, {"CPU HOG", 2560, 8, kLarge, 0x30});
    engine::start_sweep(g, engine::kFallingSweep, 12000, 0x08, 0);
    engine::add_to_score(g, 10000);
    f.cpu_hog_count += 1;
    const uint16_t count = f.cpu_hog_count;
    // Hogs 1-4 light lamps 58-61. The fifth turns on anti-gravity, which extra_ball_gravity
    // returns as -2. Every later hog pays 250000.
    if (count <= 4) {
        set_lamp(g, 57 + count, kLit);
    } else if (count == 5) {
        set_lamp(g, 68, kLit);
        r.anti_gravity = 2;
        show_message(g, {"ANTI-GRAVITY ON", 2560, 1, kLarge, 0x01});
        set_lamp(g, 42, kBlinking);
    } else {
        engine::add_to_score(g, 250000);
        show_message(g, {"CPU MAXED OUT", 2560, 7, kLarge, 0x01});
    }
}

void tense_deck_award(Game& g) {
    DelvaneRules& r = rules_of(g);
    PlayerFields f = fields(g);
    show_message(g, {"TENSE DECK", 2560, 9, kLarge});
    ++g.bonus_counts[kBonusTenseDecks];
    engine::start_sweep(g, engine::kSlowRisingSweep, 11000, 0x0D, 0);
    engine::add_to_score(g, 60000);
    // With no hog stored, only lamp 57 changes.
    if (f.cpu_hog_count == 0) {
        set_lamp(g, 57, kUnlit);
        return;
    }
    // From 4 or more hogs, the count is held at 4 and the next palette is stepped in. It then
    // drops by one below, so 4 becomes 3 and lamp 61 goes out.
    if (f.cpu_hog_count >= 4) {
        f.cpu_hog_count = 4;
        engine::add_to_score(g, 100000);
        show_message(g, {"SUPER TENSE DECK", 2560, 9, kLarge});
        f.tense_deck_palette_index += 1;
        tense_deck_palette(g);
        engine::add_to_score(g, 250000);
        engine::start_sweep(g, engine::kSlowRisingSweep, 11000, 0x0A, 0);
    }
    f.cpu_hog_count -= 1;
    set_lamp(g, 58 + f.cpu_hog_count, kUnlit);
    // The ball stays held and the next award comes 65 frames later: 150 stands in the timer
    // after this frame (the hole lowers it once more after an award).
    r.kickout_timer.value = 150 + 1;
}

constexpr engine::HoleTiming kHoles{90, 85};

}  // namespace

void cpu_hog_holes_handler(Game& g, uint8_t colour) {
    DelvaneRules& r = rules_of(g);
    // At x 140 or more the ball is in the right hole, CPU HOG, with lamp 74. Otherwise it is in
    // the left hole, TENSE DECK, with lamp 71.
    auto first = [](Game& gg) { set_lamp(gg, gg.CurrentBall.x >= 140 ? 74 : 71, kLit); };
    auto award = [](Game& gg) {
        if (gg.CurrentBall.x >= 140) cpu_hog_award(gg);
        else tense_deck_award(gg);
    };
    auto eject = [](Game& gg) {
        const bool right = gg.CurrentBall.x > 140;
        // reverse_eject swaps the exits. For example, a ball in the right hole with reverse 0
        // leaves by eject_right, and with reverse 1 it leaves by eject_left.
        if (right != (fields(gg).reverse_eject == 1)) eject_right(gg);
        else eject_left(gg);
    };
    const engine::HoleStep step = engine::kickout_hole(g, colour, r.kickout_timer, kHoles, first, award, eject);
    // 40 frames before the eject the lamps show the hole the ball will leave from.
    if (step == engine::HoleStep::Held && r.kickout_timer.value == 40 && fields(g).reverse_eject == 1) {
        set_lamp(g, 71, kUnlit);
        set_lamp(g, 74, kUnlit);
        set_lamp(g, g.CurrentBall.x >= 145 ? 71 : 74, kLit);
    }
}

void delvane_leave_ramp_handler(Game& g, uint8_t colour) {
    // Off the upper level, the contact only sets a one-frame cooldown.
    if (g.CurrentBall.level != 1) {
        g.element_cooldown = 1;
        return;
    }
    engine::leave_ramp_handler(g, colour);
}

namespace {
// A handler that also counts its contacts.
template <engine::ElementHandler H>
constexpr engine::ElementHandler counted = shared::counted_in<rules_of, H>;
}  // namespace

// Slots are indexed by colour - 0xAA, and any colour not set here goes to no_element_handler. Each
// `counted` wrapper also tallies that handler's contacts.
const engine::TriggerJumpTable TriggerJumpTable = [] {
    engine::TriggerJumpTable t{};
    t.fill(engine::no_element_handler);
    auto at = [&](int colour, Handler h) { t[size_t(colour - 0xAA)] = h; };
    for (int c = 0xAA; c <= 0xBB; ++c) at(c, engine::cooldown_only_handler);
    for (int c = 0xBC; c <= 0xBF; ++c) at(c, counted<delvane_lanes_handler>);
    at(0xC0, counted<implant_target_handler>);
    for (int c = 0xC1; c <= 0xC4; ++c) at(c, counted<delvane_lanes_handler>);
    at(0xC5, counted<implant_target_handler>);
    at(0xC6, counted<ice_lanes_and_crypto_handler>);
    at(0xC7, counted<centre_targets_handler>);
    at(0xC8, counted<implant_lighting_targets_handler>);
    at(0xC9, counted<punk_targets_handler>);
    at(0xCA, counted<punk_targets_handler>);
    at(0xCB, counted<cpu_hog_holes_handler>);
    at(0xCC, counted<implant_lanes_handler>);
    at(0xCD, counted<ice_breaker_handler>);
    at(0xCE, counted<engine::enter_ramp_handler>);
    at(0xCF, counted<delvane_leave_ramp_handler>);
    return t;
}();

// ---------------------------------------------------------------- blocks inside the engine

void DelvaneRules::start_of_game(Game& g) { show_ice_breaker_count(g, 1); }

// Each lettered block either counts down one timer and undoes what its handler lit, or keeps a
// gate's map cells in step with the ball.
void DelvaneRules::frame_rules(Game& g) {
    PlayerFields f = fields(g);
    const engine::BallSlotBlock& b = g.BallSlot;
    // (a) the shooter-lane gate: open while ball 0 is in the lane, closed once it is out.
    if (b.active[0] && b.x[0] >= 280) {
        plunger_gate_closed = 0;
        plunger_gate_update(g);
    }
    if (plunger_gate_closed == 0 && b.active[0] && b.x[0] <= 215) {
        plunger_gate_closed = 1;
        plunger_gate_update(g);
    }
    // (b) the centre targets reset and the lower gate switches
    if (count_down(f.centre_reset_timer)) {
        for (size_t i = 0; i < 2; ++i) f.centre_target_flags[i] = 0;
        set_lamps(g, 20, 23, kUnlit);
        set_lamp(g, 56, kLit);
        f.lower_gate_position = 1;
        lower_gate_update(g);
    }
    // (c) the implant targets reset
    if (count_down(f.implant_reset_timer)) {
        for (size_t i = 0; i < 2; ++i) f.implant_hit_flags[i] = 0;
        set_lamp(g, 72, kUnlit);
        set_lamp(g, 73, kUnlit);
    }
    // (d)
    if (crypto_timer) --crypto_timer;
    // (e) the end of KERNEL PANIC
    if (count_down(f.panic_timer)) {
        set_lamp(g, 1, kUnlit);
        set_lamps(g, 2, 5, kLit);
        display::write_palette(g, g.table_palette);
        tense_deck_palette(g);
    }
    // (f) the lane lamps, while their side's SUPER IMPLANT does not run
    for (int side = 0; side < 2; ++side) {
        if (super_implant_timers[size_t(side)] != 0) continue;
        const FieldArray<uint8_t, 4>& timers = side ? f.right_lane_timers : f.left_lane_timers;
        for (size_t lane = 0; lane < 4; ++lane)
            if (count_down(timers[lane])) set_lamp(g, kLaneLamp[side] + int(lane), kUnlit);
    }
    // (g) both SUPER IMPLANTs at once light the extra ball and end together (as a normal end:
    // both sides' lane lamps go out)
    if (super_implant_timers[0] != 0 && super_implant_timers[1] != 0) {
        if (g.extra_ball != 1) {
            show_message(g, {"EXTRA BALL", 2560, 1, kLarge});
            g.extra_ball = 1;
            set_lamp(g, 65, kLit);
        }
        super_implant_timers = {1, 1};
    }
    for (int side = 0; side < 2; ++side)
        if (count_down(super_implant_timers[size_t(side)])) unlight_lane_lamps(g, side);
    // (h) the implant-lighting targets reset
    if (count_down(f.implant_lighting_reset_timer)) {
        for (size_t i = 0; i < 2; ++i) f.implant_lighting_flags[i] = 0;
        set_lamps(g, 38, 41, kUnlit);
    }
    // (i) the P-U-N-K targets reset
    if (count_down(f.punk_reset_timer)) {
        for (size_t i = 0; i < 4; ++i) f.punk_flags[i] = 0;
        set_lamps(g, 43, 54, kUnlit);
    }
}

void DelvaneRules::lane_change(Game& g) {
    // Only a new flipper press rotates the lanes, so holding the flipper down does not keep
    // rotating. The lit states move along with lamps 16-18.
    if (shared::new_flipper_press(g, lane_change_latch)) shared::rotate_lanes_left(g, fields(g).ice_lane_flags, 16);
}

// anti_gravity is 2 after the fifth CPU HOG and is cleared at the start of the ball's end, which
// gives -2 or 0.
int16_t DelvaneRules::extra_ball_gravity(Game&, int) { return int16_t(-int16_t(anti_gravity)); }

void DelvaneRules::launch_rules(Game& g) {
    PlayerFields f = fields(g);
    g.skill_shot_armed = 1;
    g.extra_ball = 0;
    show_message(g, {"DELVANE", 1600, 1, kMedium});
    request_sound(g, 6);
    set_lamp(g, 64, kUnlit);
    set_lamps(g, 27, 28, kBlinking);
    show_ice_breaker_count(g, f.ice_breaker_count);
    // Lamp 55 blinks only while there is at least one ice breaker to use.
    if (f.ice_breaker_count != 0) set_lamp(g, 55, kBlinking);
}

void DelvaneRules::bonus_cut_short(Game& g) {
    // The multiplier lamps go out with the multiplier.
    engine::cut_bonus_tally_short(g, {{off::multiplier_step}, {off::panic_step}}, {{2, 5, kUnlit}});
}

void DelvaneRules::ball_end_rules(Game& g, BallEnd at) {
    switch (at) {
    // This resets what is per ball: the lamps, the lower gate back to position 0, and
    // anti-gravity.
    case BallEnd::Start:
        set_lamps(g, 27, 28, kUnlit);
        set_lamps(g, 55, 56, kUnlit);
        set_lamp(g, 68, kUnlit);
        fields(g).lower_gate_position = 0;
        lower_gate_update(g);
        anti_gravity = 0;
        break;
    case BallEnd::MultiballClear:
        // No multiball: the crypto lamps keep showing reverse_eject.
        break;
    // This runs once the block belongs to the next player. It reopens the shooter gate and redraws
    // their palette and ice-breaker count.
    case BallEnd::Finish:
        plunger_gate_closed = 0;
        plunger_gate_update(g);
        set_lamp(g, 64, kBlinking);
        tense_deck_palette(g);
        show_ice_breaker_count(g, fields(g).ice_breaker_count);
        break;
    default:
        break;
    }
}

void DelvaneRules::bonus_tally_rules(Game& g, uint16_t frame, uint16_t&) {
    // The check is tied to frame 30, so the message is started once per tally.
    if (frame == 30 && g.extra_ball == 1) show_message(g, {"SHOOT AGAIN", 2560, 1, kLarge});
}

// This writes into the tallied player's block, not the current one, so the next KERNEL PANIC
// starts from step 2 again.
void DelvaneRules::bonus_tally_end(Game& g) { PlayerFields(engine::tally_player_state(g)).panic_step = 1; }

void DelvaneRules::bumper_contact(Game& g, int slot, uint8_t colour) {
    engine::BumperContactForm form;
    form.first_lamp = 24;
    form.kicker_row = 0x7FFF;
    form.slingshot_lamps[0] = 66;
    form.slingshot_lamps[1] = 67;
    form.slingshot_flash = 5;
    // Contacts are only counted when not tilted. Those above y 200 count as bumper hits and the
    // rest as slingshot hits.
    if (!g.tilted) ++(g.BallSlot.y[slot] < 200 ? bumper_hits : slingshot_hits);
    engine::bumper_contact(g, slot, colour, 0, form);
}

}  // namespace tables::delvane
