/*
 * Carries out the table's rules. Element handlers are reached through TriggerJumpTable by the
 * trigger colour under the ball, and many of them share one colour and split the work by ball
 * position. Per-player values live in the PlayerState bytes, reached through PlayerFields at the
 * offsets that register_player_fields names. Per-ball state such as rainbow halves, leprechauns,
 * kickout timers and the lamp show lives in BraskettRules, reached through rules_of. rules_tail
 * runs advance_colour_mode as the common exit, and the engine hooks below handle frames, drains,
 * launches, ball ends, bumpers and lamp animation.
 */
#include "tables/braskett/rules.h"

#include <algorithm>
#include <string>

#include "display/dot_text.h"
#include "display/lamps.h"
#include "display/score.h"
#include "engine/end_of_ball.h"
#include "engine/sound.h"
#include "engine/variables.h"
#include "table_data/braskett_data.h"
#include "tables/shared/lanes.h"
#include "tables/shared/palette_flippers.h"

namespace tables::braskett {

using engine::Game;
using engine::set_lamp;
using shared::kBlinking;
using shared::kLarge;
using shared::kLit;
using shared::kMedium;
using shared::kUnlit;
using shared::lamp;
using shared::Message;
using shared::set_lamps;

// Casts without a check, so it is valid only while g.rules holds a BraskettRules.
BraskettRules& rules_of(Game& g) { return static_cast<BraskettRules&>(*g.rules); }
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

namespace {

// Counts how often each handler is entered, one counter per Visit value.
void visit(Game& g, BraskettRules::Visit v) { ++rules_of(g).visits[v]; }

// ---------------------------------------------------------------- messages, score, sounds

void show(Game& g, std::string_view text, uint16_t at, uint8_t effect, uint8_t font) {
    // Every message goes through the rules' shown record, so appended lines land on the same
    // display as the last show.
    shared::show_message(g, rules_of(g).shown, Message{text, at, effect, font});
}

void append(Game& g, std::string_view text, uint16_t at) { shared::append_medium(g, rules_of(g).shown, text, at); }

void append_value(Game& g, uint32_t value, uint16_t at) { shared::append_number(g, rules_of(g).shown, value, at); }

void score(Game& g, uint32_t points) { engine::add_to_score(g, points); }

// This is a plain assignment, so the last call in a handler wins. For example, the top-lanes
// handler sets 1 and then 15, and 15 stays.
void cooldown(Game& g, uint8_t frames) { g.element_cooldown = frames; }

void rising(Game& g, uint16_t rate, uint16_t sample) { engine::start_sweep(g, engine::kRisingSweep, rate, sample); }
void slow_rising(Game& g, uint16_t rate, uint16_t sample) {
    engine::start_sweep(g, engine::kSlowRisingSweep, rate, sample);
}
void falling(Game& g, uint16_t rate, uint16_t sample) { engine::start_sweep(g, engine::kFallingSweep, rate, sample); }

// A blinking lamp is in one of two phases, so both phases count as blinking.
bool blinking(Game& g, int n) {
    const uint8_t s = lamp(g, n);
    return s == display::lamp::kBlinkLit || s == display::lamp::kBlinkUnlit;
}

// Clamps colour_mode to the last table index; for example, colour_mode 7 reads the entries for 5.
size_t mode_index(Game& g) { return std::min<size_t>(fields(g).colour_mode, 5); }

// The ball being scanned is held by a hole.
bool scanned_ball_held(Game& g) {
    // Returns true if any running kickout timer (value not zero) belongs to the scanned slot. A
    // negative scan_slot never matches.
    for (const engine::KickoutTimer& t : rules_of(g).kickout_timer)
        if (t.value != 0 && g.scan_slot >= 0 && t.slot == uint8_t(g.scan_slot)) return true;
    return false;
}

void copy_top_lane_lamps(Game& g) {
    PlayerFields f = fields(g);
    // Lamps 11-14 mirror top_lane_flags 0-3.
    for (size_t i = 0; i < 4; ++i) set_lamp(g, 11 + int(i), f.top_lane_flags[i]);
}

// The bonus multiplier one step up (at most 5), with its lamp.
bool raise_multiplier(Game& g) {
    PlayerFields f = fields(g);
    // Returns false at 5, so callers show no multiplier text. Otherwise lamp 3 + new multiplier
    // gets kUnlit: 2 marks lamp 5 and 5 marks lamp 8, which matches ball end, where lamp 4 gets
    // kUnlit for 1x.
    if (f.bonus_multiplier >= 5) return false;
    f.bonus_multiplier += 1;
    set_lamp(g, 3 + f.bonus_multiplier, kUnlit);
    return true;
}

// "JACKPOT IS NOW:" with the new value.
void show_jackpot_value(Game& g) {
    show(g, "JACKPOT IS NOW:", 0x0C80, 1, kMedium);
    append_value(g, fields(g).jackpot_value, 0x233C);
}

// Every colour-advance condition met, the green bullseye counted as made (the outlanes).
void outlane(Game& g) {
    // These values meet every case in advance_colour_mode up to mode 4 (banks 3, ramps 4,
    // treasure, rainbow, green state 2). The next common exit therefore advances the mode at once,
    // except in mode 5.
    PlayerFields f = fields(g);
    score(g, 100000);
    cooldown(g, 15);
    f.green_bullseye_state = 2;
    f.advance_ramps = 4;
    f.advance_treasure = 1;
    f.advance_banks = 3;
    f.advance_rainbow = 1;
}

// Outside jackpot mode a made lane only scores. In jackpot mode the first make starts timed mode 2
// for 5 seconds. A make while mode 2 runs lights the jackpot (lamps 32-37 blink, and 38 too above
// mode 3) and restarts mode 2.
void rainbow_lane_made(Game& g) {
    BraskettRules& r = rules_of(g);
    PlayerFields f = fields(g);
    f.advance_rainbow = 1;
    show(g, "RAINBOW LANE", 0x12C0, 9, kLarge);
    score(g, 300000);
    rising(g, 11000, 0x0F);
    ++g.bonus_counts[kRainbowLanes];
    cooldown(g, 15);
    r.rainbow_window = 0;
    r.rainbow_halves = 0;
    if (!r.jackpot_mode) return;
    if (g.timed_mode == 2) {
        g.timed_mode = 0;
        g.mode_seconds = 0;
        g.mode_tick = 0;
        show(g, "SHOOT TREASURE FOR JACKPOT", 0x3E80, 3, kMedium);
        f.jackpot_lit = 1;
        set_lamps(g, 32, 37, kBlinking);
        if (f.colour_mode > 3) set_lamp(g, 38, kBlinking);
    }
    start_timed_mode(g, 2, 5, 0);
}

// A rainbow half made (bit 0 right, bit 1 top left).
void rainbow_half(Game& g, uint8_t bit) {
    BraskettRules& r = rules_of(g);
    r.rainbow_halves = uint8_t(r.rainbow_halves | bit);
    // Bit 1 is the right half and bit 2 the top-left half. Both halves within the 150-frame window
    // that frame_rules counts down give 3, and the lane is made. When the window runs out,
    // frame_rules clears the halves.
    if (r.rainbow_halves == 3) return rainbow_lane_made(g);
    r.rainbow_window = 150;
    cooldown(g, 15);
}

// The catch shared by the three bullseyes.
void catch_leprechaun(Game& g) {
    BraskettRules& r = rules_of(g);
    r.bullseye_flash_timer = 0;
    // leprechaun_caught has already set the caller's bit, so 7 means the third catch. The bits
    // reset, a set is banked for the treasure hole and its lamp 36 blinks.
    if (r.leprechaun_bits == 7) {
        r.leprechaun_bits = 0;
        ++r.leprechaun_sets;
        set_lamp(g, 36, kBlinking);
        show(g, "LEPRECHAUNS - SHOOT TREASURE", 0x12C0, 8, kMedium);
    } else {
        show(g, "YOU CAUGHT A LEPRECHAUN!", 0x12C0, 1, kMedium);
        rising(g, 8000, 0x0A);
    }
    cooldown(g, 25);
}

// A bullseye's leprechaun, when it is that bullseye's and still there.
bool leprechaun_caught(Game& g, uint8_t which, int lamp_number) {
    BraskettRules& r = rules_of(g);
    // Only the bullseye chosen by the last sky ramp counts, and only while its 600-frame timer
    // runs. Bit which-1 maps green 1 to bit 0, purple 2 to bit 1 and third 3 to bit 2.
    if (r.flashing_bullseye != which || r.bullseye_flash_timer == 0) return false;
    score(g, 1000000);
    r.leprechaun_bits = uint8_t(r.leprechaun_bits | 1u << (which - 1));
    set_lamp(g, lamp_number, kLit);
    catch_leprechaun(g);
    return true;
}

void purple_bullseye(Game& g) {
    visit(g, BraskettRules::kPurpleBullseye);
    PlayerFields f = fields(g);
    shared::sound_at_once(g, 8, 13000);
    // A leprechaun catch takes the hit; otherwise the hit lights the cave. The text is picked from
    // cave_lit before it is set.
    if (leprechaun_caught(g, 2, 41)) return;
    show(g, f.cave_lit ? "SHOOT THE CAVE!" : "RABBIT FOOT FOUND IN CAVE", 0x12C0, 9, kMedium);
    f.cave_lit = 1;
    set_lamp(g, 42, kUnlit);
    cooldown(g, 15);
}

void third_bullseye(Game& g) {
    visit(g, BraskettRules::kThirdBullseye);
    shared::sound_at_once(g, 8, 12000);
    if (leprechaun_caught(g, 3, 45)) return;
    cooldown(g, 15);
}

// Returns 0 for no bullseye; frame_rules skips lamp 0.
uint8_t bullseye_lamp(uint8_t which) { return which == 1 ? 15 : which == 2 ? 41 : which == 3 ? 45 : 0; }

// ---------------------------------------------------------------- holes

constexpr engine::HoleTiming kTreasureHole{90, 75, false, 0xFFFF, true};
constexpr engine::HoleTiming kCave{70, 65, false, 0xFFFF, true};
// The ball is pinned here while the treasure hole holds or awards.
constexpr int16_t kTreasureHoldX = 159, kTreasureHoldY = 180;

// Works in order: a banked leprechaun bonus, then a lit jackpot (which ends the award), then a lit
// random award, then 300K only if nothing was given on this visit. For example, 2 sets pay
// 12,000,000. A jackpot resets the value to its mode's entry; in mode 2 that is 7,000,000.
void treasure_award(Game& g) {
    BraskettRules& r = rules_of(g);
    PlayerFields f = fields(g);
    engine::KickoutTimer& t = r.kickout_timer[kTreasureTimer];
    if (r.leprechaun_sets != 0) {
        r.treasure_award_given = 1;
        const uint32_t bonus = shared::entry_of(LeprechaunBonus, r.leprechaun_sets);
        show(g, "LEPRECHAUN BONUS", 0x12C0, 0, kLarge);
        append_value(g, bonus, 0x2846);
        score(g, bonus);
        r.leprechaun_sets = 0;
        set_lamp(g, 36, kLit);
    }
    if (f.jackpot_lit) {
        t.value = 160;
        f.jackpot_lit = 0;
        r.treasure_award_given = 1;
        set_lamps(g, 32, 38, kLit);
        show(g, "JACKPOT!!!", 0x0C80, 0, kLarge);
        append_value(g, f.jackpot_value, 0x233C);
        score(g, f.jackpot_value);
        f.jackpot_value = shared::entry_of(ColourModeJackpot, mode_index(g));
        return;
    }
    if (f.treasure_lit) return random_award(g);
    if (r.treasure_award_given == 0) {
        score(g, 300000);
        show(g, "TREASURE - 300K", 0x0C80, 1, kLarge);
    }
}

// A dark cave only shows a hint. A lit cave (cave_lit 1) lights the treasure for the random award.
// Otherwise a lit lock takes ball 1 or 2 or, at lock_count 3, starts the three-ball jackpot mode.
void cave_award(Game& g) {
    BraskettRules& r = rules_of(g);
    PlayerFields f = fields(g);
    engine::KickoutTimer& t = r.kickout_timer[kCaveTimer];
    if (f.cave_lit == 0 && f.lock_lit == 0) {
        show(g, "IT'S DARK: GET THE FLASHLIGHT", 0x12C0, 0, kMedium);
        return;
    }
    if (f.cave_lit == 1) {
        f.cave_lit = 0;
        set_lamp(g, 42, kLit);
        show(g, "FOUND RABBIT FOOT", 0x0C80, 0, kMedium);
        append(g, "NOW SHOOT TREASURE HOLE", 0x1E14);
        t.value = 290;
        set_lamp(g, 36, kBlinking);
        f.treasure_lit = 1;
        return;
    }
    // A lock needs a count, no running jackpot mode and lock_lit 1.
    if (f.lock_count == 0 || r.jackpot_mode != 0 || f.lock_lit != 1) return;
    if (f.lock_count <= 2) {
        const bool first = f.lock_count == 1;
        show(g, first ? "BALL 1 LOCKED" : "BALL 2 LOCKED", 0x12C0, 1, kMedium);
        // Back into the shooter lane, at rest on the upper level.
        Game::CurrentBallBlock& b = g.CurrentBall;
        // The locked ball is moved by hand, and ball_override is set as in the other handlers that
        // replace the ball's position or speed.
        b.x = 284;
        b.y = 338;
        b.vx = 0;
        b.vy = 0;
        b.level = 1;
        g.ball_override = 1;
        t.value = 0;
        set_lamp(g, first ? 43 : 44, kUnlit);
        f.lock_lit = 0;
        cooldown(g, 15);
        return;
    }
    show(g, "SHOOT RAINBOW LANE", 0x12C0, 0, kMedium);
    t.value = 0;  // the hole lets the ball go: no hold, no further count
    set_lamp(g, 48, kLit);
    f.lock_lit = 0;
    r.jackpot_mode = 1;
    f.lock_count = 0;
    engine::BallSlotBlock& s = g.BallSlot;
    // Activates a slot with a fresh position, speed and level, and clears its sub-pixel fractions.
    auto put = [&](int slot, int16_t x, int16_t y, int16_t vx, int16_t vy, uint8_t level) {
        s.active[slot] = 1;
        s.level[slot] = level;
        s.x[slot] = x;
        s.y[slot] = y;
        s.vx[slot] = vx;
        s.vy[slot] = vy;
        s.x_fraction[slot] = 0;
        s.y_fraction[slot] = 0;
    };
    // Slot 1 starts on the upper level, slot 2 at the treasure hole's eject point and speed, and
    // slot 0 low on the left moving up.
    put(1, 284, 300, 0, -500, 1);
    put(2, 159, 184, 25, 170, 0);  // on the playfield, whatever level the slot last had
    put(0, 2, 265, 0, -400, 0);
    g.CurrentBall.level = 0;
    cooldown(g, 15);
    set_lamps(g, 43, 44, kLit);
}

}  // namespace

// ---------------------------------------------------------------- spinner frames

std::vector<display::PlanarSprite> make_spinner_frames() {
    // The blade in steel colours over the lane's floor, which is the trigger; both levels'
    // walls stay over it.
    static constexpr shared::SpinnerBlade kBlade{
        228, 136, 28, 19, 145, 232, 251, {5, 4, 2, 1, 2, 4},
        [](uint8_t colour) { return colour >= 0xE7 || (colour >= 0xBC && colour <= 0xC7); }};
    // Builds the frames from the table's picture with the blade's shape and colour test.
    return shared::make_spinner_frames(display::braskett_table_data(), kBlade);
}

// Builds the spinner frames once, when the rules object is created.
BraskettRules::BraskettRules() : spinner_frames(make_spinner_frames()) {}

// ---------------------------------------------------------------- state and variables

void BraskettRules::init_player_state(Game& g) {
    // Lays out the player's lamp list in the same order as lamp_list: counter, lamps 1 to
    // kLampCount, end byte. The ranges below are written in order, so later ranges override
    // earlier ones.
    uint8_t* lamps = g.PlayerState.lamp_list();
    lamps[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) lamps[n] = 0;
    auto set = [&](int first, int last, uint8_t s) {
        for (int n = first; n <= last; ++n) lamps[n] = s;
    };
    set(4, 4, kUnlit);
    set(5, 10, kLit);
    set(11, 14, kUnlit);
    set(15, 23, kLit);
    set(24, 24, kBlinking);
    set(25, 29, kLit);
    set(30, 30, kBlinking);
    set(31, 38, kLit);
    set(39, 40, kBlinking);
    set(41, 45, kLit);
    set(46, 46, kLit);  // the kickback is not lit at the start, and neither is its lamp
    lamps[kLampCount + 1] = display::lamp::kEnd;

    PlayerFields f = fields(g);
    f.bonus_multiplier = 1;
    // Matches ColourModeJackpot[0], the mode-0 jackpot.
    f.jackpot_value = 3000000;
    f.bumper_value = 10000;
    f.sky_ramp_value = 25000;
    f.spinner_value = 10000;
    for (size_t i = 0; i < 4; ++i) f.top_lane_flags[i] = kUnlit;
    // Gives the engine this table's intro lamps.
    g.attract_lamps.assign(AttractLamps.begin(), AttractLamps.end());
}

// Names each player field at its offset in the player state block, with a size argument per field
// (4 for the 32-bit values).
void register_player_fields(engine::VarRegistry& v, uint8_t* block) {
    shared::FieldRegistrar r(v, block);
    r.field("green_bullseye_state", off::green_bullseye_state, 2);
    r.field("inlane_count", off::inlane_count, 1);
    r.field("colour_mode", off::colour_mode, 2);
    r.field("treasure_lit", off::treasure_lit, 1);
    r.field("cave_lit", off::cave_lit, 1);
    r.field("skill_value", off::skill_value, 4);
    r.run("drop_targets_down", off::drop_targets_down, 4);
    r.field("lock_lit", off::lock_lit, 2);
    r.field("bonus_multiplier", off::bonus_multiplier, 2);
    r.field("advance_rainbow", off::advance_rainbow, 1);
    r.field("lock_count", off::lock_count, 1);
    r.field("jackpot_value", off::jackpot_value, 4);
    r.field("advance_ramps", off::advance_ramps, 1);
    r.field("advance_banks", off::advance_banks, 1);
    r.field("advance_treasure", off::advance_treasure, 1);
    r.field("bumper_value", off::bumper_value, 4);
    r.field("kickback_lit", off::kickback_lit, 2);
    r.field("sky_ramp_value", off::sky_ramp_value, 4);
    r.field("spinner_value", off::spinner_value, 4);
    r.field("extra_ball_lit", off::extra_ball_lit, 1);
    r.field("jackpot_lit", off::jackpot_lit, 1);
    r.run("top_lane_flags", off::top_lane_flags, 4);}

// Also registers each kickout timer with the engine, so the engine drives the timers that the
// holes' handlers read.
void BraskettRules::register_variables(Game& g, engine::VarRegistry& v) {
    register_player_fields(v, g.PlayerState.bytes.data());
    v.add("award_counter", award_counter);
    v.add("jackpot_mode", jackpot_mode);
    v.add("treasure_award_given", treasure_award_given);
    v.add("rainbow_halves", rainbow_halves);
    v.add("rainbow_window", rainbow_window);
    v.add("leprechaun_bits", leprechaun_bits);
    v.add("leprechaun_sets", leprechaun_sets);
    v.add("flashing_bullseye", flashing_bullseye);
    v.add("bullseye_flash_timer", bullseye_flash_timer);
    for (size_t i = 0; i < kickout_timer.size(); ++i) {
        v.add("kickout_timer[" + std::to_string(i) + "]", kickout_timer[i].value);
        engine::register_kickout_timer(g, kickout_timer[i]);
    }
    v.add("skill_lane", skill_lane);
    v.add("lamp_show", lamp_show);
    v.add("lamp_show_frames", lamp_show_frames);
    v.add("lane_change_latch", lane_change_latch);
    shared::register_spinner_variables(v, spinner);
    shared::register_animation_variables(v, spinner_animation);
}

// ---------------------------------------------------------------- the element handlers

void sky_ramp_handler(Game& g, uint8_t) {
    // The ramp counts only on the upper level; at any other level it costs a 1-frame cooldown.
    if (g.CurrentBall.level != 1) return cooldown(g, 1);
    BraskettRules& r = rules_of(g);
    visit(g, BraskettRules::kSkyRamp);
    PlayerFields f = fields(g);
    // The count stops at 255 instead of wrapping round its byte.
    if (f.advance_ramps < 0xFF) f.advance_ramps += 1;
    slow_rising(g, 9000, 7);
    // Starts a 600-frame flash on the lowest-numbered bullseye whose leprechaun is still free. For
    // example, bits 0b001 pick 2, so purple lamp 41 blinks and lamps 15 and 45 stay lit. The bits
    // are never left at 7, so one bullseye is always chosen.
    r.bullseye_flash_timer = 600;
    for (uint8_t which = 1; which <= 3; ++which) {
        if (r.leprechaun_bits & (1u << (which - 1))) continue;
        r.flashing_bullseye = which;
        for (uint8_t other = 1; other <= 3; ++other) set_lamp(g, bullseye_lamp(other), other == which ? kBlinking : kLit);
        break;
    }
    score(g, f.sky_ramp_value);
    show(g, "SKY RAMP", 0x1F40, 5, kLarge);
    cooldown(g, 10);
    ++g.bonus_counts[kSkyRamps];
    // Each ramp in jackpot mode adds 500K, 1.5M in mode 4 and 3M in mode 5.
    if (r.jackpot_mode) {
        f.jackpot_value += 500000;
        if (f.colour_mode == 4) f.jackpot_value += 1000000;
        if (f.colour_mode == 5) f.jackpot_value += 2500000;
        show_jackpot_value(g);
    }
}

void sky_ramp_entry_handler(Game& g, uint8_t colour) {
    // Below y 190 the ramp's end counts as a made ramp. Above it the ball is lifted to level 1,
    // which sky_ramp_handler later requires.
    if (g.CurrentBall.y > 190) return sky_ramp_handler(g, colour);
    visit(g, BraskettRules::kSkyRampEntrance);
    g.CurrentBall.level = 1;
    cooldown(g, 1);
}

// Colour 0xB1 covers three elements, split by position: top lanes high up, nothing on the upper
// level, then the treasure hole (x 85 or more, y up to 188) or the cave.
void braskett_b1_entry(Game& g, uint8_t colour) {
    const Game::CurrentBallBlock& b = g.CurrentBall;
    if (b.y <= 120) return braskett_top_lanes_handler(g, colour);
    if (b.level == 1) return cooldown(g, 15);
    if (b.x >= 85 && b.y <= 188) return treasure_hole_handler(g, colour);
    cave_hole_handler(g, colour);
}

// kickout_hole calls first on entry, treasure_award when it awards and out on release. Each
// treasure visit clears treasure_award_given, so only one award path pays per visit.
void treasure_hole_handler(Game& g, uint8_t colour) {
    visit(g, BraskettRules::kTreasureHole);
    auto first = [](Game& gg) {
        rules_of(gg).treasure_award_given = 0;
        fields(gg).advance_treasure = 1;
        falling(gg, 13000, 0x0C);
        set_lamp(gg, 56, kUnlit);
    };
    auto out = [](Game& gg) {
        engine::eject_ball(gg, 159, 184, 25, 170, 15);
        shared::request_sound(gg, 0x0B);
        set_lamp(gg, 56, kLit);
        gg.dmd_effect = 11;
    };
    const engine::HoleStep step =
        engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kTreasureTimer], kTreasureHole, first, treasure_award, out);
    if (step == engine::HoleStep::Held || step == engine::HoleStep::Award) {
        g.CurrentBall.x = kTreasureHoldX;
        g.CurrentBall.y = kTreasureHoldY;
    }
}

