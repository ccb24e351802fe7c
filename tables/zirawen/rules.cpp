/*
 * Implements ZIRAWEN's rules. The engine dispatches each trigger colour through TriggerJumpTable
 * to an element handler, and these handlers pay awards, light lamps and advance progress.
 * Per-player progress lives in the current player's block, reached through PlayerFields views.
 * Table-wide state, such as the dinosaur bits, the volcano halves, the gate and the animation,
 * lives in ZirawenRules members. The cavern, the kick-out pair and the saucer pair each go through
 * engine::kickout_hole with a first-contact step, an award and an eject step. The lock and the
 * multiball release instead reset the cavern's timer so the visit ends without an eject.
 * multi_play_award_check runs first in most awards and replaces them while extra balls or STAMPEDE
 * run. The engine's frame, drain, ball-end and tally hooks keep the gate, timers, animation and
 * MULTI-PLAY bonus in step, and the common exit checks for a completed set of dinosaur lights.
 */
#include "tables/zirawen/rules.h"

#include <algorithm>
#include <string>

#include "display/dmd.h"
#include "display/dot_text.h"
#include "display/score.h"
#include "engine/end_of_ball.h"
#include "engine/sound.h"
#include "engine/variables.h"
#include "tables/shared/map_cells.h"
#include "tables/shared/palette_flippers.h"

