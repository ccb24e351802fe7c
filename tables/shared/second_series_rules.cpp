/*
 * Implements the rule routines shared by the second-series tables. Each routine takes the table's
 * values from a form struct. On every call it builds SharedFields afresh from the current player
 * block and the table's offsets, so the fields are read and written in place. The message wrappers
 * record into the SecondSeriesRules reached through g.rules. The lock hole, millions ramp, jackpot
 * and lock_released hand the multiball along through lock_lit, multiball_ready, locks_made and
 * jackpot_lit.
 */
#include "tables/shared/second_series_rules.h"

#include "display/lamps.h"
#include "engine/dispatch.h"
#include "engine/sound.h"

namespace tables::shared {

using engine::Game;

// This is a static_cast, so g.rules must point at a SecondSeriesRules or a class derived from it.
SecondSeriesRules& series_rules(Game& g) { return static_cast<SecondSeriesRules&>(*g.rules); }

// ---------------------------------------------------------------- messages

void show_message(Game& g, const Message& m) { show_message(g, series_rules(g).shown, m); }

void show_message_and_append(Game& g, const Message& m, std::string_view text, uint16_t at) {
    show_message_and_append(g, series_rules(g).shown, m, text, at);
}

void append_medium(Game& g, std::string_view text, uint16_t offset) {
    append_medium(g, series_rules(g).shown, text, offset);
}

void append_number(Game& g, uint32_t value, uint16_t offset) {
    append_number(g, series_rules(g).shown, value, offset);
}

void place_ball(Game& g, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    // The ball keeps its current cooldown, because g.element_cooldown is passed through unchanged.
    engine::eject_ball(g, x, y, vx, vy, g.element_cooldown);
}

// ---------------------------------------------------------------- fields and holes

SharedFields::SharedFields(Game& g, const SharedOffsets& o)
    : lock_lit(g.PlayerState.bytes.data() + o.lock_lit),
      multiball_ready(g.PlayerState.bytes.data() + o.multiball_ready),
      multiplier_lane_flags(g.PlayerState.bytes.data() + o.multiplier_lane_flags),
      bonus_multiplier(g.PlayerState.bytes.data() + o.bonus_multiplier),
      bumper_value(g.PlayerState.bytes.data() + o.bumper_value),
      jackpot_value(g.PlayerState.bytes.data() + o.jackpot_value),
      bumper_value_shown(g.PlayerState.bytes.data() + o.bumper_value_shown),
      lane_change_latch(g.PlayerState.bytes.data() + o.lane_change_latch),
      locks_made(g.PlayerState.bytes.data() + o.locks_made),
      jackpot_lit(g.PlayerState.bytes.data() + o.jackpot_lit) {}

namespace {

// Gives in-place access to a little-endian 16-bit word at a table-given offset in the player
// block.
FieldRef<uint16_t> word_at(Game& g, size_t at) { return FieldRef<uint16_t>(g.PlayerState.bytes.data() + at); }

// The holes: hold 90, award at 85.
constexpr engine::HoleTiming kHole{};

void eject(Game& g, const Eject& e, int hole_lamp) {
    engine::eject_ball(g, e.x, e.y, e.vx, e.vy, e.cooldown);
    // Lamp number 0 means the hole has no lamp.
    if (hole_lamp) engine::set_lamp(g, hole_lamp, kUnlit);
}

auto lamp_on(int n) {
    return [n](Game& g) {
        if (n) engine::set_lamp(g, n, kLit);
    };
}

}  // namespace

void hole_lamps_follow_their_timers(Game& g, std::initializer_list<HoleLamp> holes) {
    for (const HoleLamp& h : holes) {
        const uint8_t state = lamp(g, h.lamp);
        // Only a lit or on lamp is put out, so a blinking lamp stays lit even when its timer is 0.
        if (h.timer->value == 0 && (state == kLit || state == display::lamp::kOn)) engine::set_lamp(g, h.lamp, kUnlit);
    }
}

// ---------------------------------------------------------------- the handlers

void path_end(Game& g, uint8_t colour, std::array<uint16_t, 2>& windows, const PathForm& form) {
    // Any colour other than left_colour counts as the right end.
    const size_t end = colour == form.left_colour ? 0 : 1;
    // If the other end's window is closed, this end opens its own 120-frame window. Hitting the
    // left end with windows {0, 50} pays instead, because the right window is still open.
    if (windows[1 - end] == 0) {
        windows[end] = 120;
        g.element_cooldown = 10;
        return;
    }
    windows = {0, 0};
    show_message(g, form.award);
    engine::add_to_score(g, 2000000);
    g.element_cooldown = 15;
    ++g.bonus_counts[form.bonus_item];
    engine::start_sweep(g, engine::kDoubleFallingSweep, 11000, 0x0A, 0x08);
}

void passage_hole(Game& g, uint8_t colour, engine::KickoutTimer& timer, const PassageHoleForm& form) {
    // The award pays 130,000 in two additions, one before and one after the sweep.
    auto award = [](Game& gg) {
        engine::add_to_score(gg, 100000);
        engine::start_sweep(gg, engine::kRisingSweep, 10000, 0x0D, 0);
        engine::add_to_score(gg, 30000);
    };
    auto out = [&form](Game& gg) {
        FieldRef<uint16_t> open = word_at(gg, form.open_at);
        // Only a word equal to 1 counts as open; any other value takes the closed eject.
        if (open == 1) {
            open = 0;
            engine::set_lamp(gg, form.open_lamp, kUnlit);
            eject(gg, form.open, form.hole_lamp);
            gg.CurrentBall.level = form.open_level;
            if (form.when_open) form.when_open(gg);
            show_message(gg, {form.open_text, 2240, 9, kMedium, form.text_colour});
        } else {
            eject(gg, form.closed, form.hole_lamp);
            show_message(gg, {form.closed_text, 2240, 9, kMedium, form.text_colour});
        }
    };
    engine::kickout_hole(g, colour, timer, kHole, lamp_on(form.hole_lamp), award, out);
}

void lock_hole(Game& g, uint8_t colour, engine::KickoutTimer& timer, const LockHoleForm& form) {
    // The award lambda captures form and timer by reference.
    auto award = [&form, &timer](Game& gg) {
        SharedFields f(gg, form.fields);
        // A ready multiball comes first: the hole releases the locked balls and pays 50,000
        // instead of locking.
        if (f.multiball_ready == 1) {
            engine::set_lamp(gg, 17, kUnlit);
            engine::release_balls(gg);
            f.multiball_ready = 0;
            f.locks_made = 0;
            show_message(gg, {"BALLS RELEASED", 2240, 1, kLarge});
            engine::start_sweep(gg, engine::kRisingSweep, 5000, 0x0D, 0);
            engine::add_to_score(gg, 50000);
            return;
        }
        // A lock is taken only when it is lit and no extra ball is in play.
        if (f.lock_lit == 1 && gg.extra_balls_in_play == 0) {
            f.lock_lit = 0;
            // With locks_made at 0 or 1 the ball is locked. A third lit lock instead arms the
            // multiball with lamp 17 blinking, and locks_made stays at 2.
            if (f.locks_made < 2) {
                // The ball is locked: it goes back to the shooter lane at rest.
                f.locks_made += 1;
                place_ball(gg, 284, 336, 0, 0);
                timer.reset();
                show_message(gg, {"BALL LOCKED", 2560, 1, kLarge});
                gg.element_cooldown = 30;
                request_sound(gg, 0x0D);
                engine::set_lamp(gg, 16, kUnlit);
                engine::set_lamp(gg, 17, kUnlit);
                if (form.hole_lamp) engine::set_lamp(gg, form.hole_lamp, kUnlit);
                if (form.when_locked) form.when_locked(gg);
                return;
            }
            engine::set_lamp(gg, 16, kUnlit);
            engine::set_lamp(gg, 17, kBlinking);
            f.multiball_ready = 1;
            return;
        }
        // When there is no release and no lock, each visit raises the bumper value by 10,000.
        f.bumper_value += 10000;
        sound_at_once(gg, 0x0E, 3000);
    };
    auto out = [&form](Game& gg) { eject(gg, form.eject, form.hole_lamp); };
    engine::kickout_hole(g, colour, timer, kHole, lamp_on(form.hole_lamp), award, out);
}

void jackpot_award(Game& g, const SharedOffsets& fields) {
    SharedFields f(g, fields);
    engine::start_sweep(g, engine::kDoubleFallingSweep, 11000, 0x0F, 0x0D);
    // The jackpot is cleared before it pays, so only lock_released lights it again.
    f.jackpot_lit = 0;
    engine::set_lamp(g, 1, kUnlit);
    show_message(g, {"JACKPOT  JACKPOT", 960, 1, kLarge});
    append_number(g, f.jackpot_value, 5523);
    engine::add_to_score(g, f.jackpot_value);
    g.element_cooldown = 15;
}

void millions_ramp(Game& g, const MillionsRampForm& form) {
    // Off ramp level 1, a pass only sets the cooldown to 1 and pays nothing.
    if (g.CurrentBall.level != 1) {
        g.element_cooldown = 1;
        return;
    }
    SharedFields f(g, form.fields);
    ++g.bonus_counts[form.bonus_item];
    form.lights(g);
    // A lit jackpot replaces the ramp award, but the bonus count and the lights have already been
    // given.
    if (f.jackpot_lit == 1) {
        jackpot_award(g, form.fields);
        return;
    }
    uint32_t award = 200000;
    std::string_view text = form.text;
    FieldRef<uint16_t> window = word_at(g, form.window_at);
    // An open window pays 2,000,000 instead of 200,000 and closes. If factor returns 3, the award
    // is 6,000,000.
    if (window != 0) {
        window = 0;
        engine::set_lamp(g, form.window_lamp, kUnlit);
        award = 2000000;
        text = form.millions_text;
    }
    engine::add_to_score(g, award * (form.factor ? form.factor(g) : 1u));
    show_message(g, {text, 2560, 2, kLarge, form.text_colour});
    engine::start_sweep(g, engine::kSlowRisingSweep, 5000, 0x11, 0);
    g.element_cooldown = 15;
}

void outlanes(Game& g, uint16_t sound, uint16_t rate) {
    show_message(g, {"500,000", 1600, 1, kLarge});
    engine::add_to_score(g, 500000);
    sound_at_once(g, sound, rate);
    g.element_cooldown = 15;
}

void multiplier_lanes(Game& g, const MultiplierLanesForm& form) {
    SharedFields f(g, form.fields);
    const int16_t x = g.CurrentBall.x;
    size_t lane = 3;
    for (size_t i = 0; i < 3; ++i)
        if (x < form.below[i]) {
            lane = i;
            break;
        }
    // The lane's lamp, 3 + lane, is lit on every contact, whether repeated or new.
    engine::set_lamp(g, 3 + int(lane), kLit);
    // Only a flag of 1 counts as already made. The 2 written on completion lets each lane score
    // again.
    if (f.multiplier_lane_flags[lane] == 1) {
        g.element_cooldown = 15;
        return;
    }
    request_sound(g, form.new_lane_sound);
    f.multiplier_lane_flags[lane] = 1;
    engine::add_to_score(g, 10000);
    g.element_cooldown = 10;
    for (size_t i = 0; i < 4; ++i)
        if (f.multiplier_lane_flags[i] != 1) return;
    for (size_t i = 0; i < 4; ++i) f.multiplier_lane_flags[i] = 2;
    set_lamps(g, 3, 6, kUnlit);
    engine::add_to_score(g, 20000);
    engine::start_sweep(g, engine::kFallingSweep, 10000, form.sweep_replay, 0, form.sweep_counter);
    // The completed hook replaces the multiplier raise, but the 20,000 and the sweep have already
    // been given.
    if (form.completed) {
        form.completed(g);
        return;
    }
    // The multiplier stops at 4, so a completion at 4 pays but shows no message.
    if (f.bonus_multiplier < 4) {
        f.bonus_multiplier += 1;
        // With base 10 and the multiplier now 3, lamp 13 is lit.
        if (form.multiplier_lamp_base) engine::set_lamp(g, form.multiplier_lamp_base + f.bonus_multiplier, kLit);
        show_message(g, {"MULTIPLIER ADVANCE", 2560, 7, kMedium, 0x0A});
    }
}

// ---------------------------------------------------------------- blocks inside the engine

void show_new_bumper_value(Game& g, const SharedOffsets& fields) {
    SharedFields f(g, fields);
    // Only the low 16 bits are compared, so a rise of exactly 65,536 shows no message.
    if (uint16_t(f.bumper_value) == f.bumper_value_shown) return;
    f.bumper_value_shown = uint16_t(f.bumper_value);
    show_message(g, {"BUMPERVALUE NOW", 640, 1, kMedium});
    append_number(g, f.bumper_value, 5500);
}

void end_multiball(Game& g, const SharedOffsets& fields) {
    SharedFields(g, fields).jackpot_lit = 0;
    engine::set_lamp(g, 1, kUnlit);
}

void lock_released(Game& g, const SharedOffsets& fields) {
    SharedFields f(g, fields);
    f.multiball_ready = 0;
    f.lock_lit = 0;
    engine::set_lamp(g, 17, kUnlit);
    // Releasing the locked balls lights the jackpot, which the millions ramp then pays.
    f.jackpot_lit = 1;
    engine::set_lamp(g, 1, kBlinking);
}

}  // namespace tables::shared
