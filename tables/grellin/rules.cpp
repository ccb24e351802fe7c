/*
 * Implements GRELLIN's play rules. Per-player progress lives in the player block through
 * PlayerFields, and values shared by all players are members of GrellinRules. Contacts reach the
 * element handlers through TriggerJumpTable, which is indexed by trigger colour minus AAh. The
 * four holes go through engine::kickout_hole, with callbacks for the first contact, the award and
 * the eject. Timed modes are started by schedule_timed_modes from play_frames, which launch_rules
 * sets to 1, frame_rules advances each frame and BallEnd::Start zeroes; handlers win modes, and
 * grellin_rules_tail checks the conditions that handlers leave behind.
 */
#include "tables/grellin/rules.h"

#include <algorithm>
#include <string>

#include "display/dot_text.h"
#include "display/score.h"
#include "engine/sound.h"
#include "engine/variables.h"
#include "tables/shared/lanes.h"

namespace tables::grellin {

using engine::Game;
using engine::set_lamp;
using shared::kBlinking;
using shared::kLarge;
using shared::kLit;
using shared::kMedium;
using shared::kUnlit;
using shared::Message;

// The cast assumes g.rules holds the GrellinRules made by the definition's make_rules.
GrellinRules& rules_of(Game& g) { return static_cast<GrellinRules&>(*g.rules); }
// Builds a new view over g.PlayerState on each call; it holds no state of its own.
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

namespace {

// ---------------------------------------------------------------- messages, score, sounds

// Unless a place is given, a message starts centred from row 15 of the view.
constexpr uint16_t kCentre = 4800;
// Where values are appended.
constexpr uint16_t kTreasureAt = 11238, kEelAt = 11288, kJackpotAt = 11270, kRampHintAt = 10283;

// Every message goes through shared::show_message with the table's shown record, so appended
// values can be tied to the last message.
void show(Game& g, std::string_view text, uint8_t effect, uint8_t font, uint16_t at = kCentre) {
    shared::show_message(g, rules_of(g).shown, Message{text, at, effect, font});
}

// Appends the large text after the current message and records the text and its offset in shown
// next to it.
void append_large(Game& g, std::string_view text, uint16_t at) {
    shared::ShownMessage& s = rules_of(g).shown;
    display::dmd_append_large(g, text, at);
    s.appended = std::string(text);
    s.append_offset = at;
}

void append_value_large(Game& g, uint32_t value, uint16_t at) { append_large(g, display::number_text(value).view(), at); }

void score(Game& g, uint32_t points) { engine::add_to_score(g, points); }

void rising(Game& g, uint16_t rate, uint16_t replay, uint16_t final_sample) {
    engine::start_sweep(g, engine::kRisingSweep, rate, replay, final_sample);
}
void falling(Game& g, uint16_t rate, uint16_t replay, uint16_t final_sample) {
    engine::start_sweep(g, engine::kFallingSweep, rate, replay, final_sample);
}

// Handlers end with 15 frames after a counted contact, and with 1 frame where a contact is
// ignored.
void cooldown(Game& g, uint8_t frames) { g.element_cooldown = frames; }

// ---------------------------------------------------------------- modes

bool mode_won(Game& g, int mode) { return fields(g).mode_won[mode_won_index(mode)] != 0; }

// A scheduled mode won: its flag and its lamp; the mode ends.
void win_mode(Game& g, int mode) {
    // The mode must be ended before its lamp is switched off; mode_won has five entries, one for
    // each scheduled mode 5-9.
    fields(g).mode_won[mode_won_index(mode)] = 1;
    end_timed_mode(g);
    set_lamp(g, shared::entry_of(ModeLamps, mode), kUnlit);
}

// A running mode 5-9 that ends without a win: its lamp stops blinking.
void mode_lost(Game& g, uint8_t mode) {
    // Only modes 5-9 have a ModeLamps entry, so for other modes, including 0, nothing changes.
    if (mode >= 5 && mode <= 9) set_lamp(g, shared::entry_of(ModeLamps, mode), kLit);
}

// ---------------------------------------------------------------- holes

constexpr engine::HoleTiming kSinkHole{70, 65};
// The reef hole uses its own timing; the sink holes share kSinkHole.
constexpr engine::HoleTiming kReefHole{80, 75};

void place_eject(Game& g, int16_t x, int16_t y, int16_t vx, int16_t vy, int hole_lamp) {
    // Also relights the hole's lamp, which visit() switched off when the ball entered.
    engine::eject_ball(g, x, y, vx, vy, 15);
    set_lamp(g, hole_lamp, kLit);
}

template <typename First, typename Award, typename Eject>
void hole(Game& g, uint8_t colour, HoleTimer t, const engine::HoleTiming& timing, First&& first, Award&& award,
          Eject&& eject) {
    // The timer slot t belongs to this hole, so its hold and eject count down in kickout_timer[t].
    engine::kickout_hole(g, colour, rules_of(g).kickout_timer[t], timing, first, award, eject);
}

void visit(Game& g, uint16_t bit, BonusIndex count, int hole_lamp) {
    PlayerFields f = fields(g);
    // The bits are 1 for the sunken ship, 2 for the eel nest, 4 for the coral reef and 8 for the
    // air pocket; 0x0F means all four, which grellin_rules_tail turns into lit air.
    f.holes_visited = uint16_t(f.holes_visited | bit);
    ++g.bonus_counts[count];
    set_lamp(g, hole_lamp, kUnlit);
}

void sunken_ship(Game& g, uint8_t colour) {
    auto first = [](Game& gg) {
        visit(gg, 1, kShipWrecks, 35);
        falling(gg, 11000, 9, 0x12);
    };
    auto award = [](Game& gg) {
        // Mode 1 pays the millions award before anything else; with any other mode running, only
        // the message is shown.
        if (gg.timed_mode == 1) {
            millions_hole_award(gg);
            return;
        }
        show(gg, "SUNKEN SHIP", 1, kLarge);
        if (gg.timed_mode != 0) return;
        PlayerFields f = fields(gg);
        // sunken_ship_step moves in a cycle. Step 1 starts mode 1, and millions_hole_award then
        // sets step 2. Step 2 starts mode 2, which the left ramp wins and which sets step 3. Step
        // 3 starts mode 3, and winning it at the eel nest resets step 1. Any other value pays 2M.
        switch (uint16_t(f.sunken_ship_step)) {
            case 1:
                // The millions award starts at 1M each time mode 1 starts from here.
                rules_of(gg).millions_value = 1000000;
                start_timed_mode(gg, 1, -40);
                break;
            case 2: start_timed_mode(gg, 2, -40); break;
            case 3: start_timed_mode(gg, 3, -40); break;
            default: score(gg, 2000000); break;
        }
    };
    auto out = [](Game& gg) { place_eject(gg, 224, 248, -200, 100, 35); };
    hole(g, colour, kSunkenShipTimer, kSinkHole, first, award, out);
}

void eel_nest(Game& g, uint8_t colour) {
    auto first = [](Game& gg) {
        rising(gg, 12000, 0x12, 0);
        visit(gg, 2, kEelNests, 36);
    };
    auto award = [](Game& gg) {
        PlayerFields f = fields(gg);
        if (gg.timed_mode == 1) {
            millions_hole_award(gg);
        } else if (gg.timed_mode == 3) {
            show(gg, "MYSTERY HOLE FOUND - 10M", 11, kMedium);
            score(gg, 10000000);
            end_timed_mode(gg);
            set_lamp(gg, 21, kLit);
            set_lamp(gg, 20, kLit);
            set_lamp(gg, 19, kBlinking);
            // The win returns the cycle to its first step, with lamp 19 blinking again.
            f.sunken_ship_step = 1;
        } else if (f.eel_nest_lit) {
            static constexpr const char* kEelAwards[5] = {"2,000,000", "4,000,000", "6,000,000", "8,000,000",
                                                          "10,000,000"};
            // Clearing ramps_made means both ramps must be made again before grellin_rules_tail
            // relights the nest.
            f.eel_nest_lit = 0;
            set_lamp(gg, 22, kLit);
            f.ramps_made = 0;
            show(gg, "EEL ATTACK", 1, kMedium);
            if (f.eel_level < 5) f.eel_level += 1;
            // eel_level is capped at 5 and the level is raised to at least 1, so the index is 0-4;
            // for example, the third attack sets level 3, scores 6,000,000 and appends
            // "6,000,000".
            const uint16_t level = std::max<uint16_t>(f.eel_level, 1);
            score(gg, 2000000u * level);
            append_large(gg, shared::entry_of(kEelAwards, int64_t(level) - 1), kEelAt);
            rising(gg, 8000, 0x12, 0x0F);
        } else {
            show(gg, "EEL NEST - 50K", 6, kMedium);
            score(gg, 50000);
        }
    };
    auto out = [](Game& gg) { place_eject(gg, 37, 240, 200, 100, 36); };
    hole(g, colour, kEelNestTimer, kSinkHole, first, award, out);
}

// ---------------------------------------------------------------- ramps

void end_with_cooldown(Game& g) { cooldown(g, 15); }

// The awards of the left ramp (and of the right ramp in mode 6), the first that applies.
void ramp_mode_awards(Game& g) {
    GrellinRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // The checks run in order of priority: mode 7, mode 6, mode 2, a lit treasure ramp, then the
    // ramp counter; each returns after its own award.
    if (g.timed_mode == 7) {
        r.three_ramp_count = uint8_t(r.three_ramp_count + 1);
        static constexpr const char* kTexts[3] = {"1 OF 3 RAMPS - 2M", "2 OF 3 RAMPS - 2M", "ALL RAMPS COMPLETE-7M"};
        // three_ramp_count is zeroed when mode 7 starts, so the first ramp shows text 0; the third
        // ramp adds 5M to the 2M, making the 7M in the text, and wins the mode.
        show(g, shared::entry_of(kTexts, int64_t(r.three_ramp_count) - 1), 8, kMedium);
        score(g, 2000000);
        if (r.three_ramp_count >= 3) {
            win_mode(g, 7);
            score(g, 5000000);
        }
        return end_with_cooldown(g);
    }
    if (g.timed_mode == 6) {
        show(g, "ANOTHER DIVER ENTERS", 1, kMedium);
        win_mode(g, 6);
        // The diver's ball comes up the plunger lane; the ball on the ramp carries on.
        engine::BallSlotBlock& b = g.BallSlot;
        // The first slot is used when it is free, otherwise the second; if the choice is the slot
        // now being scanned, the third slot is used. For example, with slot 0 free and scan_slot
        // 0, the result is 2.
        int slot = b.active[0] ? 1 : 0;
        if (slot == g.scan_slot) slot = 2;
        b.x[slot] = 284;
        b.y[slot] = 336;
        b.vx[slot] = 0;
        b.vy[slot] = -600;
        b.level[slot] = 0;
        b.active[slot] = 1;
        return end_with_cooldown(g);
    }
    if (g.timed_mode == 2) {
        show(g, "SUNKEN SHIP GOLD FOUND - 8M", 1, kMedium);
        score(g, 8000000);
        end_timed_mode(g);
        set_lamp(g, 20, kUnlit);
        set_lamp(g, 21, kBlinking);
        f.sunken_ship_step = 3;
        return end_with_cooldown(g);
    }
    // Collecting the treasure resets its value to 5M and the reef level to 0, so six reef visits
    // are needed again to relight it.
    if (f.treasure_ramp_lit) {
        show(g, "COLLECT TREASURE", 11, kMedium);
        append_value_large(g, f.treasure_value, kTreasureAt);
        score(g, f.treasure_value);
        f.treasure_ramp_lit = 0;
        set_lamp(g, 12, kLit);
        f.treasure_value = 5000000;
        f.reef_level = 0;
        rising(g, 5000, 8, 0x0F);
        return end_with_cooldown(g);
    }
    // After the jackpot sets the count to 40, it stays above 30, so later ramps only set the
    // cooldown.
    if (f.treasure_ramp_count > 30) return end_with_cooldown(g);
    f.treasure_ramp_count += 1;
    const uint8_t count = f.treasure_ramp_count;
    if (count == 10) {
        show(g, "SHOOT AGAIN", 9, kLarge);
        g.extra_ball = 1;
        set_lamp(g, 30, kUnlit);
    } else if (count == 20) {
        show(g, "SECRET TREASURE - 15M", 11, kMedium);
        score(g, 15000000);
    } else if (count == 30) {
        show(g, "JACKPOT!", 1, kLarge);
        shared::append_number(g, r.shown, f.jackpot_value, kJackpotAt);
        score(g, f.jackpot_value);
        f.treasure_ramp_count = 40;
        rising(g, 2000, 0x0D, 0x0F);
    } else {
        char text[] = "TREASURE RAMP   X";
        // The tens and units digits fill the two spaces before "X": count 7 gives "TREASURE RAMP
        // 7X", and count 13 gives "TREASURE RAMP 13X".
        text[14] = count >= 10 ? char('0' + count / 10) : ' ';
        text[15] = char('0' + count % 10);
        show(g, text, 8, kMedium);
        const char* hint = count < 10 ? "  10X FOR EXTRA BALL" : count < 20 ? "20X FOR SECRET TRESURE" : "   30X FOR JACKPOT";
        shared::append_medium(g, r.shown, hint, kRampHintAt);
        // The right ramp's bit as well: the left ramp alone can light the eel nest.
        f.ramps_made = uint8_t(f.ramps_made | 1);
    }
    end_with_cooldown(g);
}

}  // namespace

// ---------------------------------------------------------------- the table's own routines

void start_timed_mode(Game& g, uint8_t mode, int16_t tick) {
    g.timed_mode = mode;
    // The length comes from ModeSeconds, and only modes 5-9 have a lamp to blink.
    g.mode_seconds = shared::entry_of(ModeSeconds, mode);
    g.mode_tick = tick;
    if (shared::entry_of(ModeLamps, mode)) set_lamp(g, shared::entry_of(ModeLamps, mode), kBlinking);
}

void end_timed_mode(Game& g) {
    // Ending a mode leaves the lamps alone; win_mode switches its lamp off and mode_lost leaves it
    // lit.
    g.timed_mode = 0;
    g.mode_seconds = 0;
    g.mode_tick = 0;
}

void millions_hole_award(Game& g) {
    GrellinRules& r = rules_of(g);
    show(g, display::number_text(r.millions_value).view(), 1, kLarge, 4776);
    score(g, r.millions_value);
    // The value grows by 1M per award, so within one mode 1 the payments are 1M, 2M, 3M and so on.
    r.millions_value += 1000000;
    set_lamp(g, 19, kUnlit);
    set_lamp(g, 20, kBlinking);
    // Step 2 makes the next sunken ship award outside a mode start mode 2.
    fields(g).sunken_ship_step = 2;
}

void schedule_timed_modes(Game& g) {
    GrellinRules& r = rules_of(g);
    auto all_won = [&] {
        for (int m = 5; m <= 9; ++m)
            if (!mode_won(g, m)) return false;
        return true;
    };
    auto chain_end = [&] {
        if (g.timed_mode == 0 && all_won()) start_timed_mode(g, 10, 0);
        r.play_frames = 1;
    };
    // The chain restarts at 12000 also when a mode runs then, so the scheduler never stops.
    if (r.play_frames >= 12000) return chain_end();
    if (g.timed_mode != 0) return;
    int from = 0;
    // The checkpoints are exact frame counts, so a checkpoint reached while a mode runs is passed
    // over until the chain restarts.
    switch (r.play_frames) {
        case 3000: from = 5; break;
        case 4000: from = 6; break;
        case 6000: from = 7; break;
        case 8000: from = 8; break;
        case 10000: from = 9; break;
        default: return;
    }
    // Starts the first unwon mode from this checkpoint onward; for example, at 6000 with mode 7
    // won, mode 8 starts. If every later mode is won, the chain ends at once.
    for (int m = from; m <= 9; ++m) {
        if (mode_won(g, m)) continue;
        start_timed_mode(g, uint8_t(m), 0);
        if (m == 7) r.three_ramp_count = 0;
        // Modes 8 and 9 start with no ramp made (mode 9 would otherwise be won at once).
        if (m == 8 || m == 9) r.mode_ramps = 0;
        return;
    }
    chain_end();
}

void grellin_bumper_contact(Game& g, int slot, uint8_t colour) {
    if (g.tilted) return;
    // A contact while tilted scores nothing; otherwise it sets the engine's kick strength from
    // tuning slot 2 and a two-frame bumper cooldown.
    g.bumper_kick = uint8_t(g.TuningParams[2]);
    g.bumper_cooldown = 2;
    if (g.BallSlot.y[slot] < 200) {
        PlayerFields f = fields(g);
        g.sound_request = 0;
        // The top bumpers' colours map to bumpers 1-3, and any colour outside that range is
        // clamped into it; the bumper's number picks its hook_hits counter and its lamp.
        const int n = std::clamp(int(colour) - 0xE3, 1, 3);
        ++rules_of(g).hook_hits[size_t(n - 1)];
        engine::flash_lamp(g, size_t(n - 1), n, kUnlit, 6);
        // The value grows before it is paid: the first hit after init_player_state raises 9500 to
        // 10000 and pays 10000, or 40000 while mode 4 runs.
        f.bumper_value += 500;
        const uint32_t value = f.bumper_value * (g.timed_mode == 4 ? 4u : 1u);
        g.PlayerState.set_score(g.PlayerState.score() + value);
        g.score_changed = 1;
        show(g, g.timed_mode == 4 ? "BUMPER VALUE X4" : "BUMPER VALUE", 1, kMedium, 3896);
        append_value_large(g, value, 7764);
        return;
    }
    ++rules_of(g).hook_hits[3];
    // Lower contacts pay a flat 5000 and flash lamp 31 or 32, depending on which side of x = 145
    // the ball is.
    g.PlayerState.set_score(g.PlayerState.score() + 5000);
    g.score_changed = 1;
    g.sound_request = 2;
    engine::flash_lamp(g, 0, g.BallSlot.x[slot] >= 145 ? 32 : 31, kUnlit, 5);
}

void grellin_rules_tail(Game& g) {
    GrellinRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // Bit 1 comes from the right ramp and bit 2 from the left, so 3 means both have been made
    // since mode 9 started with mode_ramps at 0.
    if (g.timed_mode == 9 && r.mode_ramps == 3 && !mode_won(g, 9)) {
        r.mode_ramps = 0;
        show(g, "MYSTERY AWARD - 12M", 11, kMedium);
        score(g, 12000000);
        win_mode(g, 9);
        return;
    }
    if (f.holes_visited == 0x0F) {
        f.holes_visited = 0;
        f.air_lit = 1;
        set_lamp(g, 14, kBlinking);
        set_lamp(g, 15, kBlinking);
        show(g, "YOU NEED AIR", 1, kLarge);
    }
    // Checking eel_nest_lit keeps a lit nest from being relit until the eel attack clears it.
    if (f.ramps_made == 3 && f.eel_nest_lit == 0) {
        f.ramps_made = 0;
        f.eel_nest_lit = 1;
        set_lamp(g, 22, kBlinking);
        show(g, "EEL NEST IS LIT", 1, kLarge);
    }
}

// ---------------------------------------------------------------- the element handlers

void grellin_top_lanes_handler(Game& g, uint8_t) {
    GrellinRules& r = rules_of(g);
    PlayerFields f = fields(g);
    const int16_t x = g.CurrentBall.x;
    // The lane comes from x: below 177 is lane 0, 177-198 is lane 1, 199-219 is lane 2 and the
    // rest is lane 3; for example, x = 205 gives lane 2.
    const size_t lane = x < 177 ? 0 : x < 199 ? 1 : x < 220 ? 2 : 3;
    auto lane_lamps = [&] {
        // The flags are passed straight to set_lamp as lamp states for lamps 4-7.
        for (size_t i = 0; i < 4; ++i) set_lamp(g, 4 + int(i), r.top_lane_flags[i]);
    };
    if (r.skill_lane == lane) {
        show(g, "SKILL SHOT", 1, kMedium, 1600);
        f.skill_value += 1000000;
        score(g, f.skill_value);
        rising(g, 12000, 0x0D, 0);
    }
    // Any top-lane contact uses up the skill shot, so only the first lane reached after a launch
    // can earn it.
    r.skill_lane = kNoSkillLane;
    cooldown(g, 1);
    // A flag of 1 means the lane was already made in this round; 0 and 2 both count as not made.
    if (r.top_lane_flags[lane] == 1) {
        cooldown(g, 15);
        lane_lamps();
        return;
    }
    g.sound_request = 9;
    r.top_lane_flags[lane] = 1;
    if (std::all_of(r.top_lane_flags.begin(), r.top_lane_flags.end(), [](uint8_t s) { return s == 1; })) {
        // Setting every flag to 2 instead of 0 opens a new round while the lamps keep a state of
        // their own.
        r.top_lane_flags.fill(2);
        rising(g, 10000, 9, 0x0F);
        // The multiplier stops at 5, but a completed set still pays 2M plus the lane's 50K; the
        // digit text assumes a one-digit multiplier.
        if (f.bonus_multiplier < 5) {
            f.bonus_multiplier += 1;
            const char text[3] = {char('0' + f.bonus_multiplier), 'X', 0};
            show(g, text, 1, kLarge, 3200);
        }
        score(g, 2000000);
    }
    score(g, 50000);
    lane_lamps();
    cooldown(g, 15);
}

void grellin_drop_targets_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    const int16_t x = g.CurrentBall.x;
    // The target comes from x: below 41 is 0, 41-58 is 1, 59-119 is 2, and the rest is 3.
    const size_t target = x < 41 ? 0 : x < 59 ? 1 : x < 120 ? 2 : 3;
    if (f.drop_target_flags[target] == 1) {
        cooldown(g, 1);
        return;
    }
    set_lamp(g, 8 + int(target), kUnlit);
    f.drop_target_flags[target] = 1;
    g.sound_request = 1;
    bool all = true;
    for (size_t i = 0; i < 4; ++i) all = all && f.drop_target_flags[i] == 1;
    if (!all) {
        score(g, 10000);
        cooldown(g, 15);
        return;
    }
    // A complete bank resets and relights lamps 8-11; the first 15 banks add 1M to the treasure,
    // and later banks pay 1M instead.
    for (size_t i = 0; i < 4; ++i) f.drop_target_flags[i] = 0;
    shared::set_lamps(g, 8, 11, kLit);
    if (f.treasure_adds < 15) {
        show(g, "1M ADDED TO TREASURE", 9, kMedium);
        rising(g, 12000, 0x0C, 0);
        f.treasure_value += 1000000;
        append_value_large(g, f.treasure_value, kTreasureAt);
        f.treasure_adds += 1;
    } else {
        score(g, 1000000);
        show(g, "1,000,000", 9, kMedium);
    }
    cooldown(g, 15);
}

