/*
 * Carries out VORLAN's rules over two kinds of state: the per-player fields, reached in place
 * through fields(g), and the timed windows and hole timers, which are members of VorlanRules and
 * shared by all players. The trigger colours C1h-CFh reach the element handlers through
 * TriggerJumpTable. The three holes hand a lamp lambda, an award lambda and an eject lambda to
 * engine::kickout_hole. A comet ramp opens planet_advance_window or ten_million_window, and a
 * hyperspace shot opens flyby_million_window. The station flyby and hyperspace handlers act on
 * these windows, frame_rules counts them down once per frame, and launch_rules clears them for
 * each new ball.
 */
#include "tables/vorlan/rules.h"

#include "engine/end_of_ball.h"
#include "engine/physics.h"
#include "engine/sound.h"
#include "engine/variables.h"
#include "tables/shared/lanes.h"

namespace tables::vorlan {

using engine::Game;
using shared::request_sound;
using shared::show_message;
using shared::show_message_and_append;
using shared::sound_at_once;

// The static_cast is unchecked, so this is only valid while g.rules really holds a VorlanRules.
VorlanRules& rules_of(Game& g) { return static_cast<VorlanRules&>(*g.rules); }
// A new view is built over g.PlayerState on each call, so writes through it go to whichever player
// block is current at that moment.
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

// ---------------------------------------------------------------- state and variables

void VorlanRules::init_player_state(Game& g) {
    // Byte 0 is the order counter and byte kLampCount+1 is the FFh end byte. Lamps 16, 22, 41 and
    // 51 start blinking, which marks asteroid mode, the first planet's next lamp, the x2
    // multiplier lamp and lower lock level 0. Lamp 54 also starts blinking.
    uint8_t* lamps = g.PlayerState.lamp_list();
    lamps[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) lamps[n] = kUnlit;
    for (int n : {16, 22, 41, 51, 54}) lamps[n] = kBlinking;
    for (int n = 58; n <= 60; ++n) lamps[n] = 0;  // never drawn
    lamps[kLampCount + 1] = 0xFF;

    PlayerFields f = fields(g);
    // Each of the four lane flags starts at 2. The bonus multiplier starts at 1, and its next step
    // is shown by lamp 41.
    for (size_t i = 0; i < 4; ++i) f.multiplier_lane_flags[i] = 2;
    f.bonus_multiplier = 1;
    f.jackpot_value = 30000000;

    // The intro's lamp list is copied into the game, so the intro does not change the constant
    // table.
    g.attract_lamps.assign(AttractLamps.begin(), AttractLamps.end());
}

// Each player field is registered by name with its byte offset and its width of 1, 2 or 4 bytes.
// Runs are used for the arrays. The registrar is bound to the current player block's bytes.
void VorlanRules::register_variables(Game& g, engine::VarRegistry& v) {
    shared::FieldRegistrar r(v, g.PlayerState.bytes.data());
    r.field("lock_lit", off::lock_lit, 1);
    r.run("bullseye_flags", off::bullseye_flags, 3);
    r.run("multiplier_lane_flags", off::multiplier_lane_flags, 4);
    r.field("bonus_multiplier", off::bonus_multiplier, 2);
    r.field("planet_index", off::planet_index, 2);
    r.field("outlane_extra_ball_lit", off::outlane_extra_ball_lit, 1);
    r.field("jackpot_value", off::jackpot_value, 4);
    r.field("abyss_accessible", off::abyss_accessible, 1);
    r.field("lane_change_latch", off::lane_change_latch, 1);
    r.field("locks_made", off::locks_made, 1);
    r.field("abyss_letters", off::abyss_letters, 2);
    r.field("flyby_million_permanent", off::flyby_million_permanent, 2);
    r.field("comet_mode", off::comet_mode, 1);
    r.field("jackpot_lit", off::jackpot_lit, 2);
    r.field("hyperspace_jackpot_lit", off::hyperspace_jackpot_lit, 2);
    r.field("super_jackpot_lit", off::super_jackpot_lit, 2);
    r.field("multiplier_advance_lit", off::multiplier_advance_lit, 2);
    r.field("asteroid_letters", off::asteroid_letters, 2);
    r.field("lower_lock_level", off::lower_lock_level, 2);
    r.field("multiball_ready", off::multiball_ready, 2);
    r.field("hyperspace_bonus_lit", off::hyperspace_bonus_lit, 2);

    // These live in VorlanRules, not in the player block, so they are not swapped between players.
    v.add("ten_million_window", ten_million_window);
    v.add("planet_advance_window", planet_advance_window);
    v.add("flyby_million_window", flyby_million_window);
    v.add("hyperspace_bonus_counter", hyperspace_bonus_counter);
    shared::add_hole_timers(v, g, kickout_timer);
}

// ---------------------------------------------------------------- the rail gate

const std::array<shared::MapPoint, 22> RailGateCells = {{
    {2, 274},  {3, 275},  {4, 276},  {5, 277},  {6, 278},  {7, 279},  {8, 280},  {9, 281},
    {10, 282}, {11, 283}, {12, 284}, {13, 284}, {14, 285}, {15, 286}, {16, 287}, {17, 288},
    {18, 289}, {19, 290}, {20, 291}, {21, 292}, {22, 293}, {23, 294},
}};

// Paints each of the 22 gate cells and the cell one row below it, so the map's gate is two rows
// thick. The colour is kRailGateOpen only when abyss_accessible is exactly 1. This runs after the
// lock hole toggles the flag and at every launch, because the flag belongs to each player while
// the map does not.
void rail_gate_update(Game& g) {
    const uint8_t colour = fields(g).abyss_accessible == 1 ? kRailGateOpen : kRailGateClosed;
    for (const shared::MapPoint& p : RailGateCells) {
        engine::set_map_colour(g, p.x, p.y, colour);
        engine::set_map_colour(g, p.x, p.y + 1, colour);
    }
}

// ---------------------------------------------------------------- the element handlers

namespace {

// The holes: hold 90, award at 85; the lower lock leaves the ball on its level.
constexpr engine::HoleTiming kHole{};
constexpr engine::HoleTiming kHoleOnItsLevel{90, 85, false};

// The lamp number is captured by value, so the lambda stays usable after this helper returns.
auto lamp_on(int n) {
    return [n](Game& g) { set_lamp(g, n, kLit); };
}

// Everything is captured by value. For example, the abyss hole passes (23, 294, 150, -100, 25,
// 57): the ball leaves from (23, 294) with velocity (150, -100) and a cooldown of 25, and then
// lamp 57 goes dark.
auto eject(int16_t x, int16_t y, int16_t vx, int16_t vy, uint8_t cooldown, int hole_lamp) {
    return [=](Game& g) {
        engine::eject_ball(g, x, y, vx, vy, cooldown);
        set_lamp(g, hole_lamp, kUnlit);
    };
}

// The ramp handlers only act on a ball at level 1. On any other level they set a one-frame element
// cooldown and do nothing else.
bool on_ramp_level(Game& g) {
    if (g.CurrentBall.level == 1) return true;
    g.element_cooldown = 1;
    return false;
}

// Both jackpots are paid the same and cleared together.
void jackpot(Game& g) {
    // The shared award takes care of the common jackpot fields. The hyperspace jackpot flag and
    // lamp 2 are cleared here, so one jackpot shot ends both.
    shared::jackpot_award(g, kSharedFields);
    fields(g).hyperspace_jackpot_lit = 0;
    set_lamp(g, 2, kUnlit);
}

// The eighth asteroid letter: the award of the current planet, with its text.
void planet_award(Game& g, uint16_t planet) {
    // planet_index 0-4 chooses both the award and its text, and the default case handles index 4.
    // For example, planet 1 (VENUS) sets outlane_extra_ball_lit to 3, which lights both outlane
    // bits, and makes lamps 47-48 blink.
    PlayerFields f = fields(g);
    const PlanetAward& a = shared::entry_of(PlanetAwards, planet);
    switch (planet) {
        case 0:
            f.flyby_million_permanent = 1;
            set_lamp(g, 33, kLit);
            break;
        case 1:
            f.outlane_extra_ball_lit = 3;
            set_lamps(g, 47, 48, kBlinking);
            break;
        case 2:
            // The multiball first: its own "BALLS RELEASED" never ends by itself, so the
            // planet's text replaces it.
            engine::release_balls(g);
            break;
        case 3:
            f.jackpot_lit = 1;
            f.hyperspace_jackpot_lit = 1;
            set_lamps(g, 1, 2, kBlinking);
            break;
        default:
            f.super_jackpot_lit = 1;
            set_lamp(g, 15, kBlinking);
            break;
    }
    // The message is shown after the switch for every planet. The name appears at offset 640, and
    // the award text is appended at the entry's own place.
    show_message_and_append(g, {a.name, 640, 9, kMedium}, a.text, a.at);
}

// Clearing all three flags and lamps 19-21 lets the bullseye set be completed again, which is
// needed to relight the lock.
void clear_bullseyes(Game& g) {
    PlayerFields f = fields(g);
    for (size_t i = 0; i < 3; ++i) f.bullseye_flags[i] = 0;
    set_lamps(g, 19, 21, kUnlit);
}

// Below level 3, the lamp for the new level blinks and the lamp for the previous level becomes
// lit. For example, level 1 blinks 50 and lights 51, and level 2 blinks 49 and lights 50. At level
// 3, lamps 49-51 are lit and lamp 52 blinks.
void set_lower_lock_lamps(Game& g, uint16_t level) {
    if (level >= 3) {
        set_lamps(g, 49, 51, kLit);
        set_lamp(g, 52, kBlinking);
        return;
    }
    set_lamp(g, 51 - level, kBlinking);
    set_lamp(g, 52 - level, kLit);
}

}  // namespace

void abyss_hole_handler(Game& g, uint8_t colour) {
    // Each award adds one letter and makes lamp 35+letters blink, so letters 1-5 use lamps 36-40.
    // Letters 1-4 show their letter through entry_of(letters-1).
    auto award = [](Game& gg) {
        PlayerFields f = fields(gg);
        f.abyss_letters += 1;
        const uint16_t letters = f.abyss_letters;
        set_lamp(gg, 35 + letters, kBlinking);
        if (letters <= 4) {
            show_message_and_append(gg, {shared::entry_of(AbyssLetters, int64_t(letters) - 1), 640, 8, kLarge, 0x30}, "SPELL ABYSS TO ADVANCE",
                                    5479);
        } else {
            show_message_and_append(gg, {"INTO THE ABYSS", 640, 8, kLarge, 0x30}, "2 MILLION AND ADVANCE", 5479);
            f.abyss_letters = 0;
            set_lamps(gg, 36, 40, kUnlit);
            // Together with the 30,000 added below for every letter, the fifth letter pays exactly
            // 2,000,000, which matches its text.
            engine::add_to_score(gg, 1970000);
            const uint16_t level = f.lower_lock_level;
            // The lower lock rises by one level. It stays put at 3, and it also stays at 2 while
            // an extra ball is already pending, because level 3 would pay one.
            if (level < 3 && !(level == 2 && gg.extra_ball != 0)) {
                f.lower_lock_level = uint16_t(level + 1);
                set_lower_lock_lamps(gg, uint16_t(level + 1));
            }
        }
        engine::start_sweep(gg, engine::kRisingSweep, 10000, 0x0D, 0);
        engine::add_to_score(gg, 30000);
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kAbyssTimer], kHole, lamp_on(57), award,
                         eject(23, 294, 150, -100, 25, 57));
}

