/*
 * Holds MURREL's rules. The trigger handlers reached through TriggerJumpTable score and mark
 * progress in the current player's fields. murrel_rules_tail turns those marks into awards:
 * lane_pair_bits, lane_hole_bits and extra_ball_conditions. frame_rules counts down the windows
 * and repeat timers the handlers open, and advances two palette chases. Table-wide state, such as
 * the timers, chase steps, hit_count and spinner, lives in MurrelRules. Per-player state lives in
 * the PlayerFields view of g.PlayerState, so fields(g) always addresses whichever player is up.
 * murrel_end_of_ball adds the bonus, handles tilt, the extra ball and the turn change, and resets
 * the count lamps.
 */
#include "tables/murrel/rules.h"

#include <string>

#include "display/dmd.h"
#include "display/lamps.h"
#include "display/score.h"
#include "display/video.h"
#include "engine/end_of_ball.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "engine/variables.h"
#include "table_data/murrel_data.h"
#include "tables/shared/lanes.h"
#include "tables/shared/palette_flippers.h"
#include "tables/shared/wait_frames.h"

namespace tables::murrel {

using engine::Game;

// Valid only while g.rules holds the MurrelRules made by this table's make_rules.
MurrelRules& rules_of(Game& g) { return static_cast<MurrelRules&>(*g.rules); }
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

namespace {

constexpr uint8_t kPulseStart = 0x0A;  // a count lamp starts pulsing here
// The sink hole value steps from 1,000 in 1,000s. Past 65,000 a further step would give 66,000,
// which wraps a 16-bit word to 464.
constexpr uint16_t kSinkHoleValueTop = 65000;

// The bonus count and its count lamp (the first sixteen hits light one each).
void count_hit(Game& g) {
    MurrelRules& r = rules_of(g);
    // The first hit lights kCountLampFirst and the sixteenth the last count lamp. Later hits still
    // raise hit_count, which is the bonus base at end of ball.
    ++r.hit_count;
    if (r.hit_count <= kCountLamps) set_lamp(g, kCountLampFirst - 1 + r.hit_count, kPulseStart);
}

void falling_sweep(Game& g, uint16_t rate, uint16_t sample) {
    engine::start_sweep(g, engine::kFallingSweep, rate, sample);
}

// A lamp set to 2 (lit) and flashed in the table's one flash slot.
void flash(Game& g, int n, uint8_t frames) { engine::flash_lamp(g, 0, n, kUnlit, frames); }

// True in either half of a blink, so a lamp caught in its dark phase still counts as blinking.
bool blinking(Game& g, int n) {
    const uint8_t s = lamp(g, n);
    return s == display::lamp::kBlinkLit || s == display::lamp::kBlinkUnlit;
}

void set_chase_colour(Game& g, uint8_t colour, const std::array<uint8_t, 3>& rgb) {
    // current_palette holds three bytes per colour. The kept copy and the hardware entry are both
    // written so that they stay equal.
    uint8_t* c = &g.current_palette[size_t(colour) * 3];
    c[0] = rgb[0];
    c[1] = rgb[1];
    c[2] = rgb[2];
    display::set_palette_entry(g, colour, rgb[0], rgb[1], rgb[2]);
}

}  // namespace

// ---------------------------------------------------------------- state and variables

std::vector<display::PlanarSprite> make_spinner_frames() {
    // Walls and the trigger (D0h and up) stay over the blade.
    static constexpr shared::SpinnerBlade kBlade{28, 148, 32, 26, 161, 30, 57, {6, 5, 3, 1, 3, 5},
                                                 [](uint8_t colour) { return colour >= 0xD0; }};
    return shared::make_spinner_frames(display::murrel_table_data(), kBlade);
}

// The spinner frames are built once, with the rules object.
MurrelRules::MurrelRules() : spinner_frames(make_spinner_frames()) {}

void MurrelRules::init_player_state(Game& g) {
    uint8_t* lamps = g.PlayerState.lamp_list();
    lamps[0] = 1;
    // Every lamp not named below, such as 1-3, 20-21, 26-27 and 37, starts at 0.
    for (int n = 1; n <= kLampCount; ++n) lamps[n] = 0;
    auto set = [&](int first, int last, uint8_t s) {
        for (int n = first; n <= last; ++n) lamps[n] = s;
    };
    set(4, 8, kUnlit);
    set(9, 13, kLit);
    set(14, 14, kBlinking);
    set(15, 15, kLit);
    set(16, 16, kBlinking);
    set(17, 19, kLit);
    set(22, 25, kLit);
    set(28, 36, kUnlit);
    set(38, 38, kBlinking);
    set(kCountLampFirst, kLampCount, display::lamp::kPaletteDark);
    // The FFh end byte sits just after lamp 63.
    lamps[kLampCount + 1] = display::lamp::kEnd;

    PlayerFields f = fields(g);
    // F5 and F6 pay 1,000, and the sink hole pays 1,000. The pair level and bonus multiplier start
    // at 1.
    f.lane_f5_value = 1000;
    f.lane_f6_value = 1000;
    f.sink_hole_value = 1000;
    f.pair_level = 1;
    f.bonus_multiplier = 1;
    f.bumper_value = 1000;
    for (size_t i = 0; i < 5; ++i) f.five_target_flags[i] = kUnlit;

    // The intro's lamps.
    engine::AttractLampList& a = g.attract_lamps;
    // Has the same shape as the player's lamp list: a leading byte, lamps 1-63 and the end byte.
    a.assign(size_t(kLampCount) + 2, 0);
    a[0] = 1;
    for (int n : {4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 22, 23, 24, 25}) a[size_t(n)] = kBlinking;
    for (int n = 28; n <= 36; ++n) a[size_t(n)] = kBlinking;
    for (int n = kCountLampFirst; n <= kLampCount; ++n) a[size_t(n)] = 9;
    a[size_t(kLampCount) + 1] = display::lamp::kEnd;
}

void MurrelRules::register_variables(Game& g, engine::VarRegistry& v) {
    // The third argument is the width in bytes and must match the field's type in PlayerFields.
    // run registers five consecutive one-byte flags.
    shared::FieldRegistrar r(v, g.PlayerState.bytes.data());
    r.field("kickback_right_armed", off::kickback_right_armed, 1);
    r.field("kickback_left_armed", off::kickback_left_armed, 1);
    r.field("lane_f5_value", off::lane_f5_value, 2);
    r.field("lane_f6_value", off::lane_f6_value, 2);
    r.field("sink_hole_value", off::sink_hole_value, 2);
    r.field("pair_level", off::pair_level, 2);
    r.field("bonus_multiplier", off::bonus_multiplier, 2);
    r.field("upper_switch_window", off::upper_switch_window, 2);
    r.field("lane_pair_bits", off::lane_pair_bits, 1);
    r.field("lane_hole_bits", off::lane_hole_bits, 1);
    r.field("extra_ball_conditions", off::extra_ball_conditions, 1);
    r.field("bumper_value", off::bumper_value, 4);
    r.field("lane_pair_count", off::lane_pair_count, 2);
    r.run("five_target_flags", off::five_target_flags, 5);

    v.add("kickout_timer", kickout_timer.value);
    engine::register_kickout_timer(g, kickout_timer);
    v.add("target_pair_window", target_pair_window);
    v.add("target_pair_bits", target_pair_bits);
    v.add_array("switch_repeat_timer", switch_repeat_timer);
    v.add("hit_count", hit_count);
    v.add_array("chase_step", chase_step);
    v.add("chase_toggle", chase_toggle);
    v.add("lane_change_latch", lane_change_latch);
    shared::register_spinner_variables(v, spinner);
    shared::register_animation_variables(v, spinner_animation);
}

// ---------------------------------------------------------------- the element handlers

void murrel_cooldown_only_handler(Game& g, uint8_t) { g.element_cooldown = 1; }

void five_targets_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    const int16_t x = g.CurrentBall.x;
    // The target comes from the ball's x: below 120 is 0, 120-144 is 1, 145-168 is 2, 169-193 is
    // 3, and 194 or more is 4. For example, x = 150 hits target 2.
    const size_t target = x < 120 ? 0 : x < 145 ? 1 : x < 169 ? 2 : x < 194 ? 3 : 4;
    // A hit on an already lit target returns here with only the 1-frame cooldown. A new hit ends
    // with 15.
    g.element_cooldown = 1;
    if (f.five_target_flags[target] == kLit) return;
    shared::request_sound(g, 9);
    f.five_target_flags[target] = kLit;
    bool all = true;
    for (size_t i = 0; i < 5; ++i) all = all && f.five_target_flags[i] == kLit;
    // Completing all five resets them and raises the multiplier by one, up to 5, marking lamp 20 +
    // multiplier. For example, going from 1 to 2 marks lamp 22. The completing hit scores 5,000 +
    // 500.
    if (all) {
        for (size_t i = 0; i < 5; ++i) f.five_target_flags[i] = kUnlit;
        set_lamps(g, 4, 8, kUnlit);
        if (f.bonus_multiplier < 5) {
            f.bonus_multiplier += 1;
            set_lamp(g, 20 + f.bonus_multiplier, kUnlit);
        }
        engine::add_to_score(g, 5000);
    }
    engine::add_to_score(g, 500);
    // Redraws all five lamps from the flags, so a completed set shows as reset.
    for (size_t i = 0; i < 5; ++i) set_lamp(g, 4 + int(i), f.five_target_flags[i]);
    g.element_cooldown = 15;
}

