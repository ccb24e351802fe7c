/*
 * Implements TEMLOW's rules: element handlers chosen by the picture colour the ball touches, the
 * hole awards they lead to, the bumper hook, and the frame, launch, drain and ball-end blocks.
 * Handlers set bits in the player's lap_bits, race_bits and ramp_bits. rules_tail turns full bit
 * sets into a lap award, a lit pit stop and a lit finish line. Holes go through
 * engine::kickout_hole with an entry, an award and an eject callback and a kickout timer per hole;
 * hole_lamps_follow_their_timers checks those timers each frame.
 */
#include "tables/temlow/rules.h"

#include <algorithm>
#include <string>

#include "display/dot_text.h"
#include "display/score.h"
#include "display/sprites.h"
#include "engine/sound.h"
#include "engine/variables.h"
#include "tables/shared/palette_flippers.h"

namespace tables::temlow {

using engine::Game;
using engine::set_lamp;
using tables::shared::Message;
using tables::shared::set_lamps;

// Requires g.rules to hold a TemlowRules; the static_cast does not check it.
TemlowRules& rules_of(Game& g) { return static_cast<TemlowRules&>(*g.rules); }
// The handlers write player values through the PlayerFields returned here; register_variables
// names the same offsets in PlayerState.bytes.
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

namespace {

// ---------------------------------------------------------------- messages and sounds

void show(Game& g, const Message& m) { tables::shared::show_message(g, rules_of(g).shown, m); }
void append_number(Game& g, uint32_t value, uint16_t offset) {
    tables::shared::append_number(g, rules_of(g).shown, value, offset);
}
void append_medium(Game& g, std::string_view text, uint16_t offset) {
    tables::shared::append_medium(g, rules_of(g).shown, text, offset);
}
// A number appended in the large font (its blank-filled field, from the leading blank).
void append_number_large(Game& g, uint32_t value, uint16_t offset) {
    TemlowRules& r = rules_of(g);
    const display::NumberText t = display::number_text(value);
    display::dmd_append_large(g, t.view(), offset);
    // Records the large-font text in shown, as the shared append helpers do for their fonts.
    r.shown.appended = std::string(t.view());
    r.shown.append_offset = offset;
}
void sound_at_once(Game& g, uint16_t sample, uint16_t rate) { tables::shared::sound_at_once(g, sample, rate); }
void request_sound(Game& g, uint16_t sample) { tables::shared::request_sound(g, sample); }

engine::Game::CurrentBallBlock& ball(Game& g) { return g.CurrentBall; }

// ---------------------------------------------------------------- holes

constexpr engine::HoleTiming kHole{90, 85, true, engine::sfx::kKickout, false};

void eject(Game& g, int16_t x, int16_t y, int16_t vx, int16_t vy) { engine::eject_ball(g, x, y, vx, vy, 15); }

// The ball of `slot` at a point with a velocity, on the playfield, active.
void put_ball(Game& g, int slot, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    engine::BallSlotBlock& s = g.BallSlot;
    s.active[slot] = 1;
    s.x[slot] = x;
    s.y[slot] = y;
    s.vx[slot] = vx;
    s.vy[slot] = vy;
    s.x_fraction[slot] = s.y_fraction[slot] = 0;
    s.level[slot] = 0;
}

bool two_balls_in_play(const Game& g) { return g.BallSlot.active[0] && g.BallSlot.active[1]; }

// ---- the curve hole's awards ----

void plain_curve_award(Game& g) {
    // While upper_kick_window, counted down in frame_rules, is non-zero, the curve pays 2,000,000
    // instead of 100,000.
    if (g.upper_kick_window != 0) {
        show(g, {"2,000,000", 3200, 1, kLarge});
        engine::add_to_score(g, 2000000);
        engine::start_sweep(g, engine::kRisingSweep, 4000, 9, 0);
        return;
    }
    show(g, {"CAR 1 ENTERS THE CURVES", 6400, 1, kMedium});
    engine::add_to_score(g, 100000);
}

// The lock and the two-ball launch write the ball slots themselves and empty the hole's
// timer, so the hole neither holds nor ejects the ball afterwards.
void lock_ball(Game& g) {
    TemlowRules& r = rules_of(g);
    fields(g).ball_one_locked = 1;
    put_ball(g, 0, 284, 336, 0, 0);
    // Whichever slot entered the hole, play goes on with slot 0 at rest at (284, 336), and slot 1
    // is switched off.
    g.BallSlot.active[1] = 0;
    r.kickout_timer[kCurvePitTimer].reset();
    g.element_cooldown = 15;
    show(g, {"BALL 1 LOCKED", 25600, 1, kLarge});
    set_lamp(g, 53, kLit);
    set_lamp(g, 51, kLit);
}

void two_ball_launch(Game& g) {
    TemlowRules& r = rules_of(g);
    fields(g).ball_one_locked = 0;
    // Slot 1 starts from the blow-out hole's eject point and velocity. Timed mode 1 then runs for
    // 45 seconds with the jackpot lit.
    put_ball(g, 0, 284, 336, 0, -300);
    put_ball(g, 1, 197, 18, 150, -100);
    r.kickout_timer[kCurvePitTimer].reset();
    g.element_cooldown = 20;
    show(g, {"BALL LAUNCHED", 3200, 1, kMedium});
    g.timed_mode = 1;
    g.mode_seconds = 45;
    g.mode_tick = -40;
    r.jackpot_lit = 1;
    set_lamp(g, 53, kLit);
    set_lamp(g, 51, kLit);
}

// With the lock lit, the lock is cleared on any visit. With two balls in play the visit gets only
// the plain award; otherwise the first visit locks ball one and the next launches both.
void curve_award(Game& g) {
    PlayerFields f = fields(g);
    ++rules_of(g).part_hits[kCurveHole];
    if (f.lock_lit != 1) {
        plain_curve_award(g);
        return;
    }
    set_lamp(g, 3, kLit);
    f.lock_lit = 0;
    if (two_balls_in_play(g)) plain_curve_award(g);
    else if (f.ball_one_locked == 0) lock_ball(g);
    else two_ball_launch(g);
}

// ---- the pit's awards ----

void pit_award(Game& g) {
    // Checked in order: a lit jackpot, timed mode 4, pit_level 0, then an unlit pit stop. Only
    // then does a pit stop start timed mode pit_level + 1 (levels 1-3 give modes 2-4, for 15
    // seconds). Levels above 3 pay the mystery bonus.
    TemlowRules& r = rules_of(g);
    PlayerFields f = fields(g);
    ++r.part_hits[kPit];
    if (r.jackpot_lit) {
        show(g, {"JACKPOT!!", 4800, 1, kLarge});
        end_timed_mode(g);
        engine::add_to_score(g, f.jackpot_value);
        r.jackpot_lit = 0;
        append_number(g, f.jackpot_value, 10630);
        engine::start_sweep(g, engine::kFallingSweep, 26000, 7, 0x0C);
        return;
    }
    if (g.timed_mode == 4) {
        show(g, {"REFUELED-15M", 3200, 1, kMedium});
        engine::add_to_score(g, 15000000);
        end_timed_mode(g);
        f.pit_level_ready = 1;
        engine::start_sweep(g, engine::kFallingSweep, 26000, 7, 0x0C);
        return;
    }
    if (f.pit_level == 0) {
        show(g, {"NOT READY FOR PIT STOP", 4800, 1, kMedium});
        engine::add_to_score(g, 500000);
        sound_at_once(g, 0x0D, 6000);
        return;
    }
    if (r.pit_stop_lit == 0) {
        show(g, {"SHOOT RAMPS TO LIGHT PITSTOP", 4800, 1, kMedium});
        sound_at_once(g, 0x0D, 6000);
        return;
    }
    set_lamp(g, 5, kLit);
    r.pit_stop_lit = 0;
    show(g, {"PIT STOP", 4800, 3, kLarge});
    g.mode_tick = -40;
    // With ramp_bits cleared, both ramps must be shot again before rules_tail relights the pit
    // stop.
    f.ramp_bits = 0;
    engine::start_sweep(g, engine::kFallingSweep, 10000, 7, 0);
    const uint16_t level = f.pit_level;
    if (level >= 1 && level <= 3) {
        g.timed_mode = uint8_t(level + 1);
        g.mode_seconds = 15;
        return;
    }
    show(g, {"MYSTERY BONUS", 6400, 1, kMedium});
    engine::add_to_score(g, f.mystery_value);
    append_number_large(g, f.mystery_value, 10607);
    // The ladder restarts: lamps 6-8 relit, and pit_level_ready set so the next pair of ramps
    // raises pit_level to 1.
    f.pit_level = 0;
    set_lamps(g, 6, 8, kLit);
    f.pit_level_ready = 1;
}

// ---- the extra-ball and finish-line saucers' awards ----

void extra_ball_award(Game& g) {
    // Visits 1-8 count toward the extra ball, and the eighth awards it. From visit 9, each run of
    // eight counts again, and the group (c - 1) / 8, capped at 5, picks the award paid on its
    // eighth visit. Example: c = 9 shows "1 OF 8 FOR 10 MIL"; c = 16 gives p = 7 in group 1 and
    // pays 10,000,000.
    PlayerFields f = fields(g);
    ++rules_of(g).part_hits[kExtraBallSaucer];
    f.extra_ball_hits += 1;
    const uint16_t c = f.extra_ball_hits;
    if (c <= 8) {
        std::string text = "1 OF 8 FOR EXTRABALL";
        text[0] = char('0' + c);
        engine::start_sweep(g, engine::kSlowRisingSweep, 10000, 9, 0);
        if (c < 8) {
            show(g, {text, 6400, 1, kMedium});
            return;
        }
        g.extra_ball = 1;
        set_lamp(g, 46, kBlinking);
        show(g, {"EXTRA BALL", 6400, 1, kLarge});
        engine::start_sweep(g, engine::kRisingSweep, 10000, 0x0D, 0);
        return;
    }
    const uint16_t p = uint16_t((c - 1) % 8);
    const uint16_t group = std::min<uint16_t>(uint16_t((c - 1) / 8), 5);
    const SaucerAward& a = shared::entry_of(ExtraBallSaucerAwards, int64_t(group) - 1);
    if (p + 1 < 8) {
        std::string text(a.count_text);
        text[0] = char('0' + p + 1);
        show(g, {text, 6400, 1, kMedium});
        return;
    }
    engine::add_to_score(g, a.award);
    show(g, {a.award_text, 6400, 1, kMedium});
}

void finish_line_award(Game& g) {
    // While left_ramp_flag is set (by a left-ramp shot, cleared by leave_ramp_handler), a visit
    // only clears it. Otherwise an unlit finish line pays 500,000. A lit one pays the next place
    // and clears race_bits, so all three race parts are needed again.
    TemlowRules& r = rules_of(g);
    PlayerFields f = fields(g);
    ++r.part_hits[kFinishLineSaucer];
    if (r.left_ramp_flag == 1) {
        r.left_ramp_flag = 0;
        return;
    }
    if (f.finish_line_lit == 0) {
        show(g, {"500,000", 6400, 6, kLarge});
        engine::add_to_score(g, 500000);
        engine::start_sweep(g, engine::kSlowRisingSweep, 10000, 0x0D, 0);
        return;
    }
    f.finish_line_lit = 0;
    f.race_bits = 0;
    set_lamps(g, 9, 12, kLit);
    engine::start_sweep(g, engine::kRisingSweep, 4000, 8, 0);
    f.finish_places += 1;
    // Example: the first lit finish moves finish_places from 0 to 1, pays third place, 3,000,000,
    // and sets lamp 15 unlit.
    const PlaceAward& a = shared::entry_of(FinishPlaceAwards, int64_t(f.finish_places) - 1);
    set_lamp(g, a.lamp, kUnlit);
    show(g, {a.text, 4800, 3, kLarge});
    engine::add_to_score(g, a.award);
}

// ---- the blow-out hole's awards ----

void blowout_award(Game& g) {
    // A lit jackpot pays twice the jackpot value, and timed mode 3 pays 10,000,000. Otherwise each
    // visit adds 1,000,000 to the mystery value and pays 100,000 times the visits so far, so the
    // third visit pays 300,000.
    TemlowRules& r = rules_of(g);
    PlayerFields f = fields(g);
    if (r.jackpot_lit) {
        engine::start_sweep(g, engine::kRisingSweep, 5000, 0x0D, 0);
        show(g, {"DOUBLE JACKPOT", 4800, 1, kLarge});
        end_timed_mode(g);
        engine::add_to_score(g, uint32_t(2u * f.jackpot_value));
        append_number(g, f.jackpot_value, 10630);
        r.jackpot_lit = 0;
        return;
    }
    if (g.timed_mode == 3) {
        show(g, {"NEW TIRES-10M", 3200, 1, kMedium});
        engine::add_to_score(g, 10000000);
        end_timed_mode(g);
        f.pit_level_ready = 1;
        engine::start_sweep(g, engine::kFallingSweep, 13000, 9, 0x0C);
        return;
    }
    engine::start_sweep(g, engine::kSlowRisingSweep, 8000, 0x0F, 0);
    f.blowout_hits += 1;
    f.mystery_value += 1000000;
    show(g, {"1M ADDED TO MYSTERY BONUS", 4800, 1, kMedium});
    const uint32_t amount = uint32_t(f.blowout_hits) * 100000u;
    engine::add_to_score(g, amount);
    append_number_large(g, amount, 10590);
}

// ---------------------------------------------------------------- hole lamps

// A hole's lamp is lit whenever its hole holds no ball: a hold that ended without its eject
// (the engine empties the timer of a ball it lost, as after a tilt) lights it again.
void hole_lamps_follow_their_timers(Game& g) {
    TemlowRules& r = rules_of(g);
    // Both saucers share one timer, as do the curve and the pit. A lamp that is off in either form
    // (kUnlit or the display's kOff) is relit while its timer is 0. A blinking lamp is left as it
    // is.
    static constexpr struct {
        HoleTimer t;
        int lamp;
    } kLamps[] = {{kSaucerTimer, 50}, {kSaucerTimer, 52}, {kCurvePitTimer, 51}, {kCurvePitTimer, 53}, {kBlowoutTimer, 49}};
    for (const auto& l : kLamps) {
        const uint8_t state = lamp(g, l.lamp);
        if (r.kickout_timer[l.t].value == 0 && (state == kUnlit || state == display::lamp::kOff))
            set_lamp(g, l.lamp, kLit);
    }
}

}  // namespace

// Called by the awards that finish a timed mode's shot, and by drain_rules when a ball drains with
// the jackpot lit.
void end_timed_mode(Game& g) {
    g.timed_mode = 0;
    g.mode_seconds = 0;
    g.mode_tick = 0;
}

// ---------------------------------------------------------------- the speedometer

void draw_speedometer(Game& g, uint16_t value) {
    // Draws the last three characters of the blank-filled number text with digit sprites 0-9 from
    // sprites.extra, and sprite 10 for a blank. Example: 245 draws sprites 2, 4, 5; 7 draws 10,
    // 10, 7. Values above 999 keep only their last three digits.
    rules_of(g).speedometer_shown = value;
    const display::NumberText t = display::number_text(value);
    const std::string_view text = t.view();  // a blank, then ten places
    std::vector<display::PlanarSprite>& digits = g.VideoData.sprites.extra;
    // speedometer_shown is updated even when the sprites are missing and nothing is drawn.
    if (digits.size() < 11) return;
    for (size_t i = 0; i < 3; ++i) {
        const char c = text[text.size() - 3 + i];
        const size_t k = c >= '0' && c <= '9' ? size_t(c - '0') : 10;
        display::PlanarSprite& s = digits[k];
        s.x = kSpeedometerX[i];
        s.y = kSpeedometerY;
        display::blit_sprite_both_pages(g, s);
    }
}

// ---------------------------------------------------------------- the element handlers

void green_lights_handler(Game& g, uint8_t) {
    // Hits 1-10 light lamps 36-45 in turn. The eleventh pays 5,000,000, turns those lamps off and
    // restarts the count at 0.
    PlayerFields f = fields(g);
    f.green_light_count += 1;
    g.element_cooldown = 15;
    if (f.green_light_count < 11) {
        set_lamp(g, 35 + f.green_light_count, kLit);
        show(g, {"GO - GREEN LIGHT", 4800, 1, kMedium});
        sound_at_once(g, 0x0C, 9000);
        return;
    }
    f.green_light_count = 0;
    set_lamps(g, 36, 45, kUnlit);
    show(g, {"ALL GREEN LIGHTS - 5M", 4800, 1, kMedium});
    engine::add_to_score(g, 5000000);
    engine::start_sweep(g, engine::kRisingSweep, 9000, 9, 0);
}

void race_gate_handler(Game& g, uint8_t) {
    auto& b = ball(g);
    TemlowRules& r = rules_of(g);
    // Above y 200 this is the race-track gate: the sign of vx picks the text, and race bit 0 is
    // set. Below, it is a one-way gate: a ball with vx >= 0 has vx reversed, x and y each moved
    // back by one, and ball_override set.
    if (b.y < 200) {
        ++r.part_hits[kRaceTrackGate];
        show(g, {b.vx < 0 ? "ONTO THE RACE TRACK" : "SHOOTING OFF THE RACE TRACK", 4800, 1, kMedium});
        fields(g).race_bits |= 1;
        g.dispatch_lock = 10;
        g.element_cooldown = 10;
        sound_at_once(g, 0x0F, 15000);
        return;
    }
    ++r.part_hits[kOneWayGate];
    if (b.vx >= 0) {
        b.vx = int16_t(-b.vx);
        b.x = int16_t(b.x - 1);
        b.y = int16_t(b.y - 1);
        g.ball_override = 1;
    }
    g.dispatch_lock = 2;
}

void speed_trap_handler(Game& g, uint8_t) {
    auto& b = ball(g);
    // Level 1 is the value leave_ramp_handler requires before it acts.
    b.level = 1;
    g.element_cooldown = 1;
    // Only a ball at x <= 200 with vy <= -20 is measured. measured_speed keeps -vy, and the
    // speedometer shows half of it. Example: vy = -480 stores 480 and shows 240, the speed at
    // which temlow_ramps_handler lights the lock.
    if (b.x <= 200 && b.vy <= -20) {
        g.element_cooldown = 15;
        draw_speedometer(g, uint16_t(-b.vy / 2));
        rules_of(g).measured_speed = uint16_t(-b.vy);
    }
}

void leave_ramp_handler(Game& g, uint8_t colour) {
    if (ball(g).level != 1) return;
    // Clearing left_ramp_flag lets the next finish-line saucer visit pay again.
    rules_of(g).left_ramp_flag = 0;
    engine::leave_ramp_handler(g, colour);
}

void temlow_targets_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    // The target is the first bound above the ball's y, so y 160 picks target 1. A ball at y 207
    // or more picks target 5, the sixth.
    static constexpr int16_t kBelow[5] = {155, 168, 181, 194, 207};
    size_t t = 5;
    for (size_t i = 0; i < 5; ++i)
        if (ball(g).y < kBelow[i]) {
            t = i;
            break;
        }
    g.element_cooldown = 1;
    // A target already down adds no score and no sound.
    if (f.target_flags[t] != 0) return;
    f.target_flags[t] = 1;
    set_lamp(g, 16 + int(t), kUnlit);
    set_lamp(g, 22 + int(t), kUnlit);
    bool all = true;
    for (size_t i = 0; i < 6; ++i) all = all && f.target_flags[i] != 0;
    // With all six down, the bank resets: lamps 16-21 blink, lamps 22-27 light, 1,000,000 is paid,
    // lap bit 7 is set, and the MPH multiplier rises by one up to 6.
    if (!all) {
        engine::add_to_score(g, 10000);
    } else {
        for (size_t i = 0; i < 6; ++i) f.target_flags[i] = 0;
        set_lamps(g, 16, 21, kBlinking);
        set_lamps(g, 22, 27, kLit);
        engine::add_to_score(g, 1000000);
        f.lap_bits |= 0x80;
        if (f.MphMultiplier < 6) {
            f.MphMultiplier += 1;
            show(g, {shared::entry_of(MphMultiplierTexts, int64_t(f.MphMultiplier) - 2), 3200, 1, kLarge});
            append_medium(g, "MPH MULTIPLIER INCREASE", 8982);
        }
    }
    request_sound(g, 1);
    g.element_cooldown = 1;
}