void cave_hole_handler(Game& g, uint8_t colour) {
    const Game::CurrentBallBlock& b = g.CurrentBall;
    // Repeats the treasure test from braskett_b1_entry, so a call here for a ball at the treasure
    // position still reaches the treasure hole.
    if (b.x >= 85 && b.y <= 188) return treasure_hole_handler(g, colour);
    visit(g, BraskettRules::kCave);
    auto first = [](Game& gg) {
        BraskettRules& r = rules_of(gg);
        r.lamp_show = 1;
        // Entering the cave runs lamp show 1 for 70 frames.
        r.lamp_show_frames = 70;
        shared::sound_at_once(gg, 0x0A, 8000);
        r.treasure_award_given = 0;
    };
    auto out = [](Game& gg) {
        engine::eject_ball(gg, gg.CurrentBall.x, gg.CurrentBall.y, 0, -370, 15);
        shared::request_sound(gg, 0x0B);
        gg.dmd_effect = 9;
        // The release pays 200,000 × (colour_mode + 1); for example, mode 3 pays 800,000.
        score(gg, 200000u * (uint32_t(fields(gg).colour_mode) + 1));
    };
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[kCaveTimer], kCave, first, cave_award, out);
}

// Maps award_counter 0-99, which frame_rules steps each frame, onto awards by bands. For example,
// counter 40 gives 3 (1 million). At multiplier 5, counters 0-16 fall through to 2. Counter 93
// with an extra ball already won skips 11 and gives 12 if the mode is below 5.
int random_award_index(Game& g) {
    BraskettRules& r = rules_of(g);
    PlayerFields f = fields(g);
    const uint8_t c = r.award_counter;
    if (c <= 16 && f.bonus_multiplier < 5) return 1;
    if (c <= 31) return 2;
    if (c <= 43) return 3;
    if (c <= 52) return 4;
    if (c <= 60) return 5;
    if (c <= 68) return 6;
    if (c <= 75) return 7;
    if (c <= 82) return 8;
    if (c <= 87) return 9;
    if (c <= 92) return 10;
    if (c <= 94 && !g.extra_ball) return 11;
    if (c <= 98 && f.colour_mode < 5) return 12;
    return 13;
}