void award_level_hole_handler(Game& g, uint8_t colour) {
    // Levels 0-2 pay from LowerLockAwards; for example, level 1 pays 1,000,000 and shows "1
    // MILLION". Level 3 pays 1,000,000 plus the extra ball. Its "EXTRA BALL" message and sound
    // only play if none is pending, and the level then drops back to 2.
    auto award = [](Game& gg) {
        PlayerFields f = fields(gg);
        const uint16_t level = f.lower_lock_level;
        if (level < 3) {
            const LowerLockAward& a = shared::entry_of(LowerLockAwards, level);
            engine::add_to_score(gg, a.value);
            show_message(gg, {a.text, 1920, 7, kLarge});
            engine::start_sweep(gg, engine::kDoubleFallingSweep, 11000, 0x0E, 0x0F);
            return;
        }
        engine::add_to_score(gg, 1000000);
        if (gg.extra_ball == 0) {
            show_message(gg, {"EXTRA BALL", 2240, 7, kLarge, 0x01});
            request_sound(gg, 0x0D);
        }
        gg.extra_ball = 1;
        engine::start_sweep(gg, engine::kFallingSweep, 10000, 0x07, 0x0C);
        // After level 3 had lamps 49-51 lit and 52 blinking, turning lamp 52 off and making 49
        // blink gives the same lamps that set_lower_lock_lamps draws for level 2.
        f.lower_lock_level = 2;
        set_lamp(gg, 52, kUnlit);
        set_lamp(gg, 49, kBlinking);
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kLowerLockTimer], kHoleOnItsLevel, lamp_on(56), award,
                         eject(84, 236, 80, 200, 15, 56));
}