void extra_ball_finish_saucers_handler(Game& g, uint8_t colour) {
    ball(g).level = 0;
    // Both saucers share one handler and one timer; each callback picks the saucer by the ball's x
    // against 140. Only the finish-line saucer moves the ball to (27, 187) and counts a bonus
    // item.
    auto first = [](Game& gg) {
        auto& b = ball(gg);
        if (b.x >= 140) {
            set_lamp(gg, 50, kUnlit);
            fields(gg).lap_bits |= 0x01;
            return;
        }
        b.x = 27;
        b.y = 187;
        gg.ball_override = 1;
        set_lamp(gg, 52, kUnlit);
        fields(gg).lap_bits |= 0x02;
        ++gg.bonus_counts[kBonusFinishLines];
    };
    auto award = [](Game& gg) {
        if (ball(gg).x > 140) extra_ball_award(gg);
        else finish_line_award(gg);
    };
    auto out = [](Game& gg) {
        if (ball(gg).x > 140) {
            eject(gg, 234, 27, -80, 0);
            set_lamp(gg, 50, kLit);
        } else {
            eject(gg, 28, 191, 0, 30);
            set_lamp(gg, 52, kLit);
        }
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kSaucerTimer], kHole, first, award, out);
}

void curve_and_pit_handler(Game& g, uint8_t colour) {
    // The curve hole (x 200 and up) and the pit share kCurvePitTimer. Entry sets lap bit 3 and
    // counts a curve, or lap bit 2 and counts a pit stop. Both eject from (133, 110) and relight
    // both lamps.
    auto first = [](Game& gg) {
        PlayerFields f = fields(gg);
        if (ball(gg).x >= 200) {
            set_lamp(gg, 53, kUnlit);
            f.lap_bits |= 0x08;
            ++gg.bonus_counts[kBonusCurves];
        } else {
            set_lamp(gg, 51, kUnlit);
            f.lap_bits |= 0x04;
            ++gg.bonus_counts[kBonusPitStops];
        }
    };
    auto award = [](Game& gg) {
        if (ball(gg).x > 200) curve_award(gg);
        else pit_award(gg);
    };
    auto out = [](Game& gg) {
        eject(gg, 133, 110, 25, 150);
        set_lamp(gg, 51, kLit);
        set_lamp(gg, 53, kLit);
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kCurvePitTimer], kHole, first, award, out);
}