void random_award(Game& g) {
    BraskettRules& r = rules_of(g);
    PlayerFields f = fields(g);
    f.treasure_lit = 0;
    r.treasure_award_given = 1;
    // Holds the ball for 100 more timer counts while the award shows.
    r.kickout_timer[kTreasureTimer].value = 100;
    set_lamp(g, 36, kLit);
    show(g, "LUCKY RABBIT FOOT", 0x0C80, 0, kLarge);
    const int index = random_award_index(g);
    switch (index) {
        case 1: raise_multiplier(g); break;
        case 2:
            score(g, 500000);
            light_ball_lock(g);
            break;
        case 3: score(g, 1000000); break;
        case 4: score(g, 2000000); break;
        case 5: score(g, 3000000); break;
        // Timed modes: 3 makes bumpers pay 300K, 1 makes the spinner pay 300K and 4 adds 450K per
        // drop target.
        case 6: start_timed_mode(g, 3, 15, -30); break;
        case 7:
            start_timed_mode(g, 1, 15, -30);
            set_lamp(g, 31, kBlinking);
            break;
        case 8: start_timed_mode(g, 4, 10, -30); break;
        case 9: score(g, 5000000); break;
        case 10: score(g, 10000000); break;
        case 11:
            g.extra_ball = 1;
            set_lamp(g, 49, kUnlit);
            break;
        case 12:
            f.advance_ramps = 5;
            f.advance_banks = 3;
            f.advance_rainbow = 1;
            f.advance_treasure = 1;
            f.green_bullseye_state = 1;
            set_lamp(g, 15, kBlinking);
            break;
        default: score(g, 15000000); break;
    }
    const std::string_view text = shared::entry_of(RandomAwardTexts, index);
    // Centres the text across 320 pixels at 11 per character. For "1 MILLION" (9 characters), (320
    // - 99) / 2 + 1 = 111, added to 0x2300.
    append(g, text, uint16_t(0x2300 + (320 - 11 * int(text.size())) / 2 + 1));
}