namespace tables::zirawen {

using engine::Game;
using engine::set_lamp;
using shared::set_lamps;

// The cast is unchecked, so g.rules must hold a ZirawenRules whenever any routine here runs.
ZirawenRules& rules_of(Game& g) { return static_cast<ZirawenRules&>(*g.rules); }
// Builds a new view over whichever player is current at the call. Writes through it land in that
// player's block, so a view kept across a player change would edit the wrong player.
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

namespace {

// ---------------------------------------------------------------- messages and sounds

void show(Game& g, const Message& m) { shared::show_message(g, m); }

// A value appended to the message just started, in its dot colour (FFh back after it): in
// the medium font or the large one.
void append_value(Game& g, const Message& m, uint32_t value, uint16_t at, uint8_t font) {
    ZirawenRules& r = rules_of(g);
    const display::NumberText t = display::number_text(value);
    // The appended digits take the message's colour, and dmd_dot_colour goes back to FFh
    // afterwards so that later text is not drawn in that colour.
    g.dmd_dot_colour = m.colour;
    if (font == kLarge) display::dmd_append_large(g, t.view(), at);
    else display::dmd_append_medium(g, t.view(), at);
    g.dmd_dot_colour = 0xFF;
    // The appended text, its place and its colour are recorded in shown, next to the message that
    // show started.
    r.shown.appended = std::string(t.view());
    r.shown.append_offset = at;
    r.shown.append_colour = m.colour;
}
void show_with_value(Game& g, const Message& m, uint32_t value, uint16_t at, uint8_t font) {
    // show must come first, because append_value adds to the message that is already started.
    show(g, m);
    append_value(g, m, value, at, font);
}

using shared::request_sound;
using shared::sound_at_once;

engine::Game::CurrentBallBlock& ball(Game& g) { return g.CurrentBall; }

void end_timed_mode(Game& g) {
    // All three fields are cleared, so no mode remains and no seconds are left to count down.
    g.timed_mode = 0;
    g.mode_seconds = 0;
    g.mode_tick = 0;
}

void start_timed_mode(Game& g, uint8_t mode) {
    g.timed_mode = mode;
    // Every timed mode starts with 15 seconds and mode_tick at 30, whichever mode it is.
    g.mode_seconds = 15;
    g.mode_tick = 30;
}

// ---------------------------------------------------------------- holes

constexpr engine::HoleTiming kHole{90, 85, true, 0x0B, false};
// This timing differs from kHole only in its third value, and kSaucer differs from kHole only in
// its fifth value.
constexpr engine::HoleTiming kCavern{90, 85, false, 0x0B, false};
constexpr engine::HoleTiming kSaucer{90, 85, true, 0x0B, true};

// The cavern shares this eject point with both egg saucers, whose out step also uses it.
constexpr int16_t kCavernExitX = 172, kCavernExitY = 86, kCavernExitVx = 30, kCavernExitVy = 100;
constexpr int16_t kLaneX = 284, kLaneY = 336;

// Every eject here passes the same final argument, 15.
void eject(Game& g, int16_t x, int16_t y, int16_t vx, int16_t vy) { engine::eject_ball(g, x, y, vx, vy, 15); }

// The ball of `slot` at a point with a velocity, on the playfield, active.
void put_ball(Game& g, int slot, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    engine::BallSlotBlock& s = g.BallSlot;
    s.active[slot] = 1;
    s.x[slot] = x;
    s.y[slot] = y;
    s.vx[slot] = vx;
    s.vy[slot] = vy;
    // The fractions and the level are cleared so the ball starts exactly at the point and on the
    // playfield level, whatever ramp it left.
    s.x_fraction[slot] = s.y_fraction[slot] = 0;
    s.level[slot] = 0;
}

// ---- the cavern's awards ----

// The lock takes the ball in play away and puts it at rest in the shooter lane; the visit
// ends there (the cavern's timer is emptied: no hold, no eject).
void lock_ball(Game& g) {
    PlayerFields f = fields(g);
    f.locks_made += 1;
    f.cavern_lock_lit = 0;
    set_lamp(g, 10, kUnlit);
    show(g, {"BALL LOCKED", 320, 3, kLarge});
    // Any second or third ball is taken away, and ball 0 waits at rest at (284,336). Because its x
    // is 284, at least 280, the next frame_rules call opens the shooter-lane gate again.
    g.BallSlot.active[1] = 0;
    g.BallSlot.active[2] = 0;
    put_ball(g, 0, kLaneX, kLaneY, 0, 0);
    g.element_cooldown = 10;
    set_lamp(g, 12, kUnlit);
    // Emptying the cavern's timer ends the visit here, so kickout_hole neither holds nor ejects
    // the ball that was just moved to the lane.
    rules_of(g).kickout_timer[kCavernTimer].reset();
}

void skill_shot(Game& g) {
    ++rules_of(g).part_hits[kSkillShot];
    show(g, {"SKILL SHOT 2M", 1920, 7, kLarge});
    engine::add_to_score(g, 2000000);
    engine::start_sweep(g, engine::kRisingSweep, 4000, 0x09, 0);
    // Clearing the flag means the skill shot pays once for each time it is armed; any bumper
    // contact also clears it.
    g.skill_shot_armed = 0;
    advance_trex_lights(g);
    engine::start_sweep(g, engine::kDoubleFallingSweep, 11000, 0x0E, 0x0F);
}

void million_cavern(Game& g) {
    PlayerFields f = fields(g);
    // The level climbs to 9 and then stays there, so the single digit written at text[0] stays in
    // range. For example, the third hit gives "3 MILLION CAVERN" and 3,000,000, and the tenth and
    // later hits give 9,000,000.
    if (f.million_cavern_level < 9) f.million_cavern_level += 1;
    const uint16_t level = f.million_cavern_level;
    engine::add_to_score(g, uint32_t(level) * 1000000u);
    std::string text = "  MILLION CAVERN";
    text[0] = char('0' + level);
    show(g, {text, 2560, 2, kLarge});
    engine::start_sweep(g, engine::kFallingSweep, 10000, 0x07, 0x0C);
}

void cavern_award(Game& g) {
    // Priority order: a MULTI-PLAY award, then EXTINCTION (once, from special event 5 on), then
    // the lock if it is lit, then the skill shot, then the million cavern.
    if (multi_play_award_check(g)) return;
    PlayerFields f = fields(g);
    if (f.special_event_count >= 5 && f.extinction_done == 0) {
        f.extinction_done = 1;
        release_multiball(g);
    } else if (f.cavern_lock_lit == 1) {
        // With the lock lit, the first two visits lock balls (locks_made becomes 1, then 2). The
        // third visit releases the multiball instead, and release_multiball clears locks_made to
        // 0.
        if (f.locks_made >= 2) release_multiball(g);
        else lock_ball(g);
    } else if (g.skill_shot_armed == 1) {
        skill_shot(g);
    } else {
        million_cavern(g);
    }
}

// ---- the kick-out holes' awards ----

void kickout_award(Game& g) {
    if (multi_play_award_check(g)) return;
    // A ball past x 140 is in the right-hand (STEGOSAURUS) hole and pays 1M; otherwise it is
    // ALLOSAURUS, which pays 2M.
    if (ball(g).x > 140) {
        show(g, {"STEGOSAURUS 1M", 2560, 8, kLarge, 0x02});
        sound_at_once(g, 0x0D, 4000);
        engine::add_to_score(g, 1000000);
    } else {
        show(g, {"ALLOSAURUS 2M", 2560, 9, kLarge});
        engine::start_sweep(g, engine::kSlowRisingSweep, 12000, 0x0E, 0x0F);
        engine::add_to_score(g, 2000000);
    }
}

// ---- the saucers' awards ----

void egg_hole_award(Game& g) {
    PlayerFields f = fields(g);
    engine::start_sweep(g, engine::kFallingSweep, 11000, 0x0E, 0x0A);
    // During ICE AGE the egg hole pays the whole jackpot and ends the mode. The jackpot value is
    // not reset, so it keeps growing on later ball entries.
    if (g.timed_mode == 1) {
        end_timed_mode(g);
        show_with_value(g, {"JACKPOT  JACKPOT", 960, 1, kLarge}, f.jackpot_value, 5523, kMedium);
        engine::add_to_score(g, f.jackpot_value);
        return;
    }
    // Outside ICE AGE each entry raises the jackpot by 1,000,000; for example the starting
    // 40,000,000 becomes 41,000,000.
    f.jackpot_value += 1000000;
    g.PlayerState.set_score(g.PlayerState.score() + 50000);
    g.score_changed = 1;
    show_with_value(g, {"JACKPOT NOW AT", 960, 1, kMedium}, f.jackpot_value, 5203, kMedium);
    // The falling sweep stops again; the sound is a queued request (queued requests play at
    // the driver's normal rate, so the 5000 Hz only stays in sample_rate).
    g.pitch_sweep_counter[engine::kFallingSweep] = 0;
    g.sample_rate = 5000;
    request_sound(g, 0x0F);
    engine::add_to_score(g, 50000);
}

void left_saucer_award(Game& g) {
    PlayerFields f = fields(g);
    // Levels 1-7 pay the level times 100,000 and light lamps 14-20 one by one. Level 3, for
    // example, writes "300,000" over the leading digit and pays 300,000.
    if (f.egg_ladder_level < 7) {
        f.egg_ladder_level += 1;
        const uint16_t level = f.egg_ladder_level;
        engine::add_to_score(g, uint32_t(level) * 100000u);
        std::string text = "100,000";
        text[0] = char('0' + level);
        show(g, {text, 1920, 1, kLarge});
        sound_at_once(g, 0x0D, 15000);
        set_lamp(g, 13 + level, kLit);
        return;
    }
    // The eighth entry after level 7 empties the ladder and its lamps, advances the T-REX lights
    // and pays 5,000,000.
    f.egg_ladder_level = 0;
    set_lamps(g, 14, 20, kUnlit);
    advance_trex_lights(g);
    show(g, {"5,000,000", 2560, 7, kLarge});
    engine::add_to_score(g, 5000000);
    engine::start_sweep(g, engine::kSlowRisingSweep, 10000, 0x0F, 0);
}

void saucer_award(Game& g) {
    if (multi_play_award_check(g)) return;
    // Both saucers share one award routine; the ball's x decides which one it is, and the
    // MULTI-PLAY check comes first for both.
    if (ball(g).x >= 140) egg_hole_award(g);
    else left_saucer_award(g);
}

void set_dinosaur(Game& g, uint8_t bit, int lamp_number) {
    // The bits are a ZirawenRules member shared by all players, not a per-player field;
    // special_event_check compares them with kAllDinosaurs at the common exit.
    rules_of(g).dinosaur_bits |= bit;
    set_lamp(g, lamp_number, kBlinking);
}

}  // namespace

// ---------------------------------------------------------------- the table's own routines

bool multi_play_award_check(Game& g) {
    ZirawenRules& r = rules_of(g);
    // The balls of a multiball when one runs, else STAMPEDE's flag as one.
    const uint8_t extra = g.extra_balls_in_play > 0 ? g.extra_balls_in_play : uint8_t(r.stampede_running ? 1 : 0);
    if (extra == 0) return false;
    // During STAMPEDE the check pays a flat 500,000 and leaves multi_play_value unchanged.
    if (g.timed_mode == 2) {
        engine::add_to_score(g, 500000);
        return true;
    }
    PlayerFields f = fields(g);
    // One extra ball raises the value by 500,000 and two raise it by 1,000,000; for example the
    // starting 1,000,000 becomes 2,000,000 with two extra balls. A true result makes the caller
    // skip its own award.
    f.multi_play_value += 500000;
    if (extra != 1) f.multi_play_value += 500000;
    show_with_value(g, {"MULTI-PLAY", 2485, 7, kMedium}, f.multi_play_value, 2704, kLarge);
    return true;
}

void advance_trex_lights(Game& g) {
    PlayerFields f = fields(g);
    // The count runs 1-10 and lights lamp 58 plus the count, so the fourth light is lamp 62.
    if (f.trex_light_count < 10) {
        f.trex_light_count += 1;
        set_lamp(g, 58 + f.trex_light_count, kLit);
        return;
    }
    // The count rests at 10 with every light lit; the next call starts ICE AGE.
    f.trex_light_count = 0;
    set_lamps(g, 59, 68, kUnlit);
    start_timed_mode(g, 1);
    // Lamp 36 stays blinking until the ball-end MultiballClear step puts it out.
    set_lamp(g, 36, kBlinking);
}

void special_event_check(Game& g) {
    ZirawenRules& r = rules_of(g);
    // This is called from the common exit after each handler, and it does nothing until all six
    // dinosaur bits are set.
    if (r.dinosaur_bits != kAllDinosaurs) return;
    engine::start_sweep(g, engine::kFallingSweep, 13000, 0x0A, 0x0F);
    r.dinosaur_bits = 0;
    set_lamps(g, 30, 35, kUnlit);
    // The T-REX lights advance on every completed set, including once all six events have been
    // given.
    advance_trex_lights(g);
    PlayerFields f = fields(g);
    if (f.special_event_count >= 6) return;
    f.special_event_count += 1;
    const uint16_t n = f.special_event_count;
    // Events 1-6 light lamps 76-81 and pick texts 0-5.
    set_lamp(g, 75 + n, kLit);
    show(g, {shared::entry_of(SpecialEventTexts, int64_t(n) - 1), 2560, 12, kMedium});
    switch (n) {
        case 1:
            start_timed_mode(g, 2);
            r.stampede_running = 1;
            break;
        case 2:
            f.eruption_lit = 1;
            set_lamp(g, 26, kBlinking);
            set_lamp(g, 29, kBlinking);
            break;
        case 3:
            start_timed_mode(g, 3);
            break;
        default:
            break;  // events 4-6 act at the right ramp, the cavern and the drain
    }
}

// Writes the gate's cells into the map according to plunger_gate_closed, where 1 means closed.
void plunger_gate_update(Game& g) { shared::plunger_gate_update(g, PlungerGateCells, rules_of(g).plunger_gate_closed); }

void release_multiball(Game& g) {
    PlayerFields f = fields(g);
    f.locks_made = 0;
    f.cavern_lock_lit = 0;
    set_lamp(g, 10, kUnlit);
    show(g, {"BALLS RELEASED", 2560, 0, kLarge});
    static constexpr int16_t kY[3] = {336, 316, 296}, kVy[3] = {-680, -690, -700};
    // The three balls start together in the shooter lane at x 284, at heights 336, 316 and 296,
    // with upward speeds from -680 to -700 that increase with height.
    for (int s = 0; s < 3; ++s) put_ball(g, s, kLaneX, kY[s], 0, kVy[s]);
    g.element_cooldown = 25;
    // Two extra balls means multi_play_award_check adds 1,000,000 per award until balls drain.
    // multi_play_bonus_due adds the MULTI-PLAY item to this ball's tally.
    g.extra_balls_in_play = 2;
    f.multi_play_bonus_due = 1;
    set_lamp(g, 12, kUnlit);
    // The visit ends here, as at the lock: no hold, no eject, no second award.
    rules_of(g).kickout_timer[kCavernTimer].reset();
}

void show_dinosaur_lamps(Game& g) {
    static constexpr struct {
        uint8_t bit;
        int lamp;
    } kLamps[] = {{kVolcanoBit, 30}, {kLeftRampBit, 31}, {kLeftSaucerBit, 32},
                  {kRightRampBit, 33}, {kStegosaurusBit, 34}, {kAllosaurusBit, 35}};
    const uint8_t bits = rules_of(g).dinosaur_bits;
    // Each of lamps 30-35 blinks if its bit is set and is unlit otherwise, so the current player's
    // lamp list shows the table-wide dinosaur progress.
    for (const auto& l : kLamps) set_lamp(g, l.lamp, (bits & l.bit) ? kBlinking : kUnlit);
}

void animate_playfield(Game& g) {
    ZirawenRules& r = rules_of(g);
    const shared::PlayfieldAnimation a{r.animation_frames, shared::kThereAndBackCycle, false};
    // Once the frame count reaches kAnimationPeriod, a run of steps starts.
    if (++r.animation_frame_count >= kAnimationPeriod) {
        r.animation_frame_count = 0;
        r.animation_step = 1;
    }
    if (r.animation_redraw == 1) {
        shared::animate_playfield_sprite(g, a, r.animation, 0);
        r.animation_redraw = 0;
    }
    if (r.animation_step == 0) return;
    // Steps run from 1 to 26. Each even step, 2, 4 and so on up to 26, draws the next frame (13
    // frames per run), and the call after it draws once more because animation_redraw is set.
    // After step 26 the step returns to 0 and the run ends.
    if (r.animation_step % 2 == 0) {
        // Phase 0 of the routine: the next frame of the order, drawn into this page.
        r.animation.phase = 0;
        shared::animate_playfield_sprite(g, a, r.animation, 0);
        r.animation_redraw = 1;
    }
    r.animation_step = uint8_t(r.animation_step + 1);
    if (r.animation_step > 26) r.animation_step = 0;
}

// ---------------------------------------------------------------- the element handlers

void cavern_handler(Game& g, uint8_t colour) {
    // First contact counts one cavern for the bonus and lights lamp 12; the out step puts lamp 12
    // out again after the eject.
    auto first = [](Game& gg) {
        ++gg.bonus_counts[kBonusCaverns];
        set_lamp(gg, 12, kLit);
    };
    auto out = [](Game& gg) {
        eject(gg, kCavernExitX, kCavernExitY, kCavernExitVx, kCavernExitVy);
        set_lamp(gg, 12, kUnlit);
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kCavernTimer], kCavern, first, cavern_award, out);
}