void blowout_hole_handler(Game& g, uint8_t colour) {
    auto first = [](Game& gg) {
        set_lamp(gg, 49, kUnlit);
        fields(gg).lap_bits |= 0x10;
        ++gg.bonus_counts[kBonusBlowouts];
    };
    auto out = [](Game& gg) {
        // Same point and velocity as ball 1 of two_ball_launch.
        eject(gg, 197, 18, 150, -100);
        set_lamp(gg, 49, kLit);
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kBlowoutTimer], kHole, first, blowout_award, out);
}

void temlow_ramps_handler(Game& g, uint8_t) {
    TemlowRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // The right ramp (x >= 140) sets race bit 1, lap bit 5 and ramp bit 0, and pays nothing. The
    // left ramp sets race bit 2, lap bit 6, ramp bit 1 and left_ramp_flag, and pays by speed.
    if (ball(g).x >= 140) {
        ++r.part_hits[kRightRamp];
        f.lap_bits |= 0x20;
        f.race_bits |= 0x02;
        f.ramp_bits |= 0x01;
        engine::start_sweep(g, engine::kDoubleFallingSweep, g.sample_rate, 0x0F, 0x0D);
        g.element_cooldown = 3;
        return;
    }
    ++r.part_hits[kLeftRamp];
    f.race_bits |= 0x04;
    f.lap_bits |= 0x40;
    f.ramp_bits |= 0x02;
    r.left_ramp_flag = 1;
    // The last speed stored by speed_trap_handler.
    const uint16_t s = r.measured_speed;
    std::string_view text;
    uint8_t font = kMedium;
    if (g.timed_mode == 2) {
        text = "TUNE UP-5M";
        engine::add_to_score(g, 5000000);
        end_timed_mode(g);
        f.pit_level_ready = 1;
        engine::start_sweep(g, engine::kRisingSweep, 20000, 0x0F, 6);
        engine::start_sweep(g, engine::kSlowRisingSweep, 20000, 6, 0);
    } else {
        uint16_t rate;
        // From 480 up, a shot with the lock unlit and fewer than two balls in play lights the lock
        // (lamp 3 blinking).
        if (s < 200) text = "GET THAT CAR MOVING!", rate = 14000;
        else if (s < 300) text = "SPEED UP!!", rate = 14000;
        else if (s < 400) text = "240MPH WILL LIGHT BALL LOCK", rate = 13000;
        else if (s < 440) text = "DOWN THE STRAIGHT AWAY!", rate = 12000;
        else if (s < 460) text = "RACING THROUGH TURN 1", rate = 10000;
        else if (s < 480) text = "240MPH WILL LIGHT BALL LOCK", rate = 9000;
        else if (f.lock_lit == 1) text = "BURNING DOWN THE FINAL STRETCH", rate = 8000;
        else if (two_balls_in_play(g)) text = "BURNING DOWN THE FINAL STRETCH", rate = 6000;
        else {
            f.lock_lit = 1;
            set_lamp(g, 3, kBlinking);
            text = f.ball_one_locked == 1 ? "DEAD MAN = RELEASE BALLS" : "DEAD MAN CURVE = LOCK BALL";
            rate = 6000;
        }
        // Too wide for the medium font in one line: the small font shows it whole.
        if (text.size() * 11 > 320) font = kSmall;
        engine::start_sweep(g, engine::kSlowRisingSweep, rate, 6, 0);
    }
    show(g, {text, 9600, 11, font});
    // Pays s / 2 times 10,000, once per multiplier step and at least once. Example: s = 480 pays
    // 2,400,000 each time, 7,200,000 at multiplier 3.
    const uint32_t award = uint32_t(s >> 1) * 10000u;
    for (uint16_t k = 0; k < std::max<uint16_t>(f.MphMultiplier, 1); ++k) engine::add_to_score(g, award);
    g.element_cooldown = 15;
}