void grellin_sink_holes_handler(Game& g, uint8_t colour) {
    // x 145 and above is the sunken ship, and anything to its left is the eel nest.
    if (g.CurrentBall.x >= 145) sunken_ship(g, colour);
    else eel_nest(g, colour);
}

void coral_reef_hole_handler(Game& g, uint8_t colour) {
    auto first = [](Game& gg) {
        visit(gg, 4, kCoralReefs, 33);
        // The sound value rises with the reef level: level 0 gives 5000 and level 3 gives 11000.
        shared::sound_at_once(gg, 8, uint16_t(2000 * fields(gg).reef_level + 5000));
    };
    auto award = [](Game& gg) {
        PlayerFields f = fields(gg);
        if (gg.timed_mode == 1) {
            millions_hole_award(gg);
        } else if (f.reef_level < 6) {
            static constexpr const char* kTexts[6] = {"50,000", "100,000", "150,000", "200,000", "250,000", "300,000"};
            f.reef_level += 1;
            score(gg, 50000u * f.reef_level);
            show(gg, shared::entry_of(kTexts, int64_t(f.reef_level) - 1), 1, kLarge);
        } else {
            show(gg, "LEFT RAMP TO COLLECT TREASURE", 1, kMedium);
            score(gg, 300000);
            f.treasure_ramp_lit = 1;
            set_lamp(gg, 12, kBlinking);
            rising(gg, 10000, 0x0D, 8);
        }
    };
    auto out = [](Game& gg) { place_eject(gg, 178, 160, -50, 50, 33); };
    hole(g, colour, kCoralReefTimer, kReefHole, first, award, out);
}

