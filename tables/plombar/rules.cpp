/*
 * PLOMBAR's rules. The engine calls the element handlers through TriggerJumpTable, keyed by the
 * map colour the ball touches. Handlers read and write the current player's fields through
 * PlayerFields, and the table-wide fields through PlombarRules. Most handlers work on the scanned
 * ball through Ball and set a trigger cooldown so the same contact does not fire again at once.
 * Assembly line level (1-4, reset to 1 at each launch) multiplies many awards. Chest gates go from
 * 0 (closed) to 3 when their target is hit, then count down to 1 (open) in frame_rules, and
 * update_chest_gates repaints the map to match. The holes run through engine::kickout_hole with
 * one timer each.
 */
#include "tables/plombar/rules.h"

#include <algorithm>

#include "display/dmd.h"
#include "display/score.h"
#include "engine/end_of_ball.h"
#include "engine/physics.h"
#include "engine/sound.h"
#include "engine/variables.h"
#include "tables/shared/lanes.h"

namespace tables::plombar {

using engine::Game;

// Relies on g.rules holding a PlombarRules, which the make_rules factory in plombar.cpp creates.
PlombarRules& rules_of(Game& g) { return static_cast<PlombarRules&>(*g.rules); }
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

namespace {

// The ball a handler works on, as the scan hands it over (CurrentBall): position, velocity,
// level and trigger cooldown; `override` is set when the handler moved it or changed its
// velocity.
struct Ball {
    // Every member is a reference, so writes through a Ball go straight into g.CurrentBall and the
    // game's cooldown and override bytes.
    explicit Ball(Game& g)
        : x(g.CurrentBall.x), y(g.CurrentBall.y), vx(g.CurrentBall.vx), vy(g.CurrentBall.vy),
          level(g.CurrentBall.level), element_cooldown(g.element_cooldown), override(g.ball_override) {}
    int16_t &x, &y, &vx, &vy;
    uint8_t& level;
    uint8_t& element_cooldown;
    uint8_t& override;
};

}  // namespace

// ---------------------------------------------------------------- state and variables

void PlombarRules::init_player_state(Game& g) {
    // Lamp list layout: counter byte 1, lamps 1..kLampCount unlit, with game lane lamps 19-22 and
    // clown lamps 35-40 blinking, then the FFh end byte at kLampCount + 1.
    uint8_t* lamps = g.PlayerState.lamp_list();
    lamps[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) lamps[n] = kUnlit;
    for (int n = 19; n <= 22; ++n) lamps[n] = kBlinking;
    for (int n = 35; n <= 40; ++n) lamps[n] = kBlinking;
    lamps[kLampCount + 1] = 0xFF;

    PlayerFields f = fields(g);
    for (size_t i = 0; i < 4; ++i) f.multiplier_lane_flags[i] = 2;
    f.bonus_multiplier = 1;
    f.bumper_value = 10000;
    f.jackpot_value = 30000000;
    f.bumper_value_shown = 10000;
    f.display_toy_level = 1;

    // The intro's lamp list is copied in again each time a player block is set up.
    g.attract_lamps.assign(AttractLamps.begin(), AttractLamps.end());
}

void PlombarRules::register_variables(Game& g, engine::VarRegistry& v) {
    // Registers named views of the player block by byte offset and width (1, 2 or 4 bytes); run()
    // registers a run of single bytes.
    shared::FieldRegistrar f(v, g.PlayerState.bytes.data());
    f.field("lock_lit", off::lock_lit, 1);
    f.field("multiball_ready", off::multiball_ready, 1);
    f.run("game_lane_flags", off::game_lane_flags, 4);
    f.run("chest_gate_states", off::chest_gate_states, 4);
    f.run("multiplier_lane_flags", off::multiplier_lane_flags, 4);
    f.field("bonus_multiplier", off::bonus_multiplier, 2);
    f.run("clown_flags", off::clown_flags, 6);
    f.field("bumper_value", off::bumper_value, 4);
    f.field("jackpot_value", off::jackpot_value, 4);
    f.field("bumper_value_shown", off::bumper_value_shown, 2);
    f.field("lane_change_latch", off::lane_change_latch, 1);
    f.field("locks_made", off::locks_made, 1);
    f.field("junk_heap_open", off::junk_heap_open, 2);
    f.field("superball_window", off::superball_window, 2);
    f.field("skateboard_millions_window", off::skateboard_millions_window, 2);
    f.field("jackpot_lit", off::jackpot_lit, 2);
    f.field("paint_shop_visits", off::paint_shop_visits, 2);
    f.field("display_toy_level", off::display_toy_level, 2);
    f.field("assembly_line_level", off::assembly_line_level, 2);
    f.field("junk_heap_level", off::junk_heap_level, 2);
    f.field("title_letter_count", off::title_letter_count, 2);

    // These are table-wide members, shared by the players, so they are registered directly rather
    // than by offset in the player block.
    v.add_array("path_windows", path_windows);
    v.add("ramps_made", ramps_made);
    v.add("ramps_level_raised", ramps_level_raised);
    v.add("chest_gate_reset_request", chest_gate_reset_request);
    v.add("toy_chest_value", toy_chest_value);
    shared::add_hole_timers(v, g, kickout_timer);
}

// ---------------------------------------------------------------- shared pieces of the handlers

namespace {

// The holes: hold 90, award at 85; the first contact lights the hole's lamp, the eject puts
// it out.
constexpr engine::HoleTiming kHole{};
// Hold 90 and award at 85, as the note above says; only the award-level hole uses this timing
// instead of the default.
constexpr engine::HoleTiming kHoleOnItsLevel{90, 85, false};

// Picks the hole's own kickout timer by index, so holes held at the same time do not share a
// countdown, then hands the three callbacks on to engine::kickout_hole.
template <typename First, typename Award, typename Eject>
void hole(Game& g, uint8_t colour, HoleTimer t, const engine::HoleTiming& timing, First&& first, Award&& award,
          Eject&& eject) {
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[t], timing, first, award, eject);
}

auto lamp_on(int n) {
    return [n](Game& g) { set_lamp(g, n, kLit); };
}

// The cooldown stops the ejected ball from triggering the hole again right away; hole_lamp 0 means
// no lamp to put out, which is what the superball lane passes.
void eject(Game& g, int16_t x, int16_t y, int16_t vx, int16_t vy, uint8_t cooldown, int hole_lamp) {
    engine::eject_ball(g, x, y, vx, vy, cooldown);
    if (hole_lamp) set_lamp(g, hole_lamp, kUnlit);
}

// For example, 200000 at level 3 gives 600000. The level is at most 4, so the largest value here,
// 1500000, stays far below the uint32_t limit.
uint32_t times_level(Game& g, uint32_t value) { return value * uint32_t(fields(g).assembly_line_level); }

// The two ramps raise the assembly line level once between two launches.
void ramps_rule(Game& g, uint8_t bit) {
    // Paint shop passes bit 1 and skateboard bit 2; once both are set, the level rises once.
    // ramps_level_raised then blocks further raises until launch_rules clears both fields. At
    // level 4 the bits still pile up, but nothing is raised.
    PlombarRules& r = rules_of(g);
    if (r.ramps_level_raised == 1) return;
    r.ramps_made |= bit;
    if (r.ramps_made == 3 && fields(g).assembly_line_level < 4) {
        r.ramps_level_raised = 1;
        raise_assembly_line_level(g);
    }
}

}  // namespace