void zirawen_target_banks_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    // Balls left of x 145 hit the left bank.
    const bool left = ball(g).x < 145;
    ++rules_of(g).part_hits[left ? kLeftBank : kRightBank];
    static constexpr int16_t kLeftBelow[4] = {207, 219, 231, 243};
    static constexpr int16_t kRightBelow[4] = {192, 204, 216, 228};
    const int16_t* below = left ? kLeftBelow : kRightBelow;
    int n = 5;
    // The target number is taken from the ball's height. For example, on the left bank y 215 is
    // not below 207 but is below 219, so n is 2; a y of 243 or more gives target 5.
    for (int i = 0; i < 4; ++i)
        if (ball(g).y < below[i]) {
            n = i + 1;
            break;
        }
    const FieldArray<uint8_t, 5>& flags = left ? f.left_bank_flags : f.right_bank_flags;
    g.element_cooldown = 1;
    // A target that is already down only sets the cooldown and pays nothing.
    if (flags[size_t(n - 1)] != 0) return;
    flags[size_t(n - 1)] = 1;
    // Each target has two lamps: left targets use 39-43 and 44-48, right targets use 49-53 and
    // 54-58.
    const int first_lamp = left ? 38 : 48, second_lamp = left ? 43 : 53;
    set_lamp(g, first_lamp + n, kUnlit);
    set_lamp(g, second_lamp + n, kUnlit);
    bool all = true;
    for (size_t i = 0; i < 5; ++i) all = all && flags[i] != 0;
    if (!all) {
        engine::add_to_score(g, 10000);
        request_sound(g, 1);
        return;
    }
    // Once all five targets are down, the flags clear and the bank's lamps go back to the pattern
    // that init_player_state gives a new player.
    for (size_t i = 0; i < 5; ++i) flags[i] = 0;
    if (left) {
        set_lamps(g, 39, 43, kLit);
        set_lamps(g, 44, 48, kBlinking);
        engine::start_sweep(g, engine::kSlowRisingSweep, 10000, 0x0F, 0);
    } else {
        set_lamps(g, 49, 58, kLit);
        engine::start_sweep(g, engine::kFallingSweep, 10000, 0x0F, 0);
    }
    if (!multi_play_award_check(g)) {
        engine::add_to_score(g, 1000000);
        if (left) {
            // If the lock is already lit, completing the left bank only shows a reminder and does
            // not advance the T-REX lights a second time.
            if (f.cavern_lock_lit == 1) {
                show(g, {"SHOOT CAVERN TO LOCK BALL", 2560, 2, kMedium});
            } else {
                f.cavern_lock_lit = 1;
                set_lamp(g, 10, kBlinking);
                show(g, {"CAVERN LIT FOR BALL LOCK", 1920, 12, kMedium, 0x4A});
                advance_trex_lights(g);
            }
        } else {
            set_lamp(g, 28, kBlinking);
            show(g, {"T-REX RAMP LIT", 1920, 12, kMedium});
            f.trex_ramp_lit = 1;
        }
    }
    request_sound(g, 1);
    g.element_cooldown = 1;
}

