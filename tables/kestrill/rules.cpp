/*
 * Holds KESTRILL's table rules. The rule state lives in the current player's block, read through
 * PlayerFields; path_windows and the four hole timers sit in KestrillRules and are shared by the
 * players. Trigger colours reach the element handlers through TriggerJumpTable, and each handler
 * is wrapped to count its contacts. The handlers score points, set lamps, show messages and open
 * the countdown windows. frame_rules counts those windows down and puts their lamps out when a
 * window empties. The engine's other hooks cover the launch, the drain, the lanes, the bumpers and
 * the end of multiball.
 */
#include "tables/kestrill/rules.h"

#include <algorithm>

#include "engine/end_of_ball.h"
#include "engine/physics.h"
#include "engine/sound.h"
#include "engine/variables.h"
#include "tables/shared/lanes.h"

namespace tables::kestrill {

using engine::Game;
using shared::show_message;

KestrillRules& rules_of(Game& g) { return static_cast<KestrillRules&>(*g.rules); }
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

// ---------------------------------------------------------------- state and variables

void KestrillRules::init_player_state(Game& g) {
    // Lamp list layout: the order counter at index 0, lamps 1 to kLampCount, then the FFh end
    // byte.
    uint8_t* lamps = g.PlayerState.lamp_list();
    lamps[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) lamps[n] = kUnlit;
    // Lamp 7 is the zebra ramp's level-1 lamp, because level n uses lamp 6 + n; it starts blinking
    // to match zebra_level = 1 below.
    lamps[7] = kBlinking;
    lamps[18] = kBlinking;  // never changed: it blinks all game
    lamps[kLampCount + 1] = 0xFF;

    PlayerFields f = fields(g);
    for (size_t i = 0; i < 4; ++i) f.multiplier_lane_flags[i] = 2;
    f.bonus_multiplier = 1;
    f.bumper_value = 10000;
    f.jackpot_value = 30000000;
    f.bumper_value_shown = 10000;
    f.zebra_level = 1;

    g.attract_lamps.assign(AttractLamps.begin(), AttractLamps.end());
}

void KestrillRules::register_variables(Game& g, engine::VarRegistry& v) {
    shared::FieldRegistrar r(v, g.PlayerState.bytes.data());
    // The widths are field sizes in bytes (1, 2 or 4); the byte arrays (four lane flags, three cat
    // flags) go through r.run instead.
    auto field = [&](std::string_view name, size_t at, uint8_t width) { r.field(name, at, width); };
    field("lock_lit", off::lock_lit, 1);
    field("multiball_ready", off::multiball_ready, 1);
    r.run("multiplier_lane_flags", off::multiplier_lane_flags, 4);
    field("bonus_multiplier", off::bonus_multiplier, 2);
    r.run("cat_flags", off::cat_flags, 3);
    field("bumper_value", off::bumper_value, 4);
    field("day_millions_count", off::day_millions_count, 1);
    field("jackpot_value", off::jackpot_value, 4);
    field("bumper_value_shown", off::bumper_value_shown, 2);
    field("lane_change_latch", off::lane_change_latch, 1);
    field("locks_made", off::locks_made, 1);
    field("base_camp_open", off::base_camp_open, 2);
    field("water_hole_window", off::water_hole_window, 2);
    field("snake_pit_millions_window", off::snake_pit_millions_window, 2);
    field("jackpot_lit", off::jackpot_lit, 2);
    field("zebra_level", off::zebra_level, 2);
    field("lions_den_extra_ball_lit", off::lions_den_extra_ball_lit, 2);

    v.add_array("path_windows", path_windows);
    // Registers the four hole timers as variables too.
    shared::add_hole_timers(v, g, kickout_timer);
}

// ---------------------------------------------------------------- the element handlers

namespace {

// The holes: hold 90, award at 85; the lion's den leaves the ball on its level.
constexpr engine::HoleTiming kHole{};
constexpr engine::HoleTiming kHoleOnItsLevel{90, 85, false};

// Returns a first-visit action for a hole that lights lamp n; the lion's den uses it with lamp 15.
auto lamp_on(int n) {
    return [n](Game& g) { set_lamp(g, n, kLit); };
}

// Launches the ball from the hole with e's position, velocity and cooldown, then puts the hole
// lamp out, so the lamp stays lit only while a ball is held.
void eject(Game& g, const shared::Eject& e, int hole_lamp) {
    engine::eject_ball(g, e.x, e.y, e.vx, e.vy, e.cooldown);
    set_lamp(g, hole_lamp, kUnlit);
}

// The zebra ramp's award goes back to its first row.
void zebra_level_to_one(Game& g) {
    // The zebra lamps are 7 to 13 for levels 1 to 7, so all of the higher ones go out.
    fields(g).zebra_level = 1;
    set_lamp(g, 7, kBlinking);
    set_lamps(g, 8, 13, kUnlit);
}

// Used for colours that have no rule: the handler only sets the element cooldown to Cooldown.
template <uint8_t Cooldown>
void cooldown_only(Game& g, uint8_t) {
    g.element_cooldown = Cooldown;
}

}  // namespace

void path_end_handler(Game& g, uint8_t colour) {
    static constexpr shared::PathForm kMountainPath = {
        0xBA, {"MOUNTAIN PATH-2M", 2240, 1, kLarge, 0x40}, kBonusMountainPaths};
    // Both path-end colours (BAh, BBh) use this one form; path_windows is table state, counted
    // down in frame_rules.
    shared::path_end(g, colour, rules_of(g).path_windows, kMountainPath);
}

void base_camp_target_handler(Game& g, uint8_t) {
    engine::add_to_score(g, 100000);
    shared::request_sound(g, 0x13);
    // passage_hole_handler's form finds this flag by its offset, and lamp 47 is the base camp lamp
    // named in that form.
    fields(g).base_camp_open = 1;
    set_lamp(g, 47, kBlinking);
    show_message(g, {"GO FOR THE BASE CAMP", 2240, 5, kMedium, 0x84});
    g.element_cooldown = 15;
}

void passage_hole_handler(Game& g, uint8_t colour) {
    static constexpr shared::PassageHoleForm kBaseCamp = {
        62,
        off::base_camp_open,
        47,
        {12, 157, -150, 250, 25},
        {26, 168, 100, 130, 25},
        1,
        [](Game& gg) {
            // Day millions, then the lock is lit.
            PlayerFields f = fields(gg);
            // The day millions count stops at 9 and lights lamps 50 to 58. For example, a third
            // visit makes the count 3, lights lamp 52 and pays 3,000,000. Once the count is 9,
            // each later visit pays 9,000,000 and no new lamp lights.
            if (f.day_millions_count < 9) {
                f.day_millions_count += 1;
                set_lamp(gg, 49 + f.day_millions_count, kLit);
            }
            engine::add_to_score(gg, uint32_t(f.day_millions_count) * 1000000u);
            f.lock_lit = 1;
            set_lamp(gg, 16, kBlinking);
        },
        "HEADING TO BASE CAMP",
        "BASE CAMP NOT SETUP",
        0x9A};
    shared::passage_hole(g, colour, rules_of(g).kickout_timer[kBaseCampTimer], kBaseCamp);
}

void cat_targets_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    const int16_t y = g.CurrentBall.y;
    // The ball's y picks the target: y 230 gives target 1 (225 <= y < 238), whose lamp is 42.
    const size_t target = y < 225 ? 0 : y < 238 ? 1 : 2;
    // A target that is already down only sets the cooldown: the ball is not slowed, there is no
    // sound and no lamp changes.
    if (f.cat_flags[target] != 0) {
        g.element_cooldown = 15;
        return;
    }
    g.ball_override = 1;
    // Halves vy with an arithmetic shift, so -7 becomes -4; ball_override is set together with
    // this change.
    g.CurrentBall.vy = int16_t(g.CurrentBall.vy >> 1);
    f.cat_flags[target] = 1;
    shared::sound_at_once(g, 0x0A, 12000);
    set_lamp(g, 41 + int(target), kLit);
    g.element_cooldown = 10;
    // The zebra level rises only once all three cat targets are down; the three flags then reset.
    for (size_t i = 0; i < 3; ++i)
        if (f.cat_flags[i] == 0) return;
    for (size_t i = 0; i < 3; ++i) f.cat_flags[i] = 0;
    set_lamps(g, 41, 43, kUnlit);
    // The level climbs by one and wraps from 7 back to 1. For example, at level 3 lamp 9 goes out
    // and lamp 10 starts blinking at level 4.
    if (f.zebra_level >= 7) {
        zebra_level_to_one(g);
    } else {
        if (f.zebra_level >= 1) set_lamp(g, 6 + f.zebra_level, kUnlit);
        f.zebra_level += 1;
        set_lamp(g, 6 + f.zebra_level, kBlinking);
    }
    show_message(g, {"SHOOT THE ZEBRA RAMP", 2240, 5, kMedium, 0x20});
}