// ---------------------------------------------------------------- the table's own routines

void raise_assembly_line_level(Game& g) {
    // Lights 21 + level and blinks the next lamp; for example, going from 1 to 2 lights lamp 23
    // and blinks lamp 24. At 4, lamp 25 is lit and nothing blinks.
    FieldRef<uint16_t> level = fields(g).assembly_line_level;
    if (level >= 4) return;
    level += 1;
    set_lamp(g, 21 + level, kLit);
    if (level < 4) set_lamp(g, 22 + level, kBlinking);
}

// Counts 1-6 each light lamp 49 + count (50-55), show the letter at count - 1 and score 1M. Any
// higher count lights 49 + count, scores 10M and lights the jackpot. It then clears lamps 50-56
// and count, so the seventh letter starts the word over.
void spell_next_letter(Game& g) {
    PlayerFields f = fields(g);
    f.title_letter_count += 1;
    const uint16_t count = f.title_letter_count;
    set_lamp(g, 49 + count, kLit);
    if (count >= 1 && count <= 6) {
        shared::show_message_and_append(g, {shared::entry_of(TitleLetters, int64_t(count) - 1), 640, 1, kLarge, 0x71},
                                "SPELL PLOMBAR TO LITE JACKPOT", 5441);
        engine::add_to_score(g, 1000000);
    } else {
        show_message(g, {"PLOMBAR - JACKPOT NOW LIT", 2240, 1, kMedium, 0x21});
        engine::add_to_score(g, 10000000);
        f.title_letter_count = 0;
        set_lamps(g, 50, 56, kUnlit);
        set_lamp(g, 1, kBlinking);
        f.jackpot_lit = 1;
    }
}