void outlanes_handler(Game& g, uint8_t) {
    show(g, {"500,000", 6400, 1, kLarge});
    engine::add_to_score(g, 500000);
    sound_at_once(g, 0x0F, 9000);
    g.element_cooldown = 15;
}

namespace {
// A handler that also counts its contacts.
template <engine::ElementHandler H>
constexpr engine::ElementHandler counted = shared::counted_in<rules_of, H>;
}  // namespace

// Indexed by colour - 0xAA. Colours 0xAA-0xC6 use cooldown_only_handler, 0xC7-0xD0 get the
// handlers above with their contacts counted, and the rest get no_element_handler.
const engine::TriggerJumpTable TriggerJumpTable = [] {
    engine::TriggerJumpTable t{};
    t.fill(engine::no_element_handler);
    auto at = [&](int colour, engine::ElementHandler h) { t[size_t(colour - 0xAA)] = h; };
    for (int c = 0xAA; c <= 0xC6; ++c) at(c, engine::cooldown_only_handler);
    at(0xC7, counted<green_lights_handler>);
    at(0xC8, counted<race_gate_handler>);
    at(0xC9, counted<speed_trap_handler>);
    at(0xCA, counted<leave_ramp_handler>);
    at(0xCB, counted<temlow_targets_handler>);
    at(0xCC, counted<extra_ball_finish_saucers_handler>);
    at(0xCD, counted<curve_and_pit_handler>);
    at(0xCE, counted<blowout_hole_handler>);
    at(0xCF, counted<temlow_ramps_handler>);
    at(0xD0, counted<outlanes_handler>);
    return t;
}();