void air_pocket_hole_handler(Game& g, uint8_t colour) {
    // A tilted ball is only held and ejected.
    auto first = [](Game& gg) {
        if (!gg.tilted) visit(gg, 8, kAirPockets, 34);
    };
    auto award = [](Game& gg) {
        GrellinRules& r = rules_of(gg);
        PlayerFields f = fields(gg);
        // The right ramp sets this flag, and the next air pocket award is skipped once, whatever
        // mode is running.
        if (r.air_award_skip == 1) {
            r.air_award_skip = 0;
        } else if (gg.timed_mode == 8) {
            show(gg, "REFILL OF AIR - 8M", 9, kMedium);
            score(gg, 8000000);
            win_mode(gg, 8);
        } else if (gg.timed_mode == 5) {
            show(gg, "SHARK LEAVES - 10M", 1, kMedium);
            score(gg, 10000000);
            win_mode(gg, 5);
            rising(gg, 7000, 0x12, 8);
        } else if (gg.timed_mode == 1) {
            millions_hole_award(gg);
            rising(gg, 10000, 0x0E, 0);
        } else if (f.air_lit) {
            f.air_lit = 0;
            set_lamp(gg, 14, kLit);
            set_lamp(gg, 15, kLit);
            f.holes_visited = 0;
            f.air_refills += 1;
            // Each refill is worth 5M more than the last: 5M, 10M, 15M and so on.
            const uint32_t value = 5000000u * f.air_refills;
            show(gg, "FILLING AIR TANKS", 1, kMedium);
            append_value_large(gg, value, kTreasureAt);
            score(gg, value);
            rising(gg, 4000, 7, 0x12);
        } else {
            show(gg, "AIR TANKS ALREADY FULL", 1, kMedium);
            score(gg, 50000);
            rising(gg, 9000, 7, 0);
        }
    };
    auto out = [](Game& gg) { place_eject(gg, 178, 160, -50, 50, 34); };
    hole(g, colour, kAirPocketTimer, kSinkHole, first, award, out);
}