void zirawen_kickout_holes_handler(Game& g, uint8_t colour) {
    auto first = [](Game& gg) {
        // The two holes share one timer; ball x 140 or more is the STEGOSAURUS hole (lamp 38), and
        // otherwise it is the ALLOSAURUS hole (lamp 37).
        ++rules_of(gg).part_hits[ball(gg).x >= 140 ? kStegosaurusHole : kAllosaurusHole];
        if (ball(gg).x >= 140) {
            set_lamp(gg, 38, kLit);
            set_dinosaur(gg, kStegosaurusBit, 34);
        } else {
            set_lamp(gg, 37, kLit);
            set_dinosaur(gg, kAllosaurusBit, 35);
        }
    };
    auto out = [](Game& gg) {
        if (ball(gg).x > 140) {
            // Each hole ejects towards the playfield's centre: the right hole pushes left at -250
            // and the left hole pushes right at 100.
            eject(gg, 239, 154, -250, 50);
            set_lamp(gg, 38, kUnlit);
        } else {
            eject(gg, 41, 178, 100, 50);
            set_lamp(gg, 37, kUnlit);
        }
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kKickoutPairTimer], kHole, first, kickout_award, out);
}

void egg_saucers_handler(Game& g, uint8_t colour) {
    auto first = [](Game& gg) {
        ++rules_of(gg).part_hits[ball(gg).x >= 140 ? kEggHole : kLeftSaucer];
        if (ball(gg).x >= 140) {
            set_lamp(gg, 13, kLit);
            ++gg.bonus_counts[kBonusEggHoles];
        } else {
            set_lamp(gg, 11, kLit);
            ++gg.bonus_counts[kBonusRamps];
            set_dinosaur(gg, kLeftSaucerBit, 32);
        }
    };
    auto out = [](Game& gg) {
        // Whichever saucer the ball is in, only that saucer's lamp goes out: lamp 13 for the egg
        // hole at x 140 or more, lamp 11 for the left saucer.
        set_lamp(gg, ball(gg).x >= 140 ? 13 : 11, kUnlit);
        // The eject point is on the playfield: a second ball that came down a ramp into the
        // other saucer of the pair during the visit had no first contact of its own and
        // would otherwise leave on the ramp level and fall through the table.
        gg.CurrentBall.level = 0;
        eject(gg, kCavernExitX, kCavernExitY, kCavernExitVx, kCavernExitVy);
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kSaucerPairTimer], kSaucer, first, saucer_award, out);
}