// ---------------------------------------------------------------- the common exit

void TemlowRules::rules_tail(Game& g) {
    // All eight lap bits (both saucers, pit, curve, blow-out, both ramps, full target bank)
    // complete a lap. A lap pays 10,000,000 times the lap number capped at 3 and turns lamp 27 + n
    // off.
    PlayerFields f = fields(g);
    if (f.lap_bits == 0xFF) {
        f.lap_bits = 0;
        f.lap_count += 1;
        const uint16_t n = std::min<uint16_t>(f.lap_count, 3);
        set_lamp(g, 27 + n, kUnlit);
        show(g, {shared::entry_of(LapTexts, int64_t(n) - 1), 4800, 1, kMedium});
        engine::add_to_score(g, 10000000u * n);
    }
    if (f.ramp_bits == 3) {
        pit_stop_lit = 1;
        f.ramp_bits = 0;
        // The lamp uses pit_level before the increment below, so at pit_level 0, lamp 6 goes out
        // and pit_level becomes 1.
        set_lamp(g, 6 + std::min<uint16_t>(f.pit_level, 3), kUnlit);
        set_lamp(g, 5, kBlinking);
        if (f.pit_level_ready == 1) {
            f.pit_level_ready = 0;
            f.pit_level += 1;
        }
    }
    if (f.race_bits == 7 && f.finish_line_lit != 1) {
        f.finish_line_lit = 1;
        set_lamps(g, 9, 12, kBlinking);
        show(g, {"GO FOR THE FINISH LINE", 4800, 1, kMedium});
    }
}