void target_pair_handler(Game& g, uint8_t) {
    MurrelRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // Left (x < 145) sets bit 1 and lamp 39, right sets bit 2 and lamp 40. Each hit reopens the
    // 100-call window. frame_rules clears a half-made pair when the window runs out.
    if (g.CurrentBall.x < 145) {
        set_lamp(g, 39, kUnlit);
        r.target_pair_bits |= 1;
    } else {
        set_lamp(g, 40, kUnlit);
        r.target_pair_bits |= 2;
    }
    r.target_pair_window = 100;
    if (r.target_pair_bits == 3) {
        r.target_pair_bits = 0;
        set_lamps(g, 39, 40, kBlinking);
        engine::add_to_score(g, 5000);
        // The value stops at 65,000 instead of wrapping round its word.
        if (f.sink_hole_value < kSinkHoleValueTop) f.sink_hole_value += 1000;
        // Level 2 blinks lamp 9. Level 3 blinks 10 and marks 9 unlit. Level 4 blinks 11 and marks
        // 10 unlit. From then on a pair scores and raises the sink value only.
        if (f.pair_level < 4) {
            // Bit 2 is half of the extra ball condition that murrel_rules_tail checks for 3.
            f.extra_ball_conditions = uint8_t(f.extra_ball_conditions | 2);
            f.pair_level += 1;
            set_lamp(g, 7 + f.pair_level, kBlinking);
            set_lamp(g, 38, kUnlit);
            if (f.pair_level >= 3) set_lamp(g, 6 + f.pair_level, kUnlit);
        }
    }
    g.element_cooldown = 1;
}