void lock_hole_handler(Game& g, uint8_t colour) {
    // The award captures this timer by reference, so resetting it after a lock empties the same
    // timer that kickout_hole runs.
    engine::KickoutTimer& timer = rules_of(g).kickout_timer[kLockHoleTimer];
    auto award = [&timer](Game& gg) {
        PlayerFields f = fields(gg);
        // The checks come in a fixed order: a lit lock with no extra balls in play, then the super
        // jackpot, then toggling the gate. Each visit takes only the first one that applies.
        if (f.lock_lit == 1 && gg.extra_balls_in_play == 0) {
            f.lock_lit = 0;
            set_lamp(gg, 18, kUnlit);
            // The first three lit visits each lock a ball, taking locks_made from 0 to 3 and
            // returning the ball to rest in the shooter lane at (284, 336). The next lit visit
            // finds 3 and readies the multiball instead.
            if (f.locks_made < 3) {
                // The ball is locked: back to the shooter lane at rest; the hole is empty, so
                // the next visit is a first contact.
                f.locks_made += 1;
                shared::place_ball(gg, 284, 336, 0, 0);
                timer.reset();
                show_message(gg, {"BALL LOCKED", 2560, 1, kLarge});
                gg.element_cooldown = 30;
                request_sound(gg, 0x0D);
                clear_bullseyes(gg);
                set_lamp(gg, 55, kUnlit);
                return;
            }
            set_lamp(gg, 31, kBlinking);
            show_message(gg, {"SHOOT MULTI-BALL", 2560, 1, kMedium});
            f.multiball_ready = 1;
            engine::start_sweep(gg, engine::kRisingSweep, 5000, 0x0D, 0);
            engine::add_to_score(gg, 50000);
            return;
        }
        if (f.super_jackpot_lit == 1) {
            f.super_jackpot_lit = 0;
            set_lamp(gg, 15, kUnlit);
            show_message(gg, {"SUPER JACKPOT! 50MIL", 640, 1, kLarge});
            engine::add_to_score(gg, 50000000);
            engine::start_sweep(gg, engine::kDoubleFallingSweep, 11000, 0x0D, 0x0A);
            return;
        }
        // Any value other than 1 counts as closed, so the toggle always leaves 0 or 1. The rail
        // gate map and lamps 53/54 are then redrawn to match.
        f.abyss_accessible = f.abyss_accessible == 1 ? 0 : 1;
        rail_gate_update(gg);
        if (f.abyss_accessible == 1) {
            show_message(gg, {"ABYSS IS NOW ACCESSIBLE", 2560, 2, kMedium});
            set_lamp(gg, 53, kLit);
            set_lamp(gg, 54, kUnlit);
        } else {
            show_message(gg, {"ABYSS IS NOT ACCESSIBLE", 2560, 2, kMedium});
            set_lamp(gg, 53, kUnlit);
            set_lamp(gg, 54, kLit);
        }
        engine::start_sweep(gg, engine::kDoubleFallingSweep, 11000, 0x0E, 0x0A);
    };
    engine::kickout_hole(g, colour, timer, kHole, lamp_on(55), award, eject(204, 95, -30, 100, 15, 55));
}