void start_timed_mode(Game& g, uint8_t mode, uint16_t seconds, int16_t tick) {
    // A running super spins replaced by another mode stops blinking its lamp.
    if (g.timed_mode == 1 && g.mode_seconds != 0 && mode != 1) set_lamp(g, 31, kLit);
    g.timed_mode = mode;
    g.mode_seconds = seconds;
    g.mode_tick = tick;
}

void light_ball_lock(Game& g) {
    PlayerFields f = fields(g);
    // Does nothing while a lock is already lit or during jackpot mode. Otherwise counts 0→1 (lamp
    // 43 blinks), 1→2 (lamp 44 blinks) or 2 and above→3 (lamp 48 blinks), and lights the lock.
    if (f.lock_lit == 1 || rules_of(g).jackpot_mode == 1) return;
    switch (uint8_t(f.lock_count)) {
        case 0:
            set_lamp(g, 43, kBlinking);
            f.lock_count = 1;
            break;
        case 1:
            set_lamp(g, 43, kUnlit);
            set_lamp(g, 44, kBlinking);
            f.lock_count = 2;
            break;
        default:
            set_lamp(g, 48, kBlinking);
            set_lamp(g, 44, kUnlit);
            f.lock_count = 3;
            break;
    }
    f.lock_lit = 1;
}