void zirawen_ramps_handler(Game& g, uint8_t) {
    ++rules_of(g).part_hits[ball(g).x >= 140 ? kRightRamp : kLeftRamp];
    // The cooldown is set before the MULTI-PLAY check, so it applies even when that check replaces
    // the award.
    g.element_cooldown = 15;
    if (multi_play_award_check(g)) return;
    PlayerFields f = fields(g);
    ++g.bonus_counts[kBonusRamps];
    if (ball(g).x >= 140) {
        engine::start_sweep(g, engine::kFallingSweep, 11000, 0x0F, 0x0D);
        // T-REX ATTACK is paid once per player from special event 4 on. It returns before the
        // right-ramp dinosaur bit is set.
        if (f.special_event_count >= 4 && f.trex_attack_done == 0) {
            f.trex_attack_done = 1;
            show(g, {"T-REX ATTACK 15M", 2560, 1, kLarge});
            engine::add_to_score(g, 15000000);
            return;
        }
        set_dinosaur(g, kRightRampBit, 33);
        // Priority order: a lit T-REX ramp collects the bonus and resets it to 5,000,000;
        // otherwise a seventh egg pays EGG NEST; otherwise the next egg lamp of 1-7 lights for
        // 700,000.
        if (f.trex_ramp_lit == 1) {
            f.trex_ramp_lit = 0;
            set_lamp(g, 28, kUnlit);
            engine::add_to_score(g, f.trex_bonus);
            show_with_value(g, {"COLLECT T-REX BONUS", 960, 1, kMedium}, f.trex_bonus, 5523, kMedium);
            f.trex_bonus = 5000000;
        } else if (f.trex_egg_count >= 7) {
            f.trex_egg_count = 0;
            show(g, {"EGG NEST - 8M", 2560, 1, kLarge});
            engine::add_to_score(g, 8000000);
            set_lamps(g, 1, 7, kUnlit);
            advance_trex_lights(g);
        } else {
            f.trex_egg_count += 1;
            set_lamp(g, f.trex_egg_count, kLit);
            show(g, {"T-REX EGG - 700K", 2560, 1, kLarge});
            engine::add_to_score(g, 700000);
        }
        return;
    }
    engine::start_sweep(g, engine::kSlowRisingSweep, 16000, 0x0E, 0x0F);
    set_dinosaur(g, kLeftRampBit, 31);
    // During EARTHQUAKE the left ramp pays 20M and ends the mode instead of the pterodactyl award.
    if (g.timed_mode == 3) {
        end_timed_mode(g);
        show(g, {"EARTHQUAKE 20M", 2560, 1, kLarge});
        engine::add_to_score(g, 20000000);
        return;
    }
    // The level caps at 5, so the third left ramp pays 250,000 and the fifth and every later one
    // pay 1,000,000.
    if (f.pterodactyl_level < 5) f.pterodactyl_level += 1;
    const uint32_t value = shared::entry_of(PterodactylValues, int64_t(f.pterodactyl_level) - 1);
    show(g, {"PTERODACTYL EGG", 640, 2, kMedium});
    engine::add_to_score(g, value);
    append_value(g, {"", 0, 0, kLarge, 0x02}, value, 4830, kLarge);
}