void bullseye_targets_handler(Game& g, uint8_t colour) {
    PlayerFields f = fields(g);
    // Colours CDh-CFh map to indices 0-2 and lamps 19-21. The lamp is lit and the sound plays even
    // on a repeated hit. A repeated hit on an already flagged target only sets the cooldown.
    const size_t n = size_t(colour - 0xCD);  // bullseye 1-3 as 0-2
    set_lamp(g, 19 + int(n), kLit);
    request_sound(g, 1);
    if (f.bullseye_flags[n] != 0) {
        g.element_cooldown = 5;
        return;
    }
    f.bullseye_flags[n] = 1;
    // Every first hit on a target flips comet mode, including the hit that completes the set. On
    // that hit the comet message is skipped and the lock message or 60,000 is awarded instead.
    f.comet_mode = f.comet_mode == 0 ? 1 : 0;
    set_lamp(g, 17, f.comet_mode == 1 ? kLit : kUnlit);
    set_lamp(g, 16, f.comet_mode == 1 ? kUnlit : kLit);
    g.element_cooldown = 5;
    if (f.bullseye_flags[0] && f.bullseye_flags[1] && f.bullseye_flags[2]) {
        sound_at_once(g, 0x08, 10000);
        if (f.lock_lit == 0) {
            f.lock_lit = 1;
            set_lamp(g, 18, kBlinking);
            show_message(g, {"SHOOT FOR BALL LOCK", 2240, 1, kLarge});
        }
        engine::add_to_score(g, 60000);
        return;
    }
    show_message(g, {f.comet_mode == 1 ? "COMET IS LIT" : "ASTEROID IS LIT", 2240, 1, kLarge});
    engine::add_to_score(g, 20000);
}