void zebra_ramp_handler(Game& g, uint8_t) {
    // Only a ball on the upper level (level 1) scores here; any other ball only gets a one-frame
    // cooldown.
    if (g.CurrentBall.level != 1) {
        g.element_cooldown = 1;
        return;
    }
    ++g.bonus_counts[kBonusZebraRamps];
    // The clamp keeps the index in range, so a level of 0 pays the level-1 award; level 4 pays the
    // fourth row, 10,000,000.
    const uint16_t level = std::clamp<uint16_t>(fields(g).zebra_level, 1, 7);
    const ZebraRampAward& a = shared::entry_of(ZebraRampAwards, int64_t(level) - 1);
    show_message(g, {a.text, 2560, 5, kLarge, 0x79});
    engine::add_to_score(g, a.value);
    // Collecting the award returns the level to 1.
    zebra_level_to_one(g);
    g.element_cooldown = 15;
    engine::start_sweep(g, engine::kRisingSweep, 10000, 0x07, 0x10);
}

void millions_ramp_handler(Game& g, uint8_t) {
    static constexpr shared::MillionsRampForm kSnakePit = {
        kSharedFields,
        off::snake_pit_millions_window,
        2,
        kBonusSnakePits,
        [](Game& gg) {
            // The water hole window opens for 1200 frames, and lamp 48 blinks until frame_rules
            // counts it to zero or a lit visit closes it.
            fields(gg).water_hole_window = 1200;
            set_lamp(gg, 48, kBlinking);
        },
        nullptr,
        "SNAKE PIT",
        "SNAKE PIT MILLIONS",
        0xA0};
    shared::millions_ramp(g, kSnakePit);
}