void zirawen_bullseye_handler(Game& g, uint8_t) {
    ++rules_of(g).part_hits[ball(g).y >= 220 ? kLowerTarget : kBullseye];
    // Hits at y 220 or lower on the screen score as the lower target, and at these the multiplier
    // never changes.
    if (ball(g).y >= 220) {
        show(g, {"500,000", 1600, 1, kLarge});
        engine::add_to_score(g, 500000);
        sound_at_once(g, 0x0F, 9000);
        g.element_cooldown = 15;
        return;
    }
    sound_at_once(g, 0x08, 10000);
    g.element_cooldown = 20;
    if (multi_play_award_check(g)) return;
    PlayerFields f = fields(g);
    // The multiplier climbs to 9. Going to 3, for example, plays the tone at 1024 × 3 + 5000 =
    // 8072 and shows "3X" (text index 1).
    if (f.bonus_multiplier < 9) {
        f.bonus_multiplier += 1;
        const uint16_t m = f.bonus_multiplier;
        // The tone rises with the new multiplier (and replaces the hit's sound).
        sound_at_once(g, 0x08, uint16_t(1024u * m + 5000u));
        show(g, {shared::entry_of(MultiplierTexts, int64_t(m) - 2), 640, 1, kLarge});
        shared::append_medium(g, "MULTIPLIER ADVANCE", 5492);
        engine::add_to_score(g, 60000);
        return;
    }
    // At multiplier 9 the next hit lights the extra ball, if none is lit yet. After that, hits pay
    // 5,000,000.
    if (g.extra_ball == 0) {
        g.extra_ball = 1;
        set_lamp(g, 75, kLit);
        show(g, {"EXTRA BALL", 640, 7, kLarge, 0x40});
        request_sound(g, 0x0D);
        // Ball slot 0's own cooldown (the scan of slot 0 writes its cooldown back over it).
        g.BallSlot.element_cooldown[0] = 15;
        return;
    }
    show(g, {"BULLSEYE MILLIONS", 640, 7, kLarge, 0x10});
    request_sound(g, 7);
    engine::add_to_score(g, 5000000);
}

void volcano_loop_handler(Game& g, uint8_t) {
    ZirawenRules& r = rules_of(g);
    ++r.part_hits[ball(g).x >= 145 ? kVolcanoRight : kVolcanoLeft];
    if (ball(g).x >= 145) {
        // The right half sets bit 1 and the left half sets bit 0 and its dinosaur bit. Each half
        // restarts the 150-frame window, which frame_rules counts down, clearing both halves when
        // it reaches zero.
        r.volcano_halves |= 0x02;
    } else {
        r.volcano_halves |= 0x01;
        set_dinosaur(g, kVolcanoBit, 30);
    }
    r.volcano_window = 150;
    g.element_cooldown = 15;
    // The loop pays only once both halves are hit, in either order, within 150 frames of each
    // other.
    if (r.volcano_halves != 0x03) return;
    // A completed loop is no longer armed, whichever way it paid.
    r.volcano_halves = 0;
    r.volcano_window = 0;
    if (multi_play_award_check(g)) return;
    ++g.bonus_counts[kBonusVolcanoLoops];
    sound_at_once(g, 0x0F, 9000);
    show(g, {"VOLCANO LOOP 2M", 1920, 1, kLarge});
    engine::add_to_score(g, 2000000);
    PlayerFields f = fields(g);
    // A lit eruption, armed by special event 2, adds kEruptionAward on top of the loop's 2M and is
    // used up.
    if (f.eruption_lit == 1) {
        show(g, {"VOLCANO ERUPTION 12M", 1920, 7, kLarge});
        engine::add_to_score(g, kEruptionAward);
        f.eruption_lit = 0;
        set_lamp(g, 26, kUnlit);
        set_lamp(g, 29, kUnlit);
    }
}

const engine::TriggerJumpTable TriggerJumpTable = [] {
    engine::TriggerJumpTable t{};
    // Any colour not set below gets no_element_handler; the index of each entry is its colour
    // minus AAh.
    t.fill(engine::no_element_handler);
    auto at = [&](int colour, engine::ElementHandler h) { t[size_t(colour - 0xAA)] = h; };
    // Colours AAh-C6h only set a cooldown, and C8h sets a cooldown of 2 frames.
    for (int c = 0xAA; c <= 0xC6; ++c) at(c, engine::cooldown_only_handler);
    at(0xC7, shared::counted<cavern_handler>);
    at(0xC8, [](Game& g, uint8_t) { g.element_cooldown = 2; });
    at(0xC9, shared::counted<engine::enter_ramp_handler>);
    at(0xCA, shared::counted<engine::leave_ramp_handler>);
    at(0xCB, shared::counted<zirawen_target_banks_handler>);
    at(0xCC, shared::counted<zirawen_kickout_holes_handler>);
    at(0xCD, shared::counted<egg_saucers_handler>);
    at(0xCE, shared::counted<zirawen_ramps_handler>);
    at(0xCF, shared::counted<zirawen_bullseye_handler>);
    at(0xD0, shared::counted<volcano_loop_handler>);
    return t;
}();

// ---------------------------------------------------------------- the common exit