void comet_asteroid_ramp_handler(Game& g, uint8_t) {
    // The hit is counted for the bonus before the jackpot check, so a jackpot shot also counts as
    // an asteroid ramp.
    if (!on_ramp_level(g)) return;
    VorlanRules& r = rules_of(g);
    PlayerFields f = fields(g);
    ++g.bonus_counts[kBonusAsteroidRamps];
    if (f.jackpot_lit == 1) {
        jackpot(g);
        return;
    }
    // In comet mode, the first shot opens the 360-frame planet advance window. A shot while that
    // window is still open opens the 420-frame ten-million window instead and leaves the planet
    // window running.
    if (f.comet_mode == 1) {
        if (r.planet_advance_window == 0) {
            r.planet_advance_window = 360;
            set_lamp(g, 35, kBlinking);
            show_message_and_append(g, {"COMET", 640, 7, kLarge, 0x35}, "SHOOT PLANET ADVANCE", 5480);
            engine::start_sweep(g, engine::kDoubleFallingSweep, 11000, 0x0F, 0x0D);
            g.element_cooldown = 15;
        } else {
            r.ten_million_window = 420;
            set_lamp(g, 32, kBlinking);
            show_message_and_append(g, {"COMET", 640, 7, kLarge, 0x35}, "SHOOT 10 MIL", 5528);
            engine::start_sweep(g, engine::kFallingSweep, 13000, 0x09, 0x0C);
            g.element_cooldown = 10;
        }
        return;
    }
    // In asteroid mode, letters 1-8 make lamps 7-14 blink. The eighth letter clears them all and
    // pays the current planet's award.
    f.asteroid_letters += 1;
    const uint16_t letters = f.asteroid_letters;
    show_message(g, {"ASTEROID RAMP", 2560, 2, kMedium, 0x54});
    set_lamp(g, 6 + letters, kBlinking);
    g.element_cooldown = 15;
    if (letters < 8) {
        engine::start_sweep(g, engine::kSlowRisingSweep, 8000, 0x11, 0);
        return;
    }
    f.asteroid_letters = 0;
    set_lamps(g, 7, 14, kUnlit);
    planet_award(g, f.planet_index);
}