// Gate state 1 paints map colour 01h and lights lamp 11 + gate; any other state paints FAh and
// puts the lamp out. Because the scan reads the map, this changes what the ball touches there.
void update_chest_gates(Game& g) {
    PlayerFields f = fields(g);
    for (size_t gate = 0; gate < 4; ++gate) {
        const uint8_t colour = f.chest_gate_states[gate] == 1 ? 0x01 : 0xFA;
        const Point p = ChestGatePositions[gate];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 4; ++col) {
                // Each of the 5 rows is 4 points wide and moves 3 right and 1 up from the row
                // below it. For gate 0, row 0 covers x 53-56 at y 92 and row 4 covers x 65-68 at y
                // 88.
                engine::set_map_colour(g, p.x + 3 * row + col, p.y - row, colour);
            }
        set_lamp(g, 11 + int(gate), f.chest_gate_states[gate] == 1 ? kLit : kUnlit);
    }
}

// ---------------------------------------------------------------- the element handlers

void cooldown_only_handler(Game& g, uint8_t) {
    Ball b(g); b.element_cooldown = 5; }

void path_end_handler(Game& g, uint8_t colour) {
    static constexpr shared::PathForm kToyExpress = {0xB5, {"TOY EXPRESS-2M", 2240, 1, kLarge, 0x40}, kBonusToyExpress};
    shared::path_end(g, colour, rules_of(g).path_windows, kToyExpress);
}

void game_lanes_handler(Game& g, uint8_t colour) {
    Ball b(g);
    PlayerFields f = fields(g);
    // B7h-BAh give lanes 0-3, lamps 19-22. A lane already lit only gets the cooldown.
    const size_t lane = size_t(colour - 0xB7);
    b.element_cooldown = 5;
    if (f.game_lane_flags[lane] != 0) return;
    f.game_lane_flags[lane] = 1;
    set_lamp(g, 19 + int(lane), kLit);
    request_sound(g, 2);
    for (size_t i = 0; i < 4; ++i)
        if (f.game_lane_flags[i] == 0) return;
    // When all four lanes are lit, they reset to blinking and both the junk heap (lamp 47) and the
    // lock (lamp 16) become lit.
    for (size_t i = 0; i < 4; ++i) f.game_lane_flags[i] = 0;
    set_lamps(g, 19, 22, kBlinking);
    f.junk_heap_open = 1;
    set_lamp(g, 47, kBlinking);
    f.lock_lit = 1;
    set_lamp(g, 16, kBlinking);
}

void toy_chest_targets_handler(Game& g, uint8_t colour) {
    Ball b(g);
    PlombarRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // BBh-BEh give targets 0-3. An open gate (state 1) lets the ball through with a 1-frame
    // cooldown. Any other state is set to 3, so frame_rules opens the gate two frames later.
    const size_t target = size_t(colour - 0xBB);
    if (f.chest_gate_states[target] == 1) {
        b.element_cooldown = 1;
        return;
    }
    f.chest_gate_states[target] = 3;
    r.toy_chest_value = times_level(g, ToyChestValues[target]);
    request_sound(g, 1);
    char text[] = "TOY CHEST LOCK #1";
    // sizeof counts the terminating NUL, so sizeof - 2 is the digit; for example, target 2 writes
    // '3'.
    text[sizeof text - 2] = char('1' + target);
    show_message(g, {text, 640, 1, kMedium});
    append_number(g, r.toy_chest_value, 5505);
    // The value shown is also scored.
    engine::add_to_score(g, r.toy_chest_value);
    // States 1-3 all count as hit. The close request is carried out in frame_rules only after no
    // ball is in the upper table.
    bool all = true;
    for (size_t i = 0; i < 4; ++i) all = all && f.chest_gate_states[i] != 0;
    if (all) {
        r.chest_gate_reset_request = 1;
        spell_next_letter(g);
        raise_assembly_line_level(g);
    }
    b.element_cooldown = 15;
}

