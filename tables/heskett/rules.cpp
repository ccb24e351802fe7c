#include "tables/heskett/rules.h"

#include <string>

#include "display/lamps.h"
#include "display/score.h"
#include "engine/end_of_ball.h"
#include "engine/sound.h"
#include "engine/variables.h"
#include "tables/shared/palette_flippers.h"

namespace tables::heskett {

using engine::Game;

HeskettRules& rules_of(Game& g) { return static_cast<HeskettRules&>(*g.rules); }
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

namespace {

constexpr uint8_t kRuleSample = 7;      // every rule sound
constexpr int16_t kSlingshotRow = 275;  // bumpers at or above it, slingshots below
constexpr uint8_t kFlashFrames = 4;

void pulse(Game& g, int n) { set_lamp(g, n, kPulse); }

}  // namespace

// ---------------------------------------------------------------- state and variables

std::vector<uint8_t> attract_lamps() {
    std::vector<uint8_t> a(size_t(kLampCount) + 2, 0);
    a[0] = 1;
    struct Phase {
        int lamp;
        uint8_t phase;
    };
    static constexpr Phase kPhases[] = {
        {75, 5},  {67, 10}, {68, 10}, {76, 10}, {77, 20}, {69, 30}, {70, 30}, {78, 30}, {80, 30},
        {79, 40}, {71, 50}, {72, 50}, {81, 60}, {73, 70}, {74, 70}, {82, 90},
    };
    for (const Phase& p : kPhases) a[size_t(p.lamp)] = p.phase;
    a[size_t(kLampCount) + 1] = display::lamp::kEnd;
    return a;
}

void HeskettRules::init_player_state(Game& g) {
    uint8_t* l = g.PlayerState.lamp_list();
    l[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) l[n] = n >= kPaletteLampFirst ? kDark : 0;
    l[kLampCount + 1] = display::lamp::kEnd;
    PlayerFields f = fields(g);
    f.change_arrow_value = 1;
    f.two_lamp_flag = 0;
    f.bumpers_lit = 0;
    f.step_level = 0;
    g.attract_lamps = attract_lamps();
}

void HeskettRules::register_variables(Game& g, engine::VarRegistry& v) {
    shared::FieldRegistrar r(v, g.PlayerState.bytes.data());
    r.field("change_arrow_value", off::change_arrow_value, 1);
    r.field("two_lamp_flag", off::two_lamp_flag, 1);
    r.field("bumpers_lit", off::bumpers_lit, 1);
    r.field("step_level", off::step_level, 1);
    v.add_array("letter_flags", letter_flags);
    v.add("kickout_timer", kickout_timer.value);
    engine::register_kickout_timer(g, kickout_timer);
    v.add("flash_lamp", g.LampFlashSlots[0].lamp);
    v.add("flash_countdown", g.LampFlashSlots[0].count);
}

// ---------------------------------------------------------------- the element handlers

// Only a ball on the upper level leaves it; at y >= 200 the scanned ball's own slot is
// stopped (in the slot itself, so the ball keeps its place).
void heskett_leave_ramp_handler(Game& g, uint8_t) {
    Game::CurrentBallBlock& b = g.CurrentBall;
    if (b.level != 1) return;
    b.level = 0;
    g.element_cooldown = 1;
    if (b.y < 200) return;
    const int s = g.scan_slot;
    if (s < 0 || s >= engine::BallSlotBlock::kSlots) return;
    g.BallSlot.vx[s] = 0;
    g.BallSlot.vy[s] = 0;
    // What the scan copies back must not undo the stop.
    b.vx = 0;
    b.vy = 0;
}

void heskett_sink_hole_handler(Game& g, uint8_t colour) {
    static constexpr engine::HoleTiming kSinkHole{50, 45, false, 0xFFFF, false};
    auto first = [](Game& gg) {
        shared::sound_at_once(gg, kRuleSample, 11000);
        set_lamp(gg, lamps::kSinkHole, kLit);
    };
    auto award = [](Game& gg) {
        fields(gg).bumpers_lit = 1;
        set_lamps(gg, lamps::kBumpersFirst, lamps::kBumpersLast, kUnlit);
    };
    auto eject = [](Game& gg) {
        engine::eject_ball(gg, 150, 44, -30, 20, 15);
        set_lamp(gg, lamps::kSinkHole, kUnlit);
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer, kSinkHole, first, award, eject);
}

void letter_targets_handler(Game& g, uint8_t colour) {
    HeskettRules& r = rules_of(g);
    const size_t i = size_t(colour - 0xF3) % r.letter_flags.size();
    pulse(g, lamps::kLetterFirst + int(i));
    r.letter_flags[i] = 1;
    g.element_cooldown = 15;
    for (uint8_t f : r.letter_flags)
        if (f == 0) {
            engine::add_to_score(g, 50);
            shared::sound_at_once(g, kRuleSample, 24000);
            return;
        }
    r.letter_flags.fill(0);
    set_lamps(g, lamps::kLetterFirst, lamps::kLetterLast, kDark);
    engine::add_to_score(g, 10000);
}

void step_value_target_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    if (f.step_level == 0) {
        f.step_level = 1;
        set_lamp(g, lamps::kStepFirst, kBright);
        pulse(g, lamps::kStepFirst + 1);
        engine::add_to_score(g, 50);
    } else if (f.step_level == 1) {
        f.step_level = 2;
        set_lamp(g, lamps::kStepFirst + 1, kBright);
        pulse(g, lamps::kStepFirst + 2);
        engine::add_to_score(g, 75);
    } else {
        engine::add_to_score(g, 100);
    }
    shared::sound_at_once(g, kRuleSample, 5000);
    g.element_cooldown = 15;
}