void hyperspace_handler(Game& g, uint8_t) {
    if (!on_ramp_level(g)) return;
    VorlanRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // Every hyperspace shot on the ramp level restarts the 600-frame flyby million window. If the
    // million is permanent, lamp 33 is left as it is.
    r.flyby_million_window = 600;
    ++g.bonus_counts[kBonusHyperspace];
    if (f.flyby_million_permanent != 1) set_lamp(g, 33, kBlinking);
    if (f.hyperspace_jackpot_lit == 1) {
        jackpot(g);
        return;
    }
    // The ten-million window is not cleared here, so every hyperspace shot inside it pays again
    // until frame_rules counts it down to 0.
    if (r.ten_million_window != 0) {
        show_message(g, {"10 MILLION", 2560, 9, kLarge});
        engine::add_to_score(g, 10000000);
        g.element_cooldown = 15;
        engine::start_sweep(g, engine::kRisingSweep, 10000, 0x10, 0x0D);
        return;
    }
    // Releasing the balls also sets locks_made back to 0 and clears the bullseyes, so the lock
    // cycle can begin again.
    if (f.multiball_ready == 1) {
        engine::release_balls(g);
        clear_bullseyes(g);
        f.multiball_ready = 0;
        set_lamp(g, 31, kUnlit);
        f.locks_made = 0;
        show_message(g, {"BALLS RELEASED", 2240, 1, kLarge});
        g.element_cooldown = 10;
        engine::start_sweep(g, engine::kRisingSweep, 7000, 0x0E, 0);
        g.pitch_sweep_counter[engine::kDoubleFallingSweep] = 0;
        engine::add_to_score(g, 50000);
        return;
    }
    show_message(g, {"HYPERSPACE", 2560, 5, kLarge, 0x54});
    engine::start_sweep(g, engine::kRisingSweep, 12000, 0x0F, 0x11);
    g.element_cooldown = 10;
    // hyperspace_bonus_lit is toggled by frame_rules every 1200 frames, so the extra 500,000 is
    // only paid during alternate stretches.
    if (f.hyperspace_bonus_lit == 1) {
        show_message(g, {"500,000", 2560, 1, kLarge});
        engine::add_to_score(g, 500000);
    }
}

void station_flyby_handler(Game& g, uint8_t) {
    if (!on_ramp_level(g)) return;
    VorlanRules& r = rules_of(g);
    PlayerFields f = fields(g);
    ++g.bonus_counts[kBonusFlybys];
    show_message(g, {"SPACE STATION FLYBY", 2560, 5, kMedium, 0x23});
    engine::start_sweep(g, engine::kRisingSweep, 8000, 0x10, 0);
    // The million is paid, but the flyby window is not closed, so more flybys while it is open pay
    // again.
    if (f.flyby_million_permanent == 1 || r.flyby_million_window != 0) {
        show_message(g, {"1 MILLION!", 2560, 5, kLarge, 0x01});
        engine::add_to_score(g, 1000000);
        sound_at_once(g, 0x0F, 9000);
    }
    // Using the planet advance window closes it whether or not the planet can still advance. The
    // advance stops at index 4. For example, going from 0 to 1 lights lamp 22 and makes lamp 23
    // blink.
    if (r.planet_advance_window != 0) {
        r.planet_advance_window = 0;
        set_lamp(g, 35, kUnlit);
        if (f.planet_index < 4) {
            f.planet_index += 1;
            set_lamp(g, 21 + f.planet_index, kLit);
            set_lamp(g, 22 + f.planet_index, kBlinking);
            show_message(g, {"PLANET ADVANCED", 640, 7, kLarge});
        }
    }
    // The multiplier rises to at most 7. Going from 1 to 2 lights lamp 41 and makes lamp 42 blink,
    // and at 7 lamp 46 is lit with no next lamp blinking.
    if (f.multiplier_advance_lit == 1) {
        f.multiplier_advance_lit = 0;
        set_lamp(g, 34, kUnlit);
        if (f.bonus_multiplier < 7) {
            f.bonus_multiplier += 1;
            const int index = f.bonus_multiplier;
            set_lamp(g, 39 + index, kLit);
            if (index < 7) set_lamp(g, 40 + index, kBlinking);
            show_message(g, {"MULTIPLIER ADVANCE", 1600, 1, kLarge, 0x01});
        }
    }
    g.element_cooldown = 15;
}