void braskett_top_lanes_handler(Game& g, uint8_t) {
    visit(g, BraskettRules::kTopLanes);
    BraskettRules& r = rules_of(g);
    PlayerFields f = fields(g);
    Game::CurrentBallBlock& b = g.CurrentBall;
    // A ball arriving from the upper level is dropped to the playfield at rest.
    if (b.level == 1) {
        b.level = 0;
        b.vx = 0;
        b.vy = 0;
        g.ball_override = 1;
        shared::sound_at_once(g, 3, 9000);
    }
    if (g.tilted) return cooldown(g, 15);
    // Lanes by x: below 132 is 0, 132-157 is 1, 158-181 is 2, and 182 or more is 3.
    const uint16_t lane = b.x < 132 ? 0 : b.x < 158 ? 1 : b.x < 182 ? 2 : 3;
    if (lane == r.skill_lane) {
        show(g, "SKILL SHOT", 0x0640, 1, kMedium);
        // skill_value grows by 1,000,000 before each payout, so every skill shot pays more than
        // the last.
        f.skill_value += 1000000;
        score(g, f.skill_value);
        falling(g, 11000, 0x11);
    }
    // Any top-lane entry ends the skill shot for this ball.
    r.skill_lane = kNoSkillLane;
    cooldown(g, 1);
    // An already lit lane scores nothing and only refreshes the lamps.
    if (f.top_lane_flags[lane] == kLit) {
        cooldown(g, 15);
        return copy_top_lane_lamps(g);
    }
    shared::request_sound(g, 0x0F);
    f.top_lane_flags[lane] = kLit;
    set_lamp(g, 11 + lane, kLit);
    bool all = true;
    // Once all four lanes are lit they reset and the multiplier rises; the text index is the new
    // multiplier minus 2, so 3 shows "3X".
    for (size_t i = 0; i < 4; ++i) all = all && f.top_lane_flags[i] != kUnlit;
    if (all) {
        for (size_t i = 0; i < 4; ++i) f.top_lane_flags[i] = kUnlit;
        set_lamps(g, 11, 14, kUnlit);
        if (raise_multiplier(g)) show(g, shared::entry_of(MultiplierTexts, int64_t(f.bonus_multiplier) - 2), 0x0C80, 1, kLarge);
    }
    score(g, 100000);
    copy_top_lane_lamps(g);
    cooldown(g, 15);
}