void change_arrow_handler(Game& g, uint8_t) {
    engine::add_to_score(g, 100u * uint32_t(fields(g).change_arrow_value));
    engine::start_sweep(g, engine::kRisingSweep, 10000, kRuleSample, 0);
    g.element_cooldown = 15;
}

void two_lamp_target_handler(Game& g, uint8_t) {
    fields(g).two_lamp_flag = 1;
    set_lamps(g, lamps::kTwoLampFirst, lamps::kTwoLampLast, kUnlit);
    g.element_cooldown = 15;
    shared::sound_at_once(g, kRuleSample, 4000);
}

void heskett_outlanes_handler(Game& g, uint8_t) {
    engine::add_to_score(g, 1000);
    g.element_cooldown = 15;
    engine::start_sweep(g, engine::kFallingSweep, 8000, kRuleSample, 0);
}

// A one-way gate: a ball moving right (or not at all) is turned back, one moving left passes.
void heskett_deflector_handler(Game& g, uint8_t) {
    Game::CurrentBallBlock& b = g.CurrentBall;
    if (b.vx >= 0) {
        b.vx = int16_t(-b.vx);
        b.x = int16_t(b.x - 1);
        g.ball_override = 1;
    }
    g.element_cooldown = 3;
}

namespace {
// A handler that also counts its contacts.
template <engine::ElementHandler H>
constexpr engine::ElementHandler counted = shared::counted_in<rules_of, H>;
}  // namespace

const engine::TriggerJumpTable TriggerJumpTable = [] {
    engine::TriggerJumpTable t{};
    t.fill(engine::no_element_handler);
    auto at = [&](int colour, engine::ElementHandler h) { t[size_t(colour - 0xAA)] = h; };
    at(0xF0, counted<engine::enter_ramp_handler>);
    at(0xF1, counted<heskett_leave_ramp_handler>);
    at(0xF2, counted<heskett_sink_hole_handler>);
    for (int c = 0xF3; c <= 0xF7; ++c) at(c, counted<letter_targets_handler>);
    at(0xF8, counted<step_value_target_handler>);
    at(0xF9, counted<change_arrow_handler>);
    at(0xFA, counted<two_lamp_target_handler>);
    at(0xFB, counted<heskett_outlanes_handler>);
    at(0xFC, counted<heskett_outlanes_handler>);
    at(0xFD, counted<heskett_deflector_handler>);
    at(0xFE, counted<heskett_deflector_handler>);
    return t;
}();

// ---------------------------------------------------------------- the bumper hook

void advance_change_arrow(Game& g) {
    PlayerFields f = fields(g);
    set_lamps(g, lamps::kArrowFirst, lamps::kArrowLast, kDark);
    uint8_t v = uint8_t(f.change_arrow_value + 1);
    if (v >= 5) v = 1;
    f.change_arrow_value = v;
    const int pair = lamps::kArrowFirst + 2 * (v - 1);
    pulse(g, pair);
    pulse(g, pair + 1);
}