void clown_targets_handler(Game& g, uint8_t) {
    Ball b(g);
    PlayerFields f = fields(g);
    // The first threshold above the ball's y picks the target; for example, y = 220 fails 207 and
    // 215 and passes 225, giving target 2. A y of 243 or more gives target 5.
    static constexpr int16_t kBelow[5] = {207, 215, 225, 234, 243};
    size_t target = 5;
    for (size_t i = 0; i < 5; ++i)
        if (b.y < kBelow[i]) {
            target = i;
            break;
        }
    if (f.clown_flags[target] != 0) {
        b.element_cooldown = 15;
        return;
    }
    b.override = 1;
    // Halves vy with an arithmetic shift; override tells the engine that the velocity was changed.
    b.vy = int16_t(b.vy >> 1);
    f.clown_flags[target] = 1;
    request_sound(g, 0x11);
    set_lamp(g, 35 + int(target), kLit);
    set_lamp(g, 41 + int(target), kLit);
    b.element_cooldown = 10;
    for (size_t i = 0; i < 6; ++i)
        if (f.clown_flags[i] == 0) return;
    // All six clowns hit: they reset, and the display toy level rises to at most 6. Going from 1
    // to 2 lights lamp 29 and blinks lamp 30.
    for (size_t i = 0; i < 6; ++i) f.clown_flags[i] = 0;
    set_lamps(g, 35, 40, kBlinking);
    set_lamps(g, 41, 46, kUnlit);
    set_lamp(g, 34, kBlinking);
    if (f.display_toy_level <= 5) {
        f.display_toy_level += 1;
        const int level = f.display_toy_level;
        set_lamp(g, 27 + level, kLit);
        if (level <= 5) set_lamp(g, 28 + level, kBlinking);
    }
    show_message(g, {"HIT THE DISPLAY CASE!", 2240, 5, kMedium, 0x20});
}

void passage_hole_handler(Game& g, uint8_t colour) {
    static constexpr shared::PassageHoleForm kJunkHeapEntry = {
        62, off::junk_heap_open, 47, {11, 162, 0, 150, 25}, {28, 164, 100, 130, 25}, 0, nullptr,
        "INTO THE JUNK HEAP", "NOT READY FOR JUNK HEAP", 0x22};
    // Shares kJunkHeapTimer with the junk heap hole, and reads junk_heap_open, which the game
    // lanes set.
    shared::passage_hole(g, colour, rules_of(g).kickout_timer[kJunkHeapTimer], kJunkHeapEntry);
}

void junk_heap_hole_handler(Game& g, uint8_t colour) {
    auto award = [](Game& gg) {
        PlayerFields f = fields(gg);
        // The level is capped at 4, so the score is 5M-20M, matching JunkHeapTexts. The 480-frame
        // skateboard window is counted down in frame_rules, which puts lamp 2 out when it ends.
        if (f.junk_heap_level < 4) f.junk_heap_level += 1;
        const uint16_t level = f.junk_heap_level;
        engine::add_to_score(gg, uint32_t(level) * 5000000u);
        // The award's text stands where the other hole awards stand.
        show_message(gg, {shared::entry_of(JunkHeapTexts, int64_t(level) - 1), 2240, 5, kLarge, 0x21});
        set_lamp(gg, 2, kBlinking);
        f.skateboard_millions_window = 480;
        engine::start_sweep(gg, engine::kRisingSweep, 10000, 0x0D, 0);
        engine::add_to_score(gg, 30000);
    };
    auto out = [](Game& gg) {
        eject(gg, 144, 181, 30, 100, 25, 63);
        // The ball leaves on the playfield, whatever level it came in on.
        gg.CurrentBall.level = 0;
    };
    hole(g, colour, kJunkHeapTimer, kHole, lamp_on(63), award, out);
}