void ZirawenRules::rules_tail(Game& g) { special_event_check(g); }

// ---------------------------------------------------------------- the bumper hook

// The physics runs at the frame's wait, on the main thread, so the hook may start its
// message like any handler.
void ZirawenRules::bumper_contact(Game& g, int slot, uint8_t colour) {
    // The cooldown and the disarmed skill shot apply even to a tilted ball; only the scoring is
    // skipped.
    g.bumper_cooldown = 4;
    g.skill_shot_armed = 0;
    if (g.tilted) return;
    g.bumper_kick = uint8_t(g.TuningParams[2]);
    PlayerFields f = fields(g);
    ++part_hits[g.BallSlot.y[slot] < 200 ? kPopBumpers : kSlingshots];
    // Contacts above y 200 are pop bumpers. Each raises the T-REX bonus by 100,000, for example
    // 5,000,000 to 5,100,000, and adds 10,000 straight to the score bytes.
    if (g.BallSlot.y[slot] < 200) {
        request_sound(g, 0);
        if (colour == 0xD1) engine::flash_lamp(g, 0, 8, kLit, 4);
        else engine::flash_lamp(g, 1, 9, kLit, 4);
        f.trex_bonus += 100000;
        g.PlayerState.set_score(g.PlayerState.score() + 10000);
        g.score_changed = 1;
        show_with_value(g, {"T-REX BONUS NOW", 960, 1, kMedium, 0x80}, f.trex_bonus, 5523, kMedium);
        return;
    }
    g.PlayerState.set_score(g.PlayerState.score() + 5000);
    g.score_changed = 1;
    request_sound(g, 2);
    // A slingshot adds 5,000 and flashes lamp 74 on the right (x 145 or more) or lamp 73 on the
    // left.
    engine::flash_lamp(g, 0, g.BallSlot.x[slot] >= 145 ? 74 : 73, kLit, 5);
}

// ---------------------------------------------------------------- blocks inside the engine

void ZirawenRules::frame_rules(Game& g) {
    engine::BallSlotBlock& b = g.BallSlot;
    // (a) the sideways push of a slow first ball in the upper half
    if (b.active[0] && b.y[0] < 200 && b.vy[0] > -5 && b.vy[0] < 5)
        b.vx[0] = int16_t(b.vx[0] + (b.x[0] < 145 ? 2 : -2));
    // (b) the shooter-lane gate: open while ball 0 is in the lane, closed once it left
    if (b.active[0] && b.x[0] >= 280) {
        plunger_gate_closed = 0;
        plunger_gate_update(g);
    }
    if (plunger_gate_closed == 0 && b.active[0] && (b.x[0] < 180 || (b.x[0] <= 220 && b.y[0] >= 22))) {
        plunger_gate_closed = 1;
        plunger_gate_update(g);
    }
    // (c) the volcano loop's window
    if (volcano_window != 0 && --volcano_window == 0) volcano_halves = 0;
    // The hole lamps follow their timers (a hold the engine ended puts its lamp out).
    shared::hole_lamps_follow_their_timers(g, {{&kickout_timer[kKickoutPairTimer], 37},
                                               {&kickout_timer[kKickoutPairTimer], 38},
                                               {&kickout_timer[kCavernTimer], 12},
                                               {&kickout_timer[kSaucerPairTimer], 11},
                                               {&kickout_timer[kSaucerPairTimer], 13}});
    // A ball of another slot that came to rest in the shooter lane is launched like the first.
    shared::keep_shooter_lane_ball_launchable(g, 3);
}

void ZirawenRules::drawing_rules(Game& g) { animate_playfield(g); }

void ZirawenRules::drain_rules(Game& g, int, bool) {
    // The engine lowers extra_balls_in_play once per drained ball.
    const engine::BallSlotBlock& b = g.BallSlot;
    // Only the drain that leaves no ball active goes on, so STAMPEDE's flag and BALL PRESERVED
    // wait for the last ball of a multiball.
    for (int s = 0; s < engine::BallSlotBlock::kSlots; ++s)
        if (b.active[s]) return;
    stampede_running = 0;
    PlayerFields f = fields(g);
    if (f.special_event_count >= 6 && f.ball_preserved_done == 0) {
        f.ball_preserved_done = 1;
        show(g, {"BALL PRESERVED", 2560, 1, kLarge, 0x02});
        // BALL PRESERVED works once per player after the sixth event. It puts ball 0 back at
        // (140,371) moving up at -600, so the ball does not end.
        put_ball(g, 0, 140, 371, -20, -600);
    }
}

void ZirawenRules::bonus_cut_short(Game& g) {
    // The multiplier of the player whose tally it was goes back to 1.
    engine::cut_bonus_tally_short(g, {{off::bonus_multiplier}});
}

void ZirawenRules::ball_end_rules(Game& g, BallEnd at) {
    switch (at) {
        // Lamp 36 is the one advance_trex_lights blinks when ICE AGE starts.
        case BallEnd::MultiballClear:
            set_lamp(g, 36, kUnlit);
            stampede_running = 0;
            break;
        case BallEnd::Tilt:
            // A tilted ball's MULTI-PLAY is lost with the rest of its bonus.
            fields(g).multi_play_bonus_due = 0;
            break;
        case BallEnd::Finish:
            // Ball end opens the gate again and redraws it, so the next ball can leave the shooter
            // lane.
            plunger_gate_closed = 0;
            plunger_gate_update(g);
            // The pterodactyl level, unlike the other ladders, starts again each ball.
            fields(g).pterodactyl_level = 0;
            // The dinosaur lights are the table's: the next player's lamps show them.
            show_dinosaur_lamps(g);
            break;
        default:
            break;
    }
}