void vorlan_outlanes_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    // Balls at x >= 145 are on the right side and use bit 0. Either lit bit pays the extra ball,
    // and then both bits are cleared at once.
    const uint8_t side = g.CurrentBall.x >= 145 ? 1 : 2;  // bit 0 right, bit 1 left
    if (f.outlane_extra_ball_lit & side) {
        show_message(g, {"EXTRA BALL", 2240, 1, kLarge, 0x28});
        g.extra_ball = 1;
        f.outlane_extra_ball_lit = 0;
        g.element_cooldown = 15;
        return;
    }
    shared::outlanes(g, 0x0F, 9000);
}

void multiplier_lanes_handler(Game& g, uint8_t) {
    // All four light the multiplier advance at the flyby.
    static constexpr shared::MultiplierLanesForm kLanes = {
        kSharedFields, {112, 135, 157}, 9, 0x07, 1, 0, [](Game& gg) {
            // Lighting the advance only sets the flag and lamp 34. station_flyby_handler performs
            // the actual multiplier step.
            fields(gg).multiplier_advance_lit = 1;
            set_lamp(gg, 34, kLit);
            show_message(gg, {"MULTIPLIER ADVANCE LIT", 2560, 7, kMedium, 0x0A});
        }};
    shared::multiplier_lanes(g, kLanes);
}

const engine::TriggerJumpTable TriggerJumpTable = [] {
    using shared::counted;
    // Slots are indexed by colour minus kFirstJumpColour, and any colour not set here keeps
    // no_element_handler. Each handler set here is wrapped in counted. CAh and CBh share the
    // engine's leave-ramp handler, and CDh-CFh share one handler that decodes the colour itself.
    engine::TriggerJumpTable t{};
    t.fill(engine::no_element_handler);
    auto at = [&](int colour, engine::ElementHandler h) { t[size_t(colour - engine::kFirstJumpColour)] = h; };
    at(0xC1, counted<multiplier_lanes_handler>);
    at(0xC2, counted<comet_asteroid_ramp_handler>);
    at(0xC3, counted<hyperspace_handler>);
    at(0xC4, counted<lock_hole_handler>);
    at(0xC5, counted<station_flyby_handler>);
    at(0xC6, counted<award_level_hole_handler>);
    at(0xC7, counted<abyss_hole_handler>);
    at(0xC8, counted<engine::deflector_handler>);
    at(0xC9, counted<engine::enter_ramp_handler>);
    at(0xCA, counted<engine::leave_ramp_handler>);
    at(0xCB, counted<engine::leave_ramp_handler>);
    at(0xCC, counted<vorlan_outlanes_handler>);
    for (int c = 0xCD; c <= 0xCF; ++c) at(c, counted<bullseye_targets_handler>);
    return t;
}();

// ---------------------------------------------------------------- blocks inside the engine

void VorlanRules::frame_rules(Game& g) {
    // Each window counts down once per frame, and its lamp goes dark on the frame it reaches 0.
    // For example, a 360-frame planet window turns lamp 35 off 360 frames after the comet shot
    // that opened it.
    PlayerFields f = fields(g);
    // The windows end on their last frame.
    if (ten_million_window != 0 && --ten_million_window == 0) set_lamp(g, 32, kUnlit);
    if (planet_advance_window != 0 && --planet_advance_window == 0) set_lamp(g, 35, kUnlit);
    if (flyby_million_window != 0 && --flyby_million_window == 0 && f.flyby_million_permanent != 1)
        set_lamp(g, 33, kUnlit);
    // Every 1200 frames the hyperspace bonus flag flips and lamp 30 follows it.
    if (++hyperspace_bonus_counter >= 1200) {
        hyperspace_bonus_counter = 0;
        f.hyperspace_bonus_lit = f.hyperspace_bonus_lit == 1 ? 0 : 1;
        set_lamp(g, 30, f.hyperspace_bonus_lit == 1 ? kLit : kUnlit);
    }
    // The 240-frame ball save set at launch is counted down here.
    if (g.ball_save_timer) --g.ball_save_timer;
    shared::hole_lamps_follow_their_timers(g, {{&kickout_timer[kLockHoleTimer], 55},
                                               {&kickout_timer[kLowerLockTimer], 56},
                                               {&kickout_timer[kAbyssTimer], 57}});
    // A locked ball waits in the shooter lane in the slot the plunger launches.
    shared::keep_shooter_lane_ball_launchable(g, 3);
}