void grellin_ramps_handler(Game& g, uint8_t) {
    if (g.tilted) {
        // While tilted, a ramp contact only releases the dispatch lock.
        engine::dispatch_lock_tail(g, 0);
        return;
    }
    GrellinRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // x above 140 is the right ramp. In mode 6 it goes to ramp_mode_awards, which wins that mode,
    // before air_award_skip is set.
    if (g.CurrentBall.x > 140) {
        rising(g, 6000, 0x0F, 0);
        f.ramps_made = uint8_t(f.ramps_made | 1);
        r.mode_ramps = uint8_t(r.mode_ramps | 1);
        if (g.timed_mode == 6) return ramp_mode_awards(g);
        r.air_award_skip = 1;
        if (f.right_ramp_lit) {
            f.right_ramp_lit = 0;
            set_lamp(g, 13, kLit);
            show(g, "HIGH TIDE - 3M", 1, kLarge);
            score(g, 3000000);
            rising(g, 6000, 0x0D, 8);
        } else {
            show(g, "LOW TIDE - 500K", 1, kLarge);
            score(g, 500000);
            falling(g, 10000, 0x0F, 0);
        }
        return end_with_cooldown(g);
    }
    f.ramps_made = uint8_t(f.ramps_made | 2);
    r.mode_ramps = uint8_t(r.mode_ramps | 2);
    engine::start_sweep(g, engine::kSlowRisingSweep, 6000, 0x11);
    // In mode 10 the left ramp pays the jackpot and ends the mode without counting toward the
    // treasure ramp.
    if (g.timed_mode == 10) {
        f.ramps_made = 0;
        r.mode_ramps = 0;
        show(g, "JACKPOT!", 3, kLarge);
        shared::append_number(g, r.shown, f.jackpot_value, kJackpotAt);
        score(g, f.jackpot_value);
        end_timed_mode(g);
        return end_with_cooldown(g);
    }
    ramp_mode_awards(g);
}