void rainbow_lane_handler(Game& g, uint8_t colour) {
    const Game::CurrentBallBlock& b = g.CurrentBall;
    // Colour 0xB2 splits by position: low down is the purple (x up to 85) or third bullseye, high
    // left (x below 145) is green, and high right is the right rainbow half.
    if (b.y > 170) return b.x <= 85 ? purple_bullseye(g) : third_bullseye(g);
    if (b.x < 145) return green_bullseye_handler(g, colour);
    visit(g, BraskettRules::kRightRainbow);
    rainbow_half(g, 1);
}

void green_bullseye_handler(Game& g, uint8_t) {
    visit(g, BraskettRules::kGreenBullseye);
    PlayerFields f = fields(g);
    shared::sound_at_once(g, 8, 10000);
    if (f.green_bullseye_state == 1) {
        // Lit for the advance: only the advance counts (the common exit makes it).
        f.green_bullseye_state = 2;
        set_lamp(g, 15, kLit);
        return cooldown(g, 25);
    }
    if (leprechaun_caught(g, 1, 15)) return;
    show(g, "300,000", 0x12C0, 1, kLarge);
    cooldown(g, 25);
    score(g, 300000);
}

void braskett_d1_entry(Game& g, uint8_t) {
    BraskettRules& r = rules_of(g);
    PlayerFields f = fields(g);
    Game::CurrentBallBlock& b = g.CurrentBall;
    if (b.level == 1) {
        // Back from the upper level.
        visit(g, BraskettRules::kUpperReturn);
        b.level = 0;
        cooldown(g, 1);
        // Balls landing in these y bands are stopped dead.
        if ((b.y >= 75 && b.y < 100) || b.y >= 200) {
            b.vx = 0;
            b.vy = 0;
            g.ball_override = 1;
        }
    }
    // The top-left corner is the rainbow's second half. It also collects a lit extra ball, which
    // advance_colour_mode lights on reaching mode 3.
    if (b.x < 93 && b.y < 130) {
        // The top-left rainbow half.
        visit(g, BraskettRules::kTopLeftRainbow);
        copy_top_lane_lamps(g);
        r.skill_lane = kNoSkillLane;
        if (f.extra_ball_lit) {
            f.extra_ball_lit = 0;
            set_lamps(g, 9, 10, kLit);
            show(g, "SHOOT AGAIN", 0x12C0, 1, kLarge);
            g.extra_ball = 1;
            set_lamp(g, 49, kUnlit);
        }
        return rainbow_half(g, 2);
    }
    // Above y 285 this colour has no scoring element.
    if (b.y < 285) return cooldown(g, 1);
    // x up to 24 is the left outlane and x 25-258 the inlanes. Every third inlane pass lights the
    // kickback and resets the count.
    if (b.x <= 24) {
        visit(g, BraskettRules::kLeftOutlane);
        return outlane(g);
    }
    if (b.x <= 258) {
        visit(g, BraskettRules::kInlanes);
        f.inlane_count += 1;
        if (f.inlane_count >= 3) {
            f.inlane_count = 0;
            f.kickback_lit = 1;
            set_lamp(g, 46, kUnlit);
            score(g, 50000);
        }
    }
    cooldown(g, 30);
}

void braskett_d0_entry(Game& g, uint8_t colour) {
    PlayerFields f = fields(g);
    Game::CurrentBallBlock& b = g.CurrentBall;
    // Low and left of x 260 is passed over with a short cooldown.
    if (b.y >= 300 && b.x < 260) return cooldown(g, 2);
    if (b.y >= 300) {
        visit(g, BraskettRules::kRightOutlane);
        // A lit kickback saves the ball by sending it straight up and uses itself up; without one,
        // the outlane counts toward the colour advance.
        if (!f.kickback_lit) return outlane(g);
        f.kickback_lit = 0;
        f.inlane_count = 0;
        set_lamp(g, 46, kLit);
        engine::flash_lamp(g, 0, 47, kUnlit, 6);
        b.vy = -200;
        b.vx = 0;
        g.ball_override = 1;
        cooldown(g, 15);
        shared::sound_at_once(g, 9, 13000);
        return;
    }
    // From y 75 down to y 299 no element answers.
    if (b.y > 74) return cooldown(g, 10);
    if (b.x >= 108) return braskett_top_lanes_handler(g, colour);
    green_bullseye_handler(g, colour);
}

void braskett_spinner_handler(Game& g, uint8_t) {
    visit(g, BraskettRules::kSpinner);
    const int16_t vy = g.CurrentBall.vy;
    // Stores the ball's vertical speed as the spin count, which run_spinner in drawing_rules turns
    // into spins that score.
    rules_of(g).spinner.spin_count = uint16_t(vy < 0 ? -vy : vy);
    cooldown(g, 3);
}

void braskett_drop_targets_handler(Game& g, uint8_t colour) {
    BraskettRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // Targets 0-1 form the left bank (x below 150) and 2-3 the right. Colour 0xB4 picks the second
    // target of a bank, and lamp 50 + target tracks it.
    const size_t bank = g.CurrentBall.x < 150 ? 0 : 1;
    const size_t first = bank * 2, target = first + (colour == 0xB4 ? 1 : 0);
    visit(g, BraskettRules::kDropTargets);
    // A target already down scores nothing.
    if (f.drop_targets_down[target]) return cooldown(g, 1);
    f.drop_targets_down[target] = 1;
    set_lamp(g, 50 + int(target), kUnlit);
    if (!(f.drop_targets_down[first] && f.drop_targets_down[first + 1])) {
        score(g, 50000);
        if (g.timed_mode == 4) score(g, 450000);
    } else {
        f.drop_targets_down[first] = 0;
        f.drop_targets_down[first + 1] = 0;
        set_lamps(g, 50 + int(first), 51 + int(first), kLit);
        // The right bank sets bit 1 and the left bank bit 2, so both banks give 3, as mode 4's
        // advance needs.
        f.advance_banks = uint8_t(f.advance_banks | (bank == 1 ? 1 : 2));
        score(g, shared::entry_of(ColourModeBank, mode_index(g)));
        ++g.bonus_counts[kTargetBanks];
        if (!r.jackpot_mode) {
            show(g, "4 LEAF CLOVER BONUS", 0x1F40, 5, kMedium);
        } else {
            // A bank in jackpot mode adds 1M, 2.5M in mode 4 and 6.5M in mode 5.
            f.jackpot_value += 1000000;
            if (f.colour_mode == 4) f.jackpot_value += 1500000;
            if (f.colour_mode == 5) f.jackpot_value += 5500000;
            show_jackpot_value(g);
        }
    }
    shared::request_sound(g, 1);
    cooldown(g, 2);
}