void kickback_arm_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    // Here the boundary is x <= 145, unlike the target pair's x < 145. The armed flag waits for
    // murrel_kickback_handler on the same side.
    if (g.CurrentBall.x <= 145) {
        f.kickback_left_armed = 1;
        set_lamp(g, 18, kBlinking);
    } else {
        f.kickback_right_armed = 1;
        set_lamp(g, 19, kBlinking);
    }
    g.element_cooldown = 15;
}

void counter_lane_handler(Game& g, uint8_t colour) {
    MurrelRules& r = rules_of(g);
    PlayerFields f = fields(g);
    const bool first = colour == 0xF5;
    // Setting a chase step to 0 starts that lane's palette chase on its forward sweep.
    r.chase_step[first ? 0 : 1] = 0;
    falling_sweep(g, 11000, 0x0B);
    // F5 sets bit 1 and F6 sets bit 2. Both lanes make lane_pair_bits 3, and together with the
    // sink hole's bit 4 they make lane_hole_bits 7.
    const uint8_t bit = first ? 1 : 2;
    f.lane_pair_bits = uint8_t(f.lane_pair_bits | bit);
    f.lane_hole_bits = uint8_t(f.lane_hole_bits | bit);
    count_hit(g);
    g.element_cooldown = 15;
    if (!first) {
        engine::add_to_score(g, f.lane_f6_value);
    } else if (f.lane_f5_value == 0) {
        g.extra_ball = 1;
    } else {
        // While the upper switch window is open, F5 pays 20,000 instead of its value.
        engine::add_to_score(g, f.upper_switch_window != 0 ? 20000u : uint32_t(f.lane_f5_value));
    }
}