void water_hole_handler(Game& g, uint8_t colour) {
    auto first = [](Game& gg) {
        ++gg.bonus_counts[kBonusWaterHoles];
        set_lamp(gg, 63, kLit);
    };
    auto award = [](Game& gg) {
        PlayerFields f = fields(gg);
        // A lit visit pays 1,000,000 and closes the window. An unlit one pays 50,000 and then
        // 30,000 around the sweep.
        if (f.water_hole_window != 0) {
            ++gg.bonus_counts[kBonusWaterHoles];  // a lit visit counts twice
            f.water_hole_window = 0;
            set_lamp(gg, 48, kUnlit);
            show_message(gg, {"WATER HOLE 1M", 2240, 10, kLarge, 0x7B});
            engine::add_to_score(gg, 1000000);
            shared::request_sound(gg, 9);
        } else {
            show_message(gg, {"LEFT RAMP LIGHTS WATER HOLE", 2240, 1, kMedium, 0x8D});
            engine::add_to_score(gg, 50000);
            engine::start_sweep(gg, engine::kRisingSweep, 10000, 0x10, 0);
            engine::add_to_score(gg, 30000);
        }
    };
    auto out = [](Game& gg) { eject(gg, {250, 199, -60, 70, 25}, 63); };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kWaterHoleTimer], kHole, first, award, out);
}