void VorlanRules::launch_rules(Game& g) {
    // Every window closes at launch and its lamp goes dark. Lamp 33 stays lit for a player whose
    // flyby million is permanent.
    set_lamp(g, 32, kUnlit);
    set_lamp(g, 35, kUnlit);
    if (fields(g).flyby_million_permanent != 1) set_lamp(g, 33, kUnlit);
    ten_million_window = 0;
    planet_advance_window = 0;
    flyby_million_window = 0;
    // Repaints the gate from the current player's flag, because the previous ball may have
    // belonged to another player.
    rail_gate_update(g);
    g.ball_save_timer = 240;
}

void VorlanRules::bonus_cut_short(Game& g) {
    // Passes the multiplier field's offset and the lamp states of lamp 41 blinking and lamps 42-46
    // dark. These are the same lamps that bonus_tally_end restores.
    engine::cut_bonus_tally_short(g, {{off::bonus_multiplier}}, {{41, 41, kBlinking}, {42, 46, kUnlit}});
}

void VorlanRules::drain_rules(Game& g, int, bool multiball_ended) {
    // The multiball is only ended when the engine reports that this drain ended it.
    if (multiball_ended) shared::end_multiball(g, kSharedFields);
}

void VorlanRules::lane_change(Game& g) {
    PlayerFields f = fields(g);
    // The latch is copied into a plain byte for new_flipper_press and then written back, because
    // the field is a reference into the player block.
    uint8_t latch = f.lane_change_latch;
    const bool pressed = shared::new_flipper_press(g, latch);
    f.lane_change_latch = latch;
    if (pressed) shared::rotate_lanes_left(g, f.multiplier_lane_flags, 3);
}

// The bumper hook: the engine's routine with a flat 10,000 per pop bumper and sound 2 for the
// slingshots.
void VorlanRules::bumper_contact(Game& g, int slot, uint8_t colour) {
    engine::bumper_contact(g, slot, colour, 10000, {27, 2});
}

// release_balls: the lock is no longer lit (nor are its bullseyes, so that it can be lit
// again), the multiball-ready lamp shows its flag, the ramp jackpot is lit.
void VorlanRules::release_balls_rules(Game& g) {
    PlayerFields f = fields(g);
    if (f.lock_lit == 1) clear_bullseyes(g);
    f.lock_lit = 0;
    set_lamp(g, 18, kUnlit);
    set_lamp(g, 31, f.multiball_ready == 1 ? kBlinking : kUnlit);
    f.jackpot_lit = 1;
    set_lamp(g, 1, kBlinking);
}

void VorlanRules::ball_end_rules(Game& g, BallEnd at) {
    // MultiballClear ends the multiball the same way drain_rules does. ShootAgain only darkens
    // lamps 47, 48 and 52.
    if (at == BallEnd::MultiballClear) shared::end_multiball(g, kSharedFields);
    if (at == BallEnd::ShootAgain) {
        set_lamps(g, 47, 48, kUnlit);
        set_lamp(g, 52, kUnlit);
    }
}

// The tally's end: the multiplier lamps show index 1 again (the multiplier itself is kept),
// in the state of the player whose tally it was.
void VorlanRules::bonus_tally_end(Game& g) {
    // When the tallied player is the current player, the lamps are set through set_lamp. Otherwise
    // the bytes are written straight into that player's saved lamp list.
    engine::PlayerStateBlock& p = engine::tally_player_state(g);
    if (&p == &g.PlayerState) {
        set_lamp(g, 41, kBlinking);
        set_lamps(g, 42, 46, kUnlit);
        return;
    }
    uint8_t* lamps = p.lamp_list();
    lamps[41] = kBlinking;
    for (int n = 42; n <= 46; ++n) lamps[n] = kUnlit;
}

}  // namespace tables::vorlan