void lower_switch_handler(Game& g, uint8_t) {
    MurrelRules& r = rules_of(g);
    // frame_rules counts the repeat timer down, so this switch scores at most once in 50 calls. A
    // hit while the timer runs only sets the cooldown.
    if (r.switch_repeat_timer[0] == 0) {
        engine::add_to_score(g, 1000);
        r.switch_repeat_timer[0] = 50;
    }
    g.element_cooldown = 1;
}

void middle_switch_handler(Game& g, uint8_t) {
    MurrelRules& r = rules_of(g);
    if (r.switch_repeat_timer[1] == 0) {
        engine::add_to_score(g, 5000);
        falling_sweep(g, 15000, 8);
        r.switch_repeat_timer[1] = 50;
    }
    g.element_cooldown = 1;
}

void upper_switch_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    engine::add_to_score(g, 10000);
    // This opens a 1,000-call window. When frame_rules closes it, F5 returns to 1,000 and lamps 16
    // and 17 swap back.
    f.upper_switch_window = 1000;
    set_lamp(g, 17, kBlinking);
    set_lamps(g, 15, 16, kLit);
    falling_sweep(g, 17000, 0x0B);
    g.element_cooldown = 15;
}

void murrel_sink_hole_handler(Game& g, uint8_t colour) {
    static constexpr engine::HoleTiming kSinkHole{50, 45, false, 0x0A, false};
    // kickout_hole gets the three steps and the shared kickout timer and decides when each runs.
    // Lamp 37 goes unlit on entry and lit again on eject.
    auto first = [](Game& gg) {
        falling_sweep(gg, 11000, 8);
        set_lamp(gg, 37, kUnlit);
    };
    auto award = [](Game& gg) {
        PlayerFields f = fields(gg);
        count_hit(gg);
        // Bit 4 is the sink hole's share of lane_hole_bits.
        f.lane_hole_bits = uint8_t(f.lane_hole_bits | 4);
        engine::add_to_score(gg, f.sink_hole_value);
    };
    auto eject = [](Game& gg) {
        engine::eject_ball(gg, 227, 135, -55, 190, 15);
        set_lamp(gg, 37, kLit);
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer, kSinkHole, first, award, eject);
}

void murrel_spinner_handler(Game& g, uint8_t) {
    const int16_t vy = g.CurrentBall.vy;
    // The spin count is the ball's vertical speed without its sign, so vy = -120 gives 120.
    // run_spinner in drawing_rules reads it.
    rules_of(g).spinner.spin_count = uint16_t(vy < 0 ? -vy : vy);
    g.element_cooldown = 3;
}

void murrel_kickback_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    const bool left = g.CurrentBall.x <= 145;
    FieldRef<uint8_t> armed = left ? f.kickback_left_armed : f.kickback_right_armed;
    // Only an armed side fires. The ball is placed at x 4 (left) or 282 (right), y 357, and sent
    // straight up at vy -300. An unarmed kickback only sets the cooldown.
    if (armed) {
        shared::request_sound(g, 0x0A);
        armed = 0;
        set_lamp(g, left ? 18 : 19, kLit);
        Game::CurrentBallBlock& b = g.CurrentBall;
        b.x = left ? 4 : 282;
        b.y = 357;
        b.vx = 0;
        b.vy = -300;
        g.ball_override = 1;
        flash(g, left ? 26 : 27, 6);
    }
    g.element_cooldown = 15;
}