void lions_den_handler(Game& g, uint8_t colour) {
    auto award = [](Game& gg) {
        PlayerFields f = fields(gg);
        // Pays the bonus multiplier in millions, so a multiplier of 3 pays 3,000,000.
        engine::add_to_score(gg, uint32_t(f.bonus_multiplier) * 1000000u);
        shared::request_sound(gg, 0x0A);
        const bool lit = f.lions_den_extra_ball_lit == 1;
        // The lit flag is cleared even when an extra ball is already held; that visit only shows
        // LION`S MILLIONS.
        if (lit) f.lions_den_extra_ball_lit = 0;
        if (lit && gg.extra_ball != 1) {
            show_message(gg, {"EXTRA BALL", 2240, 7, kMedium, 0x78});
            shared::request_sound(gg, 0x0D);
            gg.extra_ball = 1;
            // Lamp 61 is the table's shoot-again lamp.
            set_lamp(gg, 61, kLit);
        } else {
            show_message(gg, {"LION`S MILLIONS", 1920, 5, kLarge, 0x78});
        }
    };
    auto out = [](Game& gg) { eject(gg, {106, 127, 0, 100, 15}, 15); };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kLionsDenTimer], kHoleOnItsLevel, lamp_on(15), award,
                         out);
}

void lock_hole_handler(Game& g, uint8_t colour) {
    static constexpr shared::LockHoleForm kLock = {kSharedFields, 19, {151, 82, 40, 70, 15}, nullptr};
    shared::lock_hole(g, colour, rules_of(g).kickout_timer[kLockTimer], kLock);
}

void outlanes_handler(Game& g, uint8_t) { shared::outlanes(g, 0x13); }

void multiplier_lanes_handler(Game& g, uint8_t) {
    // A new lane sounds 2; a completion's falling sweep starts one frame early; no lamps
    // show the multiplier.
    static constexpr shared::MultiplierLanesForm kLanes = {kSharedFields, {121, 144, 171}, 2, 0x02, 2, 0};
    shared::multiplier_lanes(g, kLanes);
}

const engine::TriggerJumpTable TriggerJumpTable = [] {
    using shared::counted;
    engine::TriggerJumpTable t{};
    t.fill(engine::no_element_handler);
    // The table is indexed by colour - kFirstJumpColour; any colour not set below keeps
    // no_element_handler.
    auto at = [&](int colour, engine::ElementHandler h) { t[size_t(colour - engine::kFirstJumpColour)] = h; };
    for (int c : {0xB7, 0xB8, 0xB9, 0xBD, 0xBE}) at(c, counted<cooldown_only<15>>);
    at(0xBA, counted<path_end_handler>);
    at(0xBB, counted<path_end_handler>);
    at(0xBC, counted<water_hole_handler>);
    at(0xBF, counted<passage_hole_handler>);
    at(0xC0, counted<cat_targets_handler>);
    at(0xC1, counted<multiplier_lanes_handler>);
    at(0xC2, counted<millions_ramp_handler>);
    at(0xC3, counted<zebra_ramp_handler>);
    at(0xC4, counted<lock_hole_handler>);
    at(0xC5, counted<base_camp_target_handler>);
    at(0xC6, counted<lions_den_handler>);
    at(0xC8, counted<engine::deflector_handler>);
    at(0xC9, counted<engine::enter_ramp_handler>);
    at(0xCA, counted<engine::leave_ramp_handler>);
    at(0xCB, counted<engine::leave_ramp_handler>);
    at(0xCC, counted<outlanes_handler>);
    for (int c = 0xCD; c <= 0xCF; ++c) at(c, counted<cooldown_only<5>>);
    return t;
}();

// ---------------------------------------------------------------- blocks inside the engine