void braskett_b3_entry(Game& g, uint8_t colour) {
    if (g.CurrentBall.y < 200) return braskett_spinner_handler(g, colour);
    braskett_drop_targets_handler(g, colour);
}

namespace {
// A handler that also counts its contacts.
template <engine::ElementHandler H>
constexpr engine::ElementHandler counted = shared::counted_in<rules_of, H>;
}  // namespace

// Indexed by colour minus 0xAA. Every colour not set here keeps no_element_handler, and 0xF0-0xFF
// only cool down.
const engine::TriggerJumpTable TriggerJumpTable = [] {
    engine::TriggerJumpTable t{};
    t.fill(engine::no_element_handler);
    auto at = [&](int colour, engine::ElementHandler h) { t[size_t(colour - 0xAA)] = h; };
    at(0xB0, counted<sky_ramp_handler>);
    at(0xB1, counted<braskett_b1_entry>);
    at(0xB2, counted<rainbow_lane_handler>);
    at(0xB3, counted<braskett_b3_entry>);
    at(0xB4, counted<braskett_drop_targets_handler>);
    at(0xCE, counted<engine::cooldown_only_handler>);
    at(0xCF, counted<engine::cooldown_only_handler>);
    at(0xD0, counted<braskett_d0_entry>);
    at(0xD1, counted<braskett_d1_entry>);
    at(0xD2, counted<sky_ramp_entry_handler>);
    for (int c = 0xF0; c <= 0xFF; ++c) at(c, counted<engine::cooldown_only_handler>);
    return t;
}();

// ---------------------------------------------------------------- the common exit

void advance_colour_mode(Game& g) {
    // Each mode needs its own mix of ramps, banks, treasure and rainbow. When ready, the green
    // bullseye is lit first (state 1), and a hit on it sets state 2. The next pass through here
    // then advances the mode, so no advance happens without that hit.
    PlayerFields f = fields(g);
    const uint16_t mode = f.colour_mode;
    const uint8_t ramps = f.advance_ramps, banks = f.advance_banks;
    bool ready = false;
    switch (mode) {
        case 0: ready = ramps >= 1 && banks != 0; break;
        case 1: ready = ramps >= 2 && banks != 0; break;
        case 2: ready = f.advance_treasure != 0 && ramps >= 3; break;
        case 3: ready = banks != 0 && ramps >= 3 && f.advance_rainbow != 0; break;
        case 4: ready = banks == 3 && ramps >= 3 && f.advance_rainbow != 0; break;
        default: break;
    }
    if (!ready) return;
    if (f.green_bullseye_state != 2) {
        // Written only when not blinking already, so that the blink keeps its rhythm.
        if (!blinking(g, 15)) set_lamp(g, 15, kBlinking);
        if (f.green_bullseye_state != 1) {
            show(g, "SHOOT GREEN BULLSEYE", 0x12C0, 1, kMedium);
            // A ball held by a hole keeps its hold.
            if (!scanned_ball_held(g)) cooldown(g, 15);
            f.green_bullseye_state = 1;
        }
        return;
    }
    f.green_bullseye_state = 0;
    const uint16_t next = uint16_t(mode + 1);
    f.colour_mode = next;
    // The previous mode's lamp pair goes to kUnlit and the new pair blinks; going to 5 starts the
    // extra pair 19 and 25.
    for (uint8_t n : shared::entry_of(ModeLampPairs, int64_t(next) - 1)) set_lamp(g, n, kUnlit);
    for (uint8_t n : shared::entry_of(ModeLampPairs, next)) set_lamp(g, n, kBlinking);
    show(g, shared::entry_of(AdvanceTexts, int64_t(next) - 1), 0x12C0, 1, kMedium);
    // Bumpers pay 100K in modes 1, 3 and 5 and 10K otherwise.
    f.bumper_value = (next == 1 || next == 3 || next == 5) ? 100000u : 10000u;
    // For modes 2-5 a jackpot already larger than the upper-16-bit threshold is kept; otherwise it
    // is raised to the mode's base value.
    const uint16_t high = uint16_t(uint32_t(f.jackpot_value) >> 16);
    switch (next) {
        case 1: f.jackpot_value = 3000000; break;
        case 2: if (high <= 0x4C) f.jackpot_value = 5000000; break;
        case 3: if (high <= 0x6A) f.jackpot_value = 7000000; break;
        case 4: if (high <= 0x98) f.jackpot_value = 10000000; break;
        default: if (high <= 0x131) f.jackpot_value = 20000000; break;
    }
    if (next == 3) {
        f.extra_ball_lit = 1;
        set_lamps(g, 9, 10, kBlinking);
        f.sky_ramp_value = 100000;
    }
    // Each advance also steps the ball lock on, unless a lock is already lit or jackpot mode runs.
    light_ball_lock(g);
    f.advance_ramps = 0;
    f.advance_banks = 0;
    f.advance_treasure = 0;
    f.advance_rainbow = 0;
    score(g, 3000000);
    ++g.bonus_counts[kColourAdvances];
    f.spinner_value += 10000;
    rising(g, 10000, 0x0C);
}

void BraskettRules::rules_tail(Game& g) { advance_colour_mode(g); }

// ---------------------------------------------------------------- the bumper hook