// FDh turns back a ball not moving right, FEh one not moving left; FDh sets the cooldown and
// FEh the dispatch lock whether or not the ball was turned.
void murrel_deflector_handler(Game& g, uint8_t colour) {
    Game::CurrentBallBlock& b = g.CurrentBall;
    if (colour == 0xFD) {
        if (b.vx <= 0) {
            // A zero vx counts as not moving right. Such a ball keeps vx 0 but is still moved 3
            // pixels right.
            b.vx = int16_t(-b.vx);
            b.x = int16_t(b.x + 3);
            g.ball_override = 1;
        }
        g.element_cooldown = 2;
        return;
    }
    if (b.vx >= 0) {
        b.vx = int16_t(-b.vx);
        b.x = int16_t(b.x - 3);
        g.ball_override = 1;
    }
    g.dispatch_lock = 2;
}

namespace {
// A handler that also counts its contacts.
template <engine::ElementHandler H>
constexpr engine::ElementHandler counted = shared::counted_in<rules_of, H>;
}  // namespace

// Colours with no entry keep no_element_handler. C8h-CFh only set a 1-frame cooldown. F5h/F6h and
// FDh/FEh share a handler that tells them apart by colour.
const engine::TriggerJumpTable TriggerJumpTable = [] {
    engine::TriggerJumpTable t{};
    t.fill(engine::no_element_handler);
    auto at = [&](int colour, engine::ElementHandler h) { t[size_t(colour - 0xAA)] = h; };
    for (int c = 0xC8; c <= 0xCF; ++c) at(c, counted<murrel_cooldown_only_handler>);
    at(0xF0, counted<engine::enter_ramp_handler>);
    at(0xF1, counted<engine::leave_ramp_handler>);
    at(0xF2, counted<target_pair_handler>);
    at(0xF3, counted<kickback_arm_handler>);
    at(0xF4, counted<five_targets_handler>);
    at(0xF5, counted<counter_lane_handler>);
    at(0xF6, counted<counter_lane_handler>);
    at(0xF7, counted<lower_switch_handler>);
    at(0xF8, counted<middle_switch_handler>);
    at(0xF9, counted<upper_switch_handler>);
    at(0xFA, counted<murrel_sink_hole_handler>);
    at(0xFB, counted<murrel_spinner_handler>);
    at(0xFC, counted<murrel_kickback_handler>);
    at(0xFD, counted<murrel_deflector_handler>);
    at(0xFE, counted<murrel_deflector_handler>);
    return t;
}();

// ---------------------------------------------------------------- the common exit and the hook

void murrel_rules_tail(Game& g) {
    PlayerFields f = fields(g);
    // 3 means both the lane-pair bit 1 and the target-pair bit 2 are set. The block runs on each
    // call until F5 sets extra_ball. It closes the upper switch window and zeroes F5's value so
    // that the next F5 gives the ball.
    if (f.extra_ball_conditions == 3 && !g.extra_ball) {
        // Written only when not blinking already, so that the blink keeps its rhythm.
        if (!blinking(g, 15)) set_lamp(g, 15, kBlinking);
        set_lamps(g, 16, 17, kLit);
        f.upper_switch_window = 0;
        f.lane_f5_value = 0;
    }
    // Each completion of both lanes raises lane_pair_count. Counts 1-9 light lamps 28-36. The
    // tenth clears them and either lifts F6 to 10,000 (setting bit 1) or, once F6 is already above
    // 6,000, pays 100,000.
    if (f.lane_pair_bits == 3) {
        f.lane_pair_bits = 0;
        f.lane_pair_count += 1;
        if (f.lane_pair_count < 10) {
            set_lamp(g, 27 + f.lane_pair_count, kLit);
        } else {
            set_lamps(g, 28, 36, kUnlit);
            f.lane_pair_count = 0;
            if (f.lane_f6_value <= 6000) {
                f.lane_f6_value = 10000;
                set_lamp(g, 12, kBlinking);
                set_lamp(g, 13, kUnlit);
                set_lamp(g, 14, kUnlit);  // also after a jump straight from 1,000
                f.extra_ball_conditions = uint8_t(f.extra_ball_conditions | 1);
            } else {
                engine::add_to_score(g, 100000);
            }
        }
    }
    // 7 needs F5, F6 and the sink hole since the last reset. It lifts F6 from 2,000 or less to
    // 5,000, and it only clears the bits otherwise.
    if (f.lane_hole_bits == 7) {
        f.lane_hole_bits = 0;
        if (f.lane_f6_value <= 2000) {
            f.lane_f6_value = 5000;
            set_lamp(g, 14, kUnlit);
            set_lamp(g, 13, kBlinking);
        }
    }
}