void stingray_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    // A contact low on the table only adds to the treasure and does not count as a tail-lane hit.
    if (g.CurrentBall.y >= 200) {
        show(g, "200K ADDED TO TREASURE", 9, kMedium);
        f.treasure_value += 200000;
        append_value_large(g, f.treasure_value, kTreasureAt);
        rising(g, 12000, 0x10, 0);
        return end_with_cooldown(g);
    }
    if (f.stingray_lit) {
        f.tail_lane_count = 0;
        f.stingray_lit = 0;
        set_lamp(g, 18, kLit);
        show(g, "STINGRAY - 5,000,000", 1, kMedium, 3200);
        score(g, 5000000);
        falling(g, 12000, 0x0A, 0);
        // The ball still over the stingray next frame is not counted as a tail-lane hit.
        return end_with_cooldown(g);
    }
    f.tail_lane_count += 1;
    const uint8_t count = f.tail_lane_count;
    rising(g, 9000, 0x0A, 0x10);
    // The fifth tail-lane hit replaces any running mode with mode 4, leaving a replaced mode 5-9's
    // lamp lit; the tenth lights the stingray.
    if (count == 5) {
        mode_lost(g, g.timed_mode);  // a scheduled mode replaced by mode 4
        start_timed_mode(g, 4, -40);
    }
    if (count == 10) {
        set_lamp(g, 18, kBlinking);
        show(g, "STINY RAY IS NOW LIT", 9, kMedium);
        f.stingray_lit = 1;
    } else if (f.right_ramp_lit) {
        show(g, "SHOOT THE STINGRAY AGAIN", 9, kMedium);
    } else {
        f.right_ramp_lit = 1;
        set_lamp(g, 13, kBlinking);
        show(g, "RIGHT RAMP IS LIT", 8, kMedium);
    }
    end_with_cooldown(g);
}