void award_level_hole_handler(Game& g, uint8_t colour) {
    auto award = [](Game& gg) {
        PlayerFields f = fields(gg);
        set_lamp(gg, 34, kUnlit);
        set_lamp(gg, 29, kBlinking);
        set_lamps(gg, 30, 33, kUnlit);
        raise_assembly_line_level(gg);
        // Levels 1-4 give DisplayToyAwards[level - 1]. Level 5 or 6 (the clowns can reach 6) gives
        // 1M and the extra ball, whose message shows only if no extra ball was already pending.
        // The level then returns to 1 in every case.
        const uint16_t level = f.display_toy_level;
        if (level < 5) {
            const DisplayToyAward& a = shared::entry_of(DisplayToyAwards, int64_t(level) - 1);
            engine::add_to_score(gg, a.value);
            show_message(gg, {a.text, 1920, 7, kLarge});
            engine::start_sweep(gg, engine::kDoubleFallingSweep, 11000, 0x0E, 0x08);
        } else {
            engine::add_to_score(gg, 1000000);
            set_lamp(gg, 61, kLit);
            if (gg.extra_ball != 1) {
                show_message(gg, {"JOYSTICK - EXTRA BALL", 2240, 7, kMedium, 0x01});
                request_sound(gg, 0x0D);
            }
            gg.extra_ball = 1;
            engine::start_sweep(gg, engine::kFallingSweep, 10000, 0x10, 0x0E);
        }
        f.display_toy_level = 1;
    };
    auto out = [](Game& gg) { eject(gg, 144, 170, 30, 100, 15, 15); };
    // Lamp 15 lights on the first contact and goes out on eject; frame_rules also ties it to this
    // hole's timer.
    hole(g, colour, kDisplayToyTimer, kHoleOnItsLevel, lamp_on(15), award, out);
}

void lock_hole_handler(Game& g, uint8_t colour) {
    static constexpr shared::LockHoleForm kLock = {kSharedFields, 0, {140, 103, 20, 10, 15}, raise_assembly_line_level};
    shared::lock_hole(g, colour, rules_of(g).kickout_timer[kLockTimer], kLock);
}

void millions_ramp_handler(Game& g, uint8_t) {
    static constexpr shared::MillionsRampForm kSkateboard = {
        kSharedFields,
        off::skateboard_millions_window,
        2,
        kBonusSkateboard,
        [](Game& gg) {
            // Raises its ramp bit and opens the superball for 360 frames; superball_lane_handler
            // reads that window.
            ramps_rule(gg, 2);
            set_lamps(gg, 48, 49, kBlinking);
            fields(gg).superball_window = 360;
        },
        [](Game& gg) { return uint32_t(fields(gg).assembly_line_level); },
        "SKATEBOARD RAMP",
        "SKATEBOARD MILLIONS",
        0x11};
    shared::millions_ramp(g, kSkateboard);
}

void paint_shop_ramp_handler(Game& g, uint8_t) {
    Ball b(g);
    // Counts only when the ball is on level 1. The fifth visit resets the count, turns lamps 7-10
    // off, lights the lock and spells a letter, with no score or message. Visits 1-4 light lamps
    // 7-10 and score 100K times the level.
    if (b.level != 1) {
        b.element_cooldown = 1;
        return;
    }
    PlayerFields f = fields(g);
    ramps_rule(g, 1);
    ++g.bonus_counts[kBonusPaintShop];
    f.paint_shop_visits += 1;
    if (f.paint_shop_visits == 5) {
        f.paint_shop_visits = 0;
        set_lamps(g, 7, 10, kUnlit);
        f.lock_lit = 1;
        set_lamp(g, 16, kBlinking);
        spell_next_letter(g);
        b.element_cooldown = 10;
        return;
    }
    show_message(g, {"PAINT SHOP", 2560, 5, kLarge, 0x02});
    set_lamp(g, 6 + f.paint_shop_visits, kLit);
    engine::add_to_score(g, times_level(g, 100000));
    b.element_cooldown = 15;
    engine::start_sweep(g, engine::kRisingSweep, 10000, 0x07, 0x10);
}