void braskett_bumper_contact(Game& g, int slot, uint8_t colour) {
    // Ignores tilted games, slots out of range and balls not on the playfield level.
    if (g.tilted || slot < 0 || slot >= engine::BallSlotBlock::kSlots || g.BallSlot.level[slot] != 0) return;
    BraskettRules& r = rules_of(g);
    PlayerFields f = fields(g);
    g.bumper_kick = uint8_t(g.TuningParams[2]);
    g.bumper_cooldown = 2;
    // Bumpers above y 200: colour 0xCF is bumper 3, and otherwise x decides 1 or 2. Each pays
    // bumper_value, or 300K in timed mode 3.
    if (g.BallSlot.y[slot] < 200) {
        shared::request_sound(g, 0);
        const int n = colour == 0xCF ? 3 : g.BallSlot.x[slot] < 146 ? 1 : 2;
        ++r.hook_hits[size_t(n - 1)];
        engine::flash_lamp(g, 0, n, kUnlit, 3);
        g.PlayerState.set_score(g.PlayerState.score() + (g.timed_mode == 3 ? 300000u : uint32_t(f.bumper_value)));
        g.score_changed = 1;
        return;
    }
    // Contacts lower down pay 5,000 with a harder kick and flash lamp 54 or 55 by side.
    ++r.hook_hits[3];
    g.PlayerState.set_score(g.PlayerState.score() + 5000);
    g.score_changed = 1;
    g.bumper_kick = 6;
    shared::request_sound(g, 2);
    engine::flash_lamp(g, 0, g.BallSlot.x[slot] >= 145 ? 55 : 54, kUnlit, 5);
}

void BraskettRules::bumper_contact(Game& g, int slot, uint8_t colour) { braskett_bumper_contact(g, slot, colour); }

// ---------------------------------------------------------------- blocks inside the engine

void BraskettRules::start_of_game(Game& g) {
    // The first ball's skill lane is lane 2, so lamp 11 + 2 blinks.
    skill_lane = 2;
    set_lamp(g, 13, kBlinking);
}

void BraskettRules::frame_rules(Game& g) {
    // Steps the random-award counter around 0-99, wrapping 99 to 0.
    award_counter = uint8_t(award_counter >= 99 ? 0 : award_counter + 1);
    // An open rainbow half expires with its window. An expired bullseye flash relights the lamp,
    // but the leprechaun bits stay as they are.
    if (rainbow_window != 0 && --rainbow_window == 0) rainbow_halves = 0;
    if (bullseye_flash_timer != 0 && --bullseye_flash_timer == 0) {
        const uint8_t n = bullseye_lamp(flashing_bullseye);
        if (n != 0) set_lamp(g, n, kLit);
    }
}

// With one ball left, jackpot mode ends. a1 != a2 means exactly one of slots 1 and 2 remains, and
// that ball is moved to slot 0 first.
void BraskettRules::drain_rules(Game& g, int, bool) {
    engine::BallSlotBlock& b = g.BallSlot;
    const bool a0 = b.active[0] != 0, a1 = b.active[1] != 0, a2 = b.active[2] != 0;
    if (a0 && !a1 && !a2) {
        jackpot_mode = 0;
    } else if (!a0 && a1 != a2) {
        // The ball left in play moves into slot 0, with its level.
        shared::move_ball_slot(g, a1 ? 1 : 2, 0);
        jackpot_mode = 0;
    }
}

void BraskettRules::launch_rules(Game& g) {
    // Only a waiting ball shows the name and clears the bonus counts.
    if (!g.ball_waiting) return;
    show(g, "BRASKETT", 0x0C80, 1, kMedium);
    for (size_t i = 0; i < 4; ++i) g.bonus_counts[i] = 0;
}

void BraskettRules::bonus_cut_short(Game& g) {
    for (size_t i = 0; i < 4; ++i) g.bonus_counts[i] = 0;
}

void BraskettRules::lane_change(Game& g) {
    // Acts once per new flipper press. It rotates the top-lane flags and lamps and re-blinks the
    // skill lane if one (below 4) is still offered.
    if (!shared::new_flipper_press(g, lane_change_latch)) return;
    shared::rotate_lanes_left(g, fields(g).top_lane_flags, 11);
    if (skill_lane < 4) set_lamp(g, 11 + skill_lane, kBlinking);
}

std::span<uint8_t> BraskettRules::lamps_to_animate(Game& g, std::span<uint8_t> player) {
    // While a show runs, its list replaces the player's lamps. On the last frame the new-ball
    // lamps are restored, but that frame still shows the show list. lamp_show is clamped to 1-3.
    if (lamp_show == 0 || lamp_show_frames == 0) return player;
    std::span<uint8_t> show_list(lamp_show_lists[size_t(std::clamp<int>(lamp_show, 1, 3) - 1)]);
    if (--lamp_show_frames == 0) {
        lamp_show = 0;
        engine::restore_new_ball_lamps(g);
    }
    return show_list;
}

void BraskettRules::drawing_rules(Game& g) {
    const shared::PlayfieldAnimation a{spinner_frames, shared::kSixFrameCycle, true};
    if (shared::run_spinner(g, a, spinner_animation, spinner, g.map_segment)) {
        // Each spin that run_spinner reports pays spinner_value, or 300K in timed mode 1.
        score(g, g.timed_mode == 1 ? 300000u : uint32_t(fields(g).spinner_value));
        shared::request_sound(g, 0x10);
    }
}

bool BraskettRules::draw_flippers_palette(Game& g, uint16_t frame) {
    return shared::draw_flippers_palette(g, shared::kBraskettFlipperPalette, frame);
}

void BraskettRules::timed_mode_stopped(Game& g, uint8_t mode) {
    // Ending super spins resets lamp 31, the lamp random_award set to blink.
    if (mode == 1) set_lamp(g, 31, kLit);
}

void BraskettRules::ball_end_rules(Game& g, BallEnd at) {
    switch (at) {
        case BallEnd::Start:
            flashing_bullseye = 0;
            leprechaun_bits = 0;
            bullseye_flash_timer = 0;
            leprechaun_sets = 0;
            spinner.spin_count = 0;
            lamp_show_frames = 0;
            set_lamp(g, 15, kLit);
            set_lamp(g, 41, kLit);
            set_lamp(g, 45, kLit);
            break;
        case BallEnd::Tilt:
        case BallEnd::ShootAgain: set_lamp(g, 49, kLit); break;
        case BallEnd::Finish: {
            engine::restore_new_ball_lamps(g);
            // The next ball's skill lane is one of 0-3, taken from the low two bits of
            // frame_phase.
            skill_lane = uint16_t(g.frame_phase & 3);
            set_lamp(g, 11 + skill_lane, kBlinking);
            // The new ball starts with lamp show 2 for 100 frames and a 1x multiplier, with lamp 4
            // at kUnlit and lamps 5-8 at kLit.
            lamp_show = 2;
            lamp_show_frames = 100;
            fields(g).bonus_multiplier = 1;
            set_lamp(g, 4, kUnlit);
            set_lamps(g, 5, 8, kLit);
            break;
        }
        default: break;
    }
}

}  // namespace tables::braskett