// ---------------------------------------------------------------- the bumper hook

void TemlowRules::bumper_contact(Game& g, int slot, uint8_t) {
    // Upper bumpers (y < 200, lamp 1 or 2 by x) raise the jackpot by 1,000,000 and add 50,000.
    // Lower ones (lamp 47 or 48) add 5,000. Score is written straight into PlayerState with
    // score_changed set, not through add_to_score.
    if (g.tilted) return;
    g.bumper_kick = uint8_t(g.TuningParams[2]);
    g.bumper_cooldown = 3;
    const int16_t x = g.BallSlot.x[slot], y = g.BallSlot.y[slot];
    Game::LampFlashSlot& flash = g.LampFlashSlots[0];
    if (y < 200) {
        request_sound(g, 0);
        const uint8_t n = x < 70 ? 1 : 2;
        set_lamp(g, n, kUnlit);
        flash = {n, 3};
        PlayerFields f = fields(g);
        f.jackpot_value += 1000000;
        g.PlayerState.set_score(g.PlayerState.score() + 50000);
        g.score_changed = 1;
        show(g, {"JACKPOT NOW AT", 3840, 1, kMedium});
        append_number(g, f.jackpot_value, 7763);
        return;
    }
    g.PlayerState.set_score(g.PlayerState.score() + 5000);
    g.score_changed = 1;
    request_sound(g, 2);
    const uint8_t n = x >= 145 ? 48 : 47;
    flash = {n, 5};
    set_lamp(g, n, kUnlit);
}