void superball_lane_handler(Game& g, uint8_t colour) {
    Ball b(g);
    PlayerFields f = fields(g);
    // With the window open, the lane scores at once and sends the ball away with velocity (-200,
    // 400). Otherwise it works as a hole that counts the bonus on the first contact and scores 80K
    // in all at the award.
    if (f.superball_window != 0) {
        ++g.bonus_counts[kBonusSuperball];
        f.superball_window = 0;
        set_lamps(g, 48, 49, kUnlit);
        show_message(g, {"SUPERBALL", 2240, 10, kLarge, 0x71});
        engine::add_to_score(g, times_level(g, 1000000));
        shared::place_ball(g, b.x, b.y, -200, 400);
        b.element_cooldown = 20;
        request_sound(g, 0);
        return;
    }
    auto first = [](Game& gg) { ++gg.bonus_counts[kBonusSuperball]; };
    auto award = [](Game& gg) {
        show_message(gg, {"LEFT RAMP TO LIGHT SUPERBALL", 2240, 1, kMedium, 0x12});
        engine::add_to_score(gg, 50000);
        engine::start_sweep(gg, engine::kRisingSweep, 10000, 0x10, 0);
        engine::add_to_score(gg, 30000);
    };
    auto out = [](Game& gg) { eject(gg, 265, 143, -50, 100, 25, 0); };
    hole(g, colour, kSuperballTimer, kHole, first, award, out);
}

void outlanes_handler(Game& g, uint8_t) { shared::outlanes(g, 0x0C); }

void multiplier_lanes_handler(Game& g, uint8_t) {
    static constexpr shared::MultiplierLanesForm kLanes = {kSharedFields, {126, 152, 177}, 8, 0x07, 1, 55};
    shared::multiplier_lanes(g, kLanes);
}

// Built once, indexed by colour - AAh. Every entry starts as no_element_handler, so a colour with
// no at() call does nothing.
const engine::TriggerJumpTable TriggerJumpTable = [] {
    engine::TriggerJumpTable t{};
    t.fill(engine::no_element_handler);
    auto at = [&](int colour, Handler h) { t[size_t(colour - 0xAA)] = h; };
    at(0xB5, shared::counted<path_end_handler>);
    at(0xB6, shared::counted<path_end_handler>);
    for (int c = 0xB7; c <= 0xBA; ++c) at(c, shared::counted<game_lanes_handler>);
    for (int c = 0xBB; c <= 0xBE; ++c) at(c, shared::counted<toy_chest_targets_handler>);
    at(0xBF, shared::counted<passage_hole_handler>);
    at(0xC0, shared::counted<clown_targets_handler>);
    at(0xC1, shared::counted<multiplier_lanes_handler>);
    at(0xC2, shared::counted<millions_ramp_handler>);
    at(0xC3, shared::counted<paint_shop_ramp_handler>);
    at(0xC4, shared::counted<lock_hole_handler>);
    at(0xC5, shared::counted<superball_lane_handler>);
    at(0xC6, shared::counted<award_level_hole_handler>);
    at(0xC7, shared::counted<junk_heap_hole_handler>);
    at(0xC8, shared::counted<engine::deflector_handler>);
    at(0xC9, shared::counted<engine::enter_ramp_handler>);
    at(0xCA, shared::counted<engine::leave_ramp_handler>);
    at(0xCB, shared::counted<engine::leave_ramp_handler>);
    at(0xCC, shared::counted<outlanes_handler>);
    for (int c = 0xCD; c <= 0xCF; ++c) at(c, shared::counted<cooldown_only_handler>);
    return t;
}();

// ---------------------------------------------------------------- blocks inside the engine