void sweep_sound_handler(Game& g, uint8_t) {
    falling(g, 11000, 0x0C, 8);
    cooldown(g, 15);
}

namespace {
// A handler that also counts its contacts.
template <engine::ElementHandler H>
constexpr engine::ElementHandler counted = shared::counted_in<rules_of, H>;
}  // namespace

const engine::TriggerJumpTable TriggerJumpTable = [] {
    engine::TriggerJumpTable t{};
    t.fill(engine::no_element_handler);
    // The index is colour minus AAh, so 0xDC goes to index 50; colours left unset keep
    // no_element_handler.
    auto at = [&](int colour, engine::ElementHandler h) { t[size_t(colour - 0xAA)] = h; };
    at(0xD2, counted<engine::cooldown_only_handler>);
    at(0xD8, counted<engine::leave_ramp_handler>);
    at(0xD9, counted<engine::enter_ramp_handler>);
    at(0xDA, counted<grellin_sink_holes_handler>);
    at(0xDB, counted<engine::deflector_handler>);
    at(0xDC, counted<grellin_ramps_handler>);
    at(0xDD, counted<coral_reef_hole_handler>);
    at(0xDE, counted<stingray_handler>);
    at(0xDF, counted<sweep_sound_handler>);
    at(0xE0, counted<air_pocket_hole_handler>);
    at(0xE1, counted<grellin_top_lanes_handler>);
    at(0xE2, counted<grellin_drop_targets_handler>);
    at(0xE3, counted<engine::cooldown_only_handler>);
    return t;
}();