// ---------------------------------------------------------------- blocks inside the engine

void TemlowRules::frame_rules(Game& g) {
    // Counts upper_kick_window down to 0, one step a frame.
    if (g.upper_kick_window) --g.upper_kick_window;
    hole_lamps_follow_their_timers(g);
    // A second ball that came back down the shooter lane is launched like the first (of two
    // balls in the lane, the upper one first).
    tables::shared::keep_shooter_lane_ball_launchable(g, engine::BallSlotBlock::kSlots);
}

void TemlowRules::launch_rules(Game& g) {
    set_lamps(g, 31, 35, kLit);
    show(g, {"THE RACE BEGINS!", 5120, 1, kMedium});
    request_sound(g, engine::sfx::kLaunch);
}

void TemlowRules::bonus_cut_short(Game& g) { g.bonus_counts.fill(0); }

void TemlowRules::drain_rules(Game& g, int slot, bool) {
    engine::BallSlotBlock& s = g.BallSlot;
    s.level[slot] = 0;
    // Only when the jackpot is lit: the jackpot and its timed mode end. If ball 0 drained while
    // ball 1 is active, ball 1 moves into slot 0.
    if (!jackpot_lit) return;
    jackpot_lit = 0;
    end_timed_mode(g);
    if (slot != 0 || !s.active[1]) return;
    // Ball 1 takes the slot of ball 0, which plays on.
    tables::shared::move_ball_slot(g, 1, 0);
    s.level[1] = 0;
}