void ZirawenRules::bonus_tally_rules(Game& g, uint16_t frame, uint16_t& slot_end) {
    // On frame 0 the due flag and the value are copied into members and the flag is cleared, so a
    // later player change cannot alter this tally's MULTI-PLAY item.
    if (frame == 0) {
        // Taken once, from the ball's own player, and paid once (inside the total).
        PlayerFields f = fields(g);
        multi_play_item = f.multi_play_bonus_due;
        multi_play_item_value = f.multi_play_value;
        f.multi_play_bonus_due = 0;
    }
    if (!multi_play_item) return;
    // The item adds 130 frames to the tally's slot end, and its text is shown on the frame that
    // equals the new end.
    slot_end = uint16_t(slot_end + 130);
    if (frame == slot_end)
        show_with_value(g, {"MULTI-PLAY", 2485, 7, kMedium}, multi_play_item_value, 2704, kLarge);
    g.bonus_total += multi_play_item_value;
}

bool ZirawenRules::draw_flippers_palette(Game& g, uint16_t frame) {
    return shared::draw_flippers_palette(g, shared::kZirawenFlipperPalette, frame);
}

void ZirawenRules::timed_mode_ended(Game&, uint8_t mode) {
    // Only STAMPEDE's end clears the flag, after which multi_play_award_check no longer treats a
    // single ball as MULTI-PLAY.
    if (mode == 2) stampede_running = 0;
}

// ---------------------------------------------------------------- state and variables

void ZirawenRules::init_player_state(Game& g) {
    uint8_t* lamps = g.PlayerState.lamp_list();
    // Byte 0 is the order counter. The bank lamps, 39-58, start in the same pattern a completed
    // bank returns them to.
    lamps[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) lamps[n] = kUnlit;
    for (int n = 39; n <= 43; ++n) lamps[n] = kLit;
    for (int n = 44; n <= 48; ++n) lamps[n] = kBlinking;
    for (int n = 49; n <= 58; ++n) lamps[n] = kLit;
    lamps[82] = kLit;
    lamps[kLampCount + 1] = 0xFF;

    PlayerFields f = fields(g);
    // Starting values: multiplier 1, MULTI-PLAY 1,000,000, jackpot 40,000,000, T-REX bonus
    // 5,000,000.
    f.bonus_multiplier = 1;
    f.multi_play_value = 1000000;
    f.jackpot_value = 40000000;
    f.trex_bonus = 5000000;

    g.attract_lamps.assign(AttractLamps.begin(), AttractLamps.end());
}

void ZirawenRules::start_of_game(Game& g) {
    // The animation's frames, each at its own place (the table data's extra sprite table).
    const std::vector<display::PlanarSprite>& extra = g.VideoData.sprites.extra;
    // The copy stops at the shorter of the two lists, so missing extra sprites leave their
    // animation frames as they were.
    for (size_t i = 0; i < animation_frames.size() && i < extra.size(); ++i) animation_frames[i] = extra[i];
    // Draws the gate from plunger_gate_closed as it stands when the game starts.
    plunger_gate_update(g);
}

void ZirawenRules::register_variables(Game& g, engine::VarRegistry& v) {
    // Each field is registered with its offset and its byte width (1, 2 or 4, or 5 for each bank's
    // flag run); these must match the field types in PlayerFields.
    shared::FieldRegistrar reg(v, g.PlayerState.bytes.data());
    reg.field("million_cavern_level", off::million_cavern_level, 2);
    reg.field("cavern_lock_lit", off::cavern_lock_lit, 1);
    reg.field("locks_made", off::locks_made, 1);
    reg.field("eruption_lit", off::eruption_lit, 1);
    reg.field("trex_light_count", off::trex_light_count, 2);
    reg.run("left_bank_flags", off::left_bank_flags, 5);
    reg.run("right_bank_flags", off::right_bank_flags, 5);
    reg.field("bonus_multiplier", off::bonus_multiplier, 2);
    reg.field("multi_play_value", off::multi_play_value, 4);
    reg.field("multi_play_bonus_due", off::multi_play_bonus_due, 1);
    reg.field("jackpot_value", off::jackpot_value, 4);
    reg.field("trex_bonus", off::trex_bonus, 4);
    reg.field("extinction_done", off::extinction_done, 1);
    reg.field("ball_preserved_done", off::ball_preserved_done, 1);
    reg.field("trex_attack_done", off::trex_attack_done, 1);
    reg.field("trex_egg_count", off::trex_egg_count, 2);
    reg.field("special_event_count", off::special_event_count, 2);
    reg.field("trex_ramp_lit", off::trex_ramp_lit, 1);
    reg.field("pterodactyl_level", off::pterodactyl_level, 2);
    reg.field("egg_ladder_level", off::egg_ladder_level, 2);

    // Table-wide members are registered by reference, separately from the per-player fields.
    v.add("dinosaur_bits", dinosaur_bits);
    v.add("volcano_halves", volcano_halves);
    v.add("volcano_window", volcano_window);
    v.add("plunger_gate_closed", plunger_gate_closed);
    v.add("animation_frame_count", animation_frame_count);
    v.add("animation_step", animation_step);
    v.add("animation_redraw", animation_redraw);
    v.add("stampede_running", stampede_running);
    shared::register_animation_variables(v, animation);
    shared::add_hole_timers(v, g, kickout_timer);
}

}  // namespace tables::zirawen