void KestrillRules::frame_rules(Game& g) {
    PlayerFields f = fields(g);
    // (a) the ball save
    if (g.ball_save_timer) --g.ball_save_timer;
    // (b) a new bumper value is shown
    shared::show_new_bumper_value(g, kSharedFields);
    // (c) the water hole window
    if (f.water_hole_window != 0) {
        f.water_hole_window -= 1;
        if (f.water_hole_window == 0) set_lamp(g, 48, kUnlit);
    }
    // (d) the mountain path windows
    for (uint16_t& w : path_windows)
        if (w) --w;
    // (e) the snake pit millions window
    if (f.snake_pit_millions_window != 0) {
        f.snake_pit_millions_window -= 1;
        if (f.snake_pit_millions_window == 0) set_lamp(g, 2, kUnlit);
    }
    // Pairs each hole timer with its lamp (base camp 62, lion's den 15, lock 19, water hole 63)
    // for the shared lamp-follows-timer check.
    shared::hole_lamps_follow_their_timers(g, {{&kickout_timer[kBaseCampTimer], 62},
                                               {&kickout_timer[kLionsDenTimer], 15},
                                               {&kickout_timer[kLockTimer], 19},
                                               {&kickout_timer[kWaterHoleTimer], 63}});
}

void relaunch_balls(Game& g) {
    engine::BallSlotBlock& b = g.BallSlot;
    // Nothing happens while slot 0 holds the only ball in play. Otherwise every active ball at x
    // >= 280 and y >= 332 is sent up with vy -600, and the lion's den extra ball is lit.
    if (b.active[0] && g.extra_balls_in_play == 0) return;
    for (int s = 0; s < 4; ++s) {
        if (!b.active[s] || b.x[s] < 280 || b.y[s] < 332) continue;
        b.vy[s] = -600;
        fields(g).lions_den_extra_ball_lit = 1;
        show_message(g, {"LION`S DEN FOR XTRA BALL", 1600, 1, kMedium});
    }
}

void KestrillRules::after_sound_rules(Game& g) { relaunch_balls(g); }

void KestrillRules::launch_rules(Game& g) { g.ball_save_timer = 180; }

// A tally cut short by the launch costs the multiplier of the player whose tally it was; no
// lamps show it.
void KestrillRules::bonus_cut_short(Game& g) { engine::cut_bonus_tally_short(g, {{off::bonus_multiplier}}); }

void KestrillRules::drain_rules(Game& g, int, bool multiball_ended) {
    if (multiball_ended) shared::end_multiball(g, kSharedFields);
}

void KestrillRules::lane_change(Game& g) {
    PlayerFields f = fields(g);
    uint8_t latch = f.lane_change_latch;
    // The latch is stored in the player block between calls so that only a new flipper press
    // counts; each new press rotates the lane flags left.
    const bool pressed = shared::new_flipper_press(g, latch);
    f.lane_change_latch = latch;
    if (pressed) shared::rotate_lanes_left(g, f.multiplier_lane_flags, 3);
}

// The bumper hook: the engine's routine; a pop bumper also lights the snake pit millions.
void KestrillRules::bumper_contact(Game& g, int slot, uint8_t colour) {
    PlayerFields f = fields(g);
    // Only a pop bumper opens the 480-frame snake pit millions window and sets lamp 2 blinking;
    // frame_rules puts lamp 2 out when the window empties.
    if (engine::bumper_contact(g, slot, colour, f.bumper_value) == engine::BumperHit::PopBumper) {
        f.snake_pit_millions_window = 480;
        set_lamp(g, 2, kBlinking);
    }
}

// Hands the release of locked balls to the shared lock routine, which works on the player fields
// named in kSharedFields.
void KestrillRules::release_balls_rules(Game& g) { shared::lock_released(g, kSharedFields); }

void KestrillRules::ball_end_rules(Game& g, BallEnd at) {
    // Only the multiball-clear end does anything here; the drain hook handles the end of multiball
    // the same way.
    if (at == BallEnd::MultiballClear) shared::end_multiball(g, kSharedFields);
}

}  // namespace tables::kestrill