// The bumpers and the slingshots share the hook colours: above row 276 they are bumpers,
// which pay 100 once the sink hole has lit them; below, slingshots that flash their lamp and
// advance the change arrow. The hook waits for the element cooldown and sets it, so a hit
// also keeps every element quiet for four frames. (The colours that reach the hook are
// D0h-D2h only, so a test of the touched colour against 8 or 9 could never match: there is
// none, and the two-lamp flag pays nothing.)
void heskett_bumper_contact(Game& g, int slot, uint8_t) {
    if (g.tilted) return;
    HeskettRules& r = rules_of(g);
    g.bumper_kick = uint8_t(g.TuningParams[2]);
    g.element_cooldown = 4;
    if (g.BallSlot.y[slot] <= kSlingshotRow) {
        ++r.bumper_hits;
        if (fields(g).bumpers_lit == 1) g.PlayerState.set_score(g.PlayerState.score() + 100);
        g.score_changed = 1;
        return;
    }
    ++r.slingshot_hits;
    const int n = g.BallSlot.x[slot] < 140 ? lamps::kLeftSlingshot : lamps::kRightSlingshot;
    engine::flash_lamp(g, 0, n, kUnlit, kFlashFrames);
    advance_change_arrow(g);
}

void HeskettRules::bumper_contact(Game& g, int slot, uint8_t colour) { heskett_bumper_contact(g, slot, colour); }

bool HeskettRules::bumper_hook_ready(Game& g) { return g.element_cooldown == 0; }

bool HeskettRules::draw_flippers_palette(Game& g, uint16_t frame) {
    return shared::draw_flippers_palette(g, shared::kHeskettFlipperPalette, frame);
}

// ---------------------------------------------------------------- start and end

void HeskettRules::start_of_game(Game& g) { advance_change_arrow(g); }

// The sink hole's lamp is lit only while the hole holds a ball: a hold that ended without
// its eject (a tilt let the ball go, the ball was lost) puts it out too.
void sink_lamp_follows_its_timer(Game& g) {
    const uint8_t s = lamp(g, lamps::kSinkHole);
    if (rules_of(g).kickout_timer.value == 0 && (s == kLit || s == display::lamp::kOn))
        set_lamp(g, lamps::kSinkHole, kUnlit);
}

void HeskettRules::frame_rules(Game& g) { sink_lamp_follows_its_timer(g); }

void heskett_ball_end_rules(Game& g) {
    PlayerFields f = fields(g);
    f.bumpers_lit = 0;
    f.two_lamp_flag = 0;
    rules_of(g).letter_flags.fill(0);
    f.step_level = 0;
    advance_change_arrow(g);
    display::clear_status_area(g);
    display::show_score_display(g);
    g.sound_request = 5;
    set_lamps(g, lamps::kBumpersFirst, lamps::kTwoLampLast, kLit);
}

// No "TRY AGAIN", no bonus, no "SHOOT AGAIN": a tilt only ends, and the turn passes on with
// every palette lamp of the incoming player dark; after the last ball the game ends at once.
// The sink hole's timer and the flash slot would outlive the ball: they are emptied too, so
// the next ball's visit gets its whole hold (its lamp goes out) and a flashed slingshot lamp
// is lit again.
void heskett_end_of_ball(Game& g) {
    engine::reset_kickout_timers(g);
    sink_lamp_follows_its_timer(g);
    Game::LampFlashSlot& flash = g.LampFlashSlots[0];
    if (flash.lamp != 0) {
        set_lamp(g, flash.lamp, kLit);
        flash = {};
    }
    if (!g.demo_mode) {
        g.tilted = 0;
        display::clear_status_area(g);
        display::show_score_display(g);
        if (engine::pass_turn(g) == engine::TurnEnd::GameOver) engine::game_over_exit(g);
        set_lamps(g, kPaletteLampFirst, kLampCount, kDark);
    }
    heskett_ball_end_rules(g);
}

bool HeskettRules::own_end_of_ball(Game& g) {
    heskett_end_of_ball(g);
    return true;
}

}  // namespace tables::heskett