void MurrelRules::rules_tail(Game& g) { murrel_rules_tail(g); }

void murrel_bumper_contact(Game& g, int slot, uint8_t colour) {
    // A tilted ball gets no kick, cooldown or score.
    if (g.tilted) return;
    MurrelRules& r = rules_of(g);
    if (colour >= 0xD0 && colour <= 0xD2) ++r.hook_hits[colour - 0xD0u];
    g.bumper_kick = uint8_t(g.TuningParams[2]);
    g.bumper_cooldown = 3;
    // Above y 200 the bumper pays bumper_value and flashes lamp colour - CFh, so D1h flashes lamp
    // 2. Lower contacts pay 100 and flash lamp 20 or 21 by x.
    if (g.BallSlot.y[slot] < 200) {
        shared::request_sound(g, 0);
        flash(g, colour - 0xCF, 3);
        g.PlayerState.set_score(g.PlayerState.score() + uint32_t(fields(g).bumper_value));
        g.score_changed = 1;
        return;
    }
    g.PlayerState.set_score(g.PlayerState.score() + 100);
    g.score_changed = 1;
    shared::request_sound(g, 0);
    flash(g, g.BallSlot.x[slot] >= 145 ? 21 : 20, 5);
}

void MurrelRules::bumper_contact(Game& g, int slot, uint8_t colour) { murrel_bumper_contact(g, slot, colour); }

// ---------------------------------------------------------------- palette chases

void reset_chase_colours(Game& g) {
    for (int c = 0; c < 16; ++c) set_chase_colour(g, uint8_t(kChaseFirst + c), kChaseDim);
}

// Chase 0 uses the even colours kChaseFirst+0, 2 … 14 and chase 1 the odd ones. Steps 0-7 light
// colours 0 to 7 in turn, dimming the one before. Step 8 dims colour 7. Step 9 waits. Steps 10-17
// light colours 7 down to 0. Step 18 dims colour 0 and returns to 9.
void palette_chase(Game& g, int chase) {
    uint8_t& s = rules_of(g).chase_step[size_t(chase)];
    const uint8_t c0 = uint8_t(kChaseFirst + chase);
    auto colour = [&](int k) { return uint8_t(c0 + 2 * k); };
    if (s <= 7) {
        set_chase_colour(g, colour(s), kChaseLit);
        if (s >= 1) set_chase_colour(g, colour(s - 1), kChaseDim);
        ++s;
    } else if (s == 8) {
        set_chase_colour(g, colour(7), kChaseDim);
        s = 9;
    } else if (s == 9) {
    } else if (s <= 17) {
        set_chase_colour(g, colour(17 - s), kChaseLit);
        if (s >= 11) set_chase_colour(g, colour(18 - s), kChaseDim);
        ++s;
    } else {
        set_chase_colour(g, colour(0), kChaseDim);
        s = 9;
    }
}

// ---------------------------------------------------------------- blocks inside the engine

void MurrelRules::frame_rules(Game& g) {
    PlayerFields f = fields(g);
    for (uint8_t& t : switch_repeat_timer)
        if (t) --t;
    // This expires exactly once. Lamps 39-40 are relit and a half-made pair is dropped.
    if (target_pair_window != 0 && --target_pair_window == 0) {
        set_lamps(g, 39, 40, kLit);
        target_pair_bits = 0;
    }
    if (f.upper_switch_window != 0) {
        f.upper_switch_window -= 1;
        if (f.upper_switch_window == 0) {
            set_lamp(g, 17, kLit);
            set_lamp(g, 16, kBlinking);
            f.lane_f5_value = 1000;
        }
    }
    // The chases advance on every second call, so one sweep of eight colours takes 16 calls.
    chase_toggle ^= 1;
    if (chase_toggle) {
        palette_chase(g, 0);
        palette_chase(g, 1);
    }
}