// ---------------------------------------------------------------- state and the engine's blocks

void GrellinRules::init_player_state(Game& g) {
    // The list is an order counter of 1, lamps 1-74 (1-30 lit, the rest 0) and an FFh end byte.
    uint8_t* lamps = g.PlayerState.lamp_list();
    lamps[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) lamps[n] = n <= 30 ? kLit : 0;
    // Lamp 19 blinks for sunken-ship step 1; millions_hole_award switches it off when it moves to
    // step 2.
    lamps[19] = kBlinking;
    lamps[kLampCount + 1] = 0xFF;
    PlayerFields f = fields(g);
    f.treasure_value = 5000000;
    f.bonus_multiplier = 1;
    f.sunken_ship_step = 1;
    f.jackpot_value = 40000000;
    f.bumper_value = 9500;
    g.attract_lamps.assign(AttractLamps.begin(), AttractLamps.end());
}

void GrellinRules::register_variables(Game& g, engine::VarRegistry& v) {
    // Offsets are relative to the player block's bytes; field takes a width of 1, 2 or 4 bytes,
    // and run registers a run of single bytes.
    shared::FieldRegistrar f(v, g.PlayerState.bytes.data());
    f.field("reef_level", off::reef_level, 2);
    f.field("treasure_ramp_count", off::treasure_ramp_count, 1);
    f.field("treasure_ramp_lit", off::treasure_ramp_lit, 1);
    f.field("eel_nest_lit", off::eel_nest_lit, 1);
    f.field("eel_level", off::eel_level, 2);
    f.field("treasure_value", off::treasure_value, 4);
    f.run("drop_target_flags", off::drop_target_flags, 4);
    f.field("treasure_adds", off::treasure_adds, 2);
    f.field("bonus_multiplier", off::bonus_multiplier, 2);
    f.field("sunken_ship_step", off::sunken_ship_step, 2);
    f.field("jackpot_value", off::jackpot_value, 4);
    f.field("ramps_made", off::ramps_made, 1);
    f.field("air_refills", off::air_refills, 2);
    f.field("air_lit", off::air_lit, 1);
    f.field("bumper_value", off::bumper_value, 4);
    f.field("holes_visited", off::holes_visited, 2);
    f.field("stingray_lit", off::stingray_lit, 1);
    f.field("tail_lane_count", off::tail_lane_count, 1);
    f.field("right_ramp_lit", off::right_ramp_lit, 1);
    f.field("skill_value", off::skill_value, 4);
    f.run("mode_won", off::mode_won, 5);

    v.add_array("top_lane_flags", top_lane_flags);
    v.add("skill_lane", skill_lane);
    v.add("lane_change_latch", lane_change_latch);
    v.add("play_frames", play_frames);
    v.add("millions_value", millions_value);
    v.add("three_ramp_count", three_ramp_count);
    v.add("mode_ramps", mode_ramps);
    v.add("air_award_skip", air_award_skip);
    for (size_t i = 0; i < kickout_timer.size(); ++i) {
        v.add("kickout_timer[" + std::to_string(i) + "]", kickout_timer[i].value);
        // Each timer is registered twice: as a named variable, and with the engine so that it is
        // counted down.
        engine::register_kickout_timer(g, kickout_timer[i]);
    }
}