void PlombarRules::frame_rules(Game& g) {
    PlombarRules& r = *this;
    PlayerFields f = fields(g);
    // (a) the gates close once no ball is in the upper part of the table
    if (r.chest_gate_reset_request) {
        bool upper = false;
        // A ball counts as being in the upper part of the table when its slot is active and its y
        // is 180 or less; three slots are checked.
        for (int i = 0; i < 3; ++i) upper = upper || (g.BallSlot.active[i] && g.BallSlot.y[i] <= 180);
        if (!upper) {
            r.chest_gate_reset_request = 0;
            for (size_t i = 0; i < 4; ++i) f.chest_gate_states[i] = 0;
            update_chest_gates(g);
        }
    }
    // (b) a gate opens two frames after its target was hit
    for (size_t i = 0; i < 4; ++i) {
        if (f.chest_gate_states[i] <= 1) continue;
        f.chest_gate_states[i] -= 1;
        if (f.chest_gate_states[i] == 1) update_chest_gates(g);
    }
    // (c) the ball save
    if (g.ball_save_timer) --g.ball_save_timer;
    // (d) a new bumper value is shown
    shared::show_new_bumper_value(g, kSharedFields);
    // (e) the superball window
    if (f.superball_window != 0) {
        f.superball_window -= 1;
        if (f.superball_window == 0) set_lamps(g, 48, 49, kUnlit);
    }
    // (f) the toy express windows
    for (uint16_t& w : r.path_windows)
        if (w) --w;
    // (g) the skateboard millions window
    if (f.skateboard_millions_window != 0) {
        f.skateboard_millions_window -= 1;
        if (f.skateboard_millions_window == 0) set_lamp(g, 2, kUnlit);
    }
    // Lamps 62 and 63 follow the junk heap timer, shared by the passage hole and the junk heap
    // hole; lamp 15 follows the display toy timer.
    shared::hole_lamps_follow_their_timers(g, {{&r.kickout_timer[kJunkHeapTimer], 62},
                                               {&r.kickout_timer[kJunkHeapTimer], 63},
                                               {&r.kickout_timer[kDisplayToyTimer], 15}});
    tables::shared::keep_shooter_lane_ball_launchable(g, 3);
}

void PlombarRules::launch_rules(Game& g) {
    PlombarRules& r = *this;
    // 240 frames, counted down in step (c) of frame_rules.
    g.ball_save_timer = 240;
    // Repaints the gates from the current player's states, so the map matches the player whose
    // ball is being launched.
    update_chest_gates(g);
    // The level returns to 1, lamp 23 blinks, and raise_assembly_line_level lights from lamp 23
    // upwards.
    fields(g).assembly_line_level = 1;
    set_lamp(g, 23, kBlinking);
    set_lamps(g, 24, 26, kUnlit);
    r.ramps_made = 0;
    r.ramps_level_raised = 0;
}

void PlombarRules::bonus_cut_short(Game& g) {
    engine::cut_bonus_tally_short(g, {{off::bonus_multiplier}}, {{57, 57, kBlinking}, {58, 60, kUnlit}});
}

void PlombarRules::drain_rules(Game& g, int, bool multiball_ended) {
    if (multiball_ended) shared::end_multiball(g, kSharedFields);
}

void PlombarRules::lane_change(Game& g) {
    PlayerFields f = fields(g);
    // The latch is copied out to a plain byte for new_flipper_press and written back afterwards.
    // The lanes rotate only on a new press, not while the key is held.
    uint8_t latch = f.lane_change_latch;
    const bool pressed = shared::new_flipper_press(g, latch);
    f.lane_change_latch = latch;
    if (pressed) shared::rotate_lanes_left(g, f.multiplier_lane_flags, 3);
}

// The bumper hook: the engine's reference routine with this table's bumper value.
void PlombarRules::bumper_contact(Game& g, int slot, uint8_t colour) {
    // Each player's bumper value starts at 10000.
    engine::bumper_contact(g, slot, colour, fields(g).bumper_value);
}

void PlombarRules::release_balls_rules(Game& g) { shared::lock_released(g, kSharedFields); }

void PlombarRules::ball_end_rules(Game& g, BallEnd at) {
    // Only the multiball-clear point acts; every other end-of-ball point does nothing here.
    if (at == BallEnd::MultiballClear) {
        shared::end_multiball(g, kSharedFields);
    }
}

// Clears the multiplier lamps 57-60, which bonus_cut_short leaves with lamp 57 blinking.
void PlombarRules::bonus_tally_end(Game& g) { set_lamps(g, 57, 60, kUnlit); }

}  // namespace tables::plombar