void MurrelRules::launch_rules(Game& g) {
    reset_chase_colours(g);
    // At launch both chases run the backward sweep from step 10. A counter lane hit restarts one
    // at step 0.
    chase_step = {10, 10};
    g.sample_rate = 13000;
    g.sound_now = 0x0B;
}

void MurrelRules::lane_change(Game& g) {
    // The five target flags rotate only on a new flipper press reported through lane_change_latch.
    if (shared::new_flipper_press(g, lane_change_latch)) shared::rotate_lanes_left(g, fields(g).five_target_flags, 4);
}

void MurrelRules::drawing_rules(Game& g) {
    const shared::PlayfieldAnimation a{spinner_frames, shared::kSixFrameCycle, true};
    if (shared::run_spinner(g, a, spinner_animation, spinner, g.map_segment)) {
        engine::add_to_score(g, 500);
        shared::request_sound(g, 7);
    }
}

int16_t MurrelRules::extra_ball_gravity(Game&, int slot) { return slot == 2 ? 2 : 0; }

bool MurrelRules::draw_flippers_palette(Game& g, uint16_t frame) {
    return shared::draw_flippers_palette(g, shared::kMurrelFlipperPalette, frame);
}

// ---------------------------------------------------------------- end of ball

namespace {

void finish_ball(Game& g) {
    MurrelRules& r = rules_of(g);
    engine::wait_frame(g);
    display::clear_status_area(g);
    display::show_score_display(g);
    r.hit_count = 0;
    // The next ball's TRY AGAIN test compares against this score.
    g.score_at_ball_start = g.PlayerState.score();
    set_lamps(g, kCountLampFirst, kLampCount, display::lamp::kPaletteDark);
}

}  // namespace

void murrel_end_of_ball(Game& g) {
    MurrelRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // Clearing spin_count keeps the spinner from turning into the next ball.
    r.spinner.spin_count = 0;
    g.BallSlot.level[0] = g.BallSlot.level[1] = 0;
    engine::reset_kickout_timers(g);
    // A ball that scored nothing, untilted, is replayed through finish_ball without pass_turn or
    // bonus. The extra_ball flag is left as it is.
    if (!g.tilted && g.PlayerState.score() == g.score_at_ball_start) {
        display::show_dmd_message(g, "TRY AGAIN", 0x9600, 8, display::kLarge);
        finish_ball(g);
        return;
    }
    if (g.tilted) {
        g.extra_ball = 0;
        engine::end_tilt(g);
    } else {
        const uint16_t m = f.bonus_multiplier;
        // Each of the m passes adds hit_count × m × 1,000. For example, 10 hits at multiplier 3
        // add 30,000 three times, 90,000 in all.
        for (uint16_t k = 0; k < m; ++k)
            engine::add_to_score(g, uint32_t(r.hit_count) * m * 1000u);
    }
    // An extra ball keeps the same player. With more than one player there is a pause first.
    if (g.extra_ball) {
        g.extra_ball = 0;
        display::show_dmd_message(g, "SHOOT AGAIN", 0xE100, 1, display::kLarge);
        if (g.player_count > 1) shared::wait_frames_x8(g, 15);
        finish_ball(g);
        return;
    }
    display::clear_status_area(g);
    display::show_score_display(g);
    if (engine::pass_turn(g) == engine::TurnEnd::GameOver) engine::game_over_exit(g);
    uint8_t* lamps = g.PlayerState.lamp_list();
    // These are the count lamps of the list read after pass_turn: lit ones become palette dark and
    // unlit ones palette bright.
    for (int n = kCountLampFirst; n <= kLampCount; ++n) {
        if (lamps[n] == kLit) lamps[n] = display::lamp::kPaletteDark;
        else if (lamps[n] == kUnlit) lamps[n] = display::lamp::kPaletteBright;
    }
    finish_ball(g);
}

bool MurrelRules::own_end_of_ball(Game& g) {
    murrel_end_of_ball(g);
    return true;
}

}  // namespace tables::murrel