void GrellinRules::start_of_game(Game& g) {
    // The first ball's skill lane is 2, so lamp 6 (lamp 4 plus the lane) blinks.
    skill_lane = 2;
    set_lamp(g, 6, kBlinking);
}

void GrellinRules::frame_rules(Game& g) {
    // A new flipper press rotates the top-lane flags; the skill lane's lamp is then set to blink
    // again, but only while skill_lane is 0-3.
    if (shared::new_flipper_press(g, lane_change_latch)) {
        shared::rotate_lanes_left(g, top_lane_flags, 4);
        if (skill_lane < 4) set_lamp(g, 4 + skill_lane, kBlinking);
    }
    // A play_frames of 0 means no ball is in play yet, and the scheduler is not called.
    if (play_frames != 0) {
        ++play_frames;
        schedule_timed_modes(g);
    }
    // The diver's ball may come to rest in the shooter lane after the first ball drained.
    shared::keep_shooter_lane_ball_launchable(g, engine::BallSlotBlock::kSlots);
}

void GrellinRules::launch_rules(Game&) { play_frames = 1; }

void GrellinRules::bonus_cut_short(Game& g) {
    // Clears the five counts that the holes raise and the bonus tally pays.
    for (size_t i = 0; i < 5; ++i) g.bonus_counts[i] = 0;
}

void GrellinRules::ball_end_rules(Game& g, BallEnd at) {
    switch (at) {
        case BallEnd::Start: play_frames = 0; break;
        case BallEnd::Tilt:
        // Relights lamp 30, which the tenth treasure ramp switched off when it awarded the extra
        // ball.
        case BallEnd::ShootAgain: set_lamp(g, 30, kLit); break;
        case BallEnd::Finish:
            // The low two bits of frame_phase pick the next skill lane from 0 to 3; for example,
            // phase 6 gives lane 2 and lamp 6.
            skill_lane = uint16_t(g.frame_phase & 3);
            set_lamp(g, 4 + skill_lane, kBlinking);
            break;
        default: break;
    }
}

void GrellinRules::bumper_contact(Game& g, int slot, uint8_t colour) { grellin_bumper_contact(g, slot, colour); }

void GrellinRules::rules_tail(Game& g) { grellin_rules_tail(g); }

// Called when a mode's time runs out; for modes 5-9 it leaves the mode's lamp lit.
void GrellinRules::timed_mode_stopped(Game& g, uint8_t mode) { mode_lost(g, mode); }

}  // namespace tables::grellin