void TemlowRules::ball_end_rules(Game& g, BallEnd at) {
    switch (at) {
        case BallEnd::Start:
            // Start clears three slots' levels. ShootAgain relights lamp 46, which
            // extra_ball_award set blinking. Finish sets lamps 31-35 blinking again, as in a new
            // player's state.
            for (int s = 0; s < 3; ++s) g.BallSlot.level[s] = 0;
            break;
        case BallEnd::ShootAgain:
            set_lamp(g, 46, kLit);
            break;
        case BallEnd::Finish:
            set_lamps(g, 31, 35, kBlinking);
            break;
        default:
            break;
    }
}

bool TemlowRules::draw_flippers_palette(Game& g, uint16_t frame) {
    return tables::shared::draw_flippers_palette(g, tables::shared::kTemlowFlipperPalette, frame);
}

// ---------------------------------------------------------------- state and variables

void TemlowRules::init_player_state(Game& g) {
    uint8_t* lamps = g.PlayerState.lamp_list();
    // Same layout as AttractLamps: entry 0 the order counter, then the lamps, and kLampCount + 1
    // the end byte.
    lamps[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) lamps[n] = 0;
    for (int n = 3; n <= 5; ++n) lamps[n] = kLit;
    lamps[6] = kUnlit;
    for (int n = 7; n <= 30; ++n) lamps[n] = kLit;
    for (int n = 31; n <= 35; ++n) lamps[n] = kBlinking;
    for (int n = 36; n <= 45; ++n) lamps[n] = kUnlit;
    lamps[46] = kLit;
    lamps[kLampCount + 1] = 0xFF;

    PlayerFields f = fields(g);
    f.mystery_value = 10000000;
    f.MphMultiplier = 1;
    f.jackpot_value = 40000000;
    // Set so the first completed pair of ramps raises pit_level from 0 to 1.
    f.pit_level_ready = 1;

    g.attract_lamps.assign(AttractLamps.begin(), AttractLamps.end());
}

void TemlowRules::register_variables(Game& g, engine::VarRegistry& v) {
    // Player fields are registered by offset and width in PlayerState.bytes; the rules' own fields
    // and flash slot 0 are registered by reference. Each kickout timer is also handed to the
    // engine.
    uint8_t* b = g.PlayerState.bytes.data();
    auto field = [&](std::string_view name, size_t at, uint8_t width) { v.add_bytes(name, b + at, width, false); };
    field("race_bits", off::race_bits, 1);
    field("finish_line_lit", off::finish_line_lit, 1);
    field("finish_places", off::finish_places, 2);
    field("ball_one_locked", off::ball_one_locked, 1);
    field("mystery_value", off::mystery_value, 4);
    for (size_t i = 0; i < 6; ++i) field("target_flags[" + std::to_string(i) + "]", off::target_flags + i, 1);
    field("MphMultiplier", off::MphMultiplier, 2);
    field("green_light_count", off::green_light_count, 1);
    field("lock_lit", off::lock_lit, 1);
    field("blowout_hits", off::blowout_hits, 2);
    field("jackpot_value", off::jackpot_value, 4);
    field("pit_level", off::pit_level, 2);
    field("ramp_bits", off::ramp_bits, 1);
    field("lap_bits", off::lap_bits, 1);
    field("lap_count", off::lap_count, 2);
    field("extra_ball_hits", off::extra_ball_hits, 2);
    field("pit_level_ready", off::pit_level_ready, 1);

    v.add("measured_speed", measured_speed);
    v.add("jackpot_lit", jackpot_lit);
    v.add("pit_stop_lit", pit_stop_lit);
    v.add("left_ramp_flag", left_ramp_flag);
    v.add("flash_lamp", g.LampFlashSlots[0].lamp);
    v.add("flash_countdown", g.LampFlashSlots[0].count);
    v.add("speedometer_shown", speedometer_shown);
    for (size_t i = 0; i < kickout_timer.size(); ++i) {
        v.add("kickout_timer[" + std::to_string(i) + "]", kickout_timer[i].value);
        engine::register_kickout_timer(g, kickout_timer[i]);
    }
}

}  // namespace tables::temlow
