// BRASKETT's handlers, holes, common exit, ball lock, random award, timed modes, bumper hook
// and frame rules, with the rules' worked values and edge cases.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "display/lamps.h"
#include "display/score.h"
#include "engine/dispatch.h"
#include "engine/variables.h"
#include "support.h"
#include "../engine/status_pictures.h"
#include "table_data/braskett_data.h"
#include "tables/braskett/braskett.h"

namespace {

using btest::bench_ball;
using btest::Braskett;
using namespace tables::braskett;

// Builds one digit per lamp, from first to last inclusive, so lamps(t, 11, 14) == "2222" means
// lamps 11 to 14 are each in state 2. Each state is written as '0' plus its value, so it stays one
// character only for states 0 to 9.
std::string lamps(Braskett& t, int first, int last) {
    std::string s;
    for (int n = first; n <= last; ++n) s += char('0' + t.lamp(n));
    return s;
}

// Checks the fresh table: the rule fields' starting values, lamps 1 to 60, that every rule field
// is registered by name, and where two fields lie.
TEST(BraskettState, InitialFieldsLampsAndRegisteredNames) {
    Braskett t;
    EXPECT_EQ(t.f.bonus_multiplier, 1);
    EXPECT_EQ(t.f.jackpot_value, 3000000u);
    EXPECT_EQ(t.f.bumper_value, 10000u);
    EXPECT_EQ(t.f.sky_ramp_value, 25000u);
    EXPECT_EQ(t.f.spinner_value, 10000u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(t.f.top_lane_flags[i], 2);
    // Lamp 46 starts unlit like the kickback it shows.
    EXPECT_EQ(lamps(t, 1, 60), "000211111122221111111113111113111111113311111100000000000000");
    // Array fields are checked by their first and last elements only, for example
    // drop_targets_down[0] and drop_targets_down[3].
    for (const char* name :
         {"green_bullseye_state", "inlane_count", "colour_mode", "treasure_lit", "cave_lit", "skill_value",
          "drop_targets_down[0]", "drop_targets_down[3]", "lock_lit", "bonus_multiplier", "advance_rainbow",
          "lock_count", "jackpot_value", "advance_ramps", "advance_banks", "advance_treasure", "bumper_value",
          "kickback_lit", "sky_ramp_value", "spinner_value", "extra_ball_lit", "jackpot_lit", "top_lane_flags[0]",
          "top_lane_flags[3]", "award_counter", "jackpot_mode", "treasure_award_given", "rainbow_halves",
          "rainbow_window", "leprechaun_bits", "leprechaun_sets", "flashing_bullseye", "bullseye_flash_timer",
          "kickout_timer[0]", "kickout_timer[1]", "skill_lane", "lamp_show", "lamp_show_frames", "spin_count",
          "spin_steps", "spin_wait", "spin_half_pending", "bonus_counts[0]", "frame_phase"})
        EXPECT_TRUE(t.g.vars.find(name)) << name;
    // The rule fields lie after the lamp list in their order, inside 117 bytes.
    EXPECT_EQ(off::green_bullseye_state, 67u);
    EXPECT_EQ(off::top_lane_flags, 111u);
}

TEST(BraskettTopLanes, LaneByXSkillShotAndMultiplier) {
    struct Case {
        int x;
        size_t lane;
    };
    // The cases sit on both sides of each boundary: 131/132, 157/158 and 181/182. The lanes
    // therefore split at x 132, 158 and 182, and x 118 falls in lane 0.
    for (Case c : {Case{118, 0}, Case{131, 0}, Case{132, 1}, Case{157, 1}, Case{158, 2}, Case{181, 2}, Case{182, 3}}) {
        Braskett t;
        // Clearing the skill lane keeps the skill shot out, so each lane pays only its 100,000.
        t.r.skill_lane = kNoSkillLane;
        auto b = bench_ball(c.x, 90);
        t.hit(b, 0xB1);
        EXPECT_EQ(t.f.top_lane_flags[c.lane], 1) << c.x;
        EXPECT_EQ(t.lamp(11 + int(c.lane)), 1) << c.x;
        EXPECT_EQ(t.score(), 100000u) << c.x;
        EXPECT_EQ(b.element_cooldown, 15) << c.x;
        EXPECT_EQ(t.g.sound_request, 0x0F) << c.x;
    }
    // The skill shot pays 1,000,000 more each time; all four lanes raise the multiplier.
    Braskett t;
    t.r.skill_lane = 2;
    auto b = bench_ball(160, 90);
    t.hit(b, 0xB1);
    EXPECT_EQ(t.text(), "SKILL SHOT");
    // The first skill shot sets skill_value to 1,000,000. Adding the lane's 100,000 gives
    // 1,100,000 in all.
    EXPECT_EQ(t.f.skill_value, 1000000u);
    EXPECT_EQ(t.score(), 1100000u);
    EXPECT_EQ(t.r.skill_lane, kNoSkillLane);
    t.r.skill_lane = 2;
    b = bench_ball(160, 90);
    t.hit(b, 0xB1);  // a lane already made: the skill shot, no lane
    // The second skill shot pays the raised value of 2,000,000, and lane 2 adds nothing because it
    // is already made.
    EXPECT_EQ(t.score(), 1100000u + 2000000u);
    // x 120, 140 and 190 make lanes 0, 1 and 3. With lane 2 already made, all four are done: the
    // multiplier goes to 2 and the lane lamps go back to state 2.
    for (int x : {120, 140, 190}) {
        b = bench_ball(x, 90);
        t.hit(b, 0xB1);
    }
    EXPECT_EQ(t.f.bonus_multiplier, 2);
    EXPECT_EQ(t.lamp(5), 2);
    EXPECT_EQ(t.text(), "2X");
    EXPECT_EQ(lamps(t, 11, 14), "2222");
    // A ball from the upper level is put on the playfield and stopped; tilted: nothing.
    Braskett u;
    u.g.tilted = 1;
    // The fifth argument puts the ball on level 1. Under tilt it is still dropped to level 0,
    // stopped and given a sound, but it scores nothing.
    auto up = bench_ball(150, 50, -300, 200, 1);
    u.hit(up, 0xD0);
    EXPECT_EQ(up.level, 0);
    EXPECT_EQ(up.vx, 0);
    EXPECT_EQ(up.vy, 0);
    EXPECT_EQ(u.g.sound_now, 3);
    EXPECT_EQ(u.g.sample_rate, 9000);
    EXPECT_EQ(up.element_cooldown, 15);
    EXPECT_EQ(u.score(), 0u);
}

TEST(BraskettTopLanes, FlipperRotatesTheLanesAndKeepsTheSkillLampBlinking) {
    Braskett t;
    t.f.top_lane_flags[1] = 1;
    t.r.skill_lane = 3;
    t.g.KeyState.left_flipper = 1;
    t.r.lane_change(t.g);
    t.r.lane_change(t.g);  // held: once
    // The flags rotate one place toward lane 0: lane 1's made flag moves to lane 0. The lamps read
    // "1223" because lamp 14, the skill lane 3, stays blinking in state 3. The second call does
    // nothing while the flipper is still held.
    EXPECT_EQ(t.f.top_lane_flags[0], 1);
    EXPECT_EQ(t.f.top_lane_flags[1], 2);
    EXPECT_EQ(lamps(t, 11, 14), "1223");
}

TEST(BraskettSkyRamp, LeprechaunsJackpotAndTheEntrance) {
    Braskett t;
    auto b = bench_ball(40, 100, 0, -300);
    t.hit(b, 0xD2);  // the entrance lifts the ball
    EXPECT_EQ(b.level, 1);
    // The lift sets a cooldown of 1, not the 10 the award uses.
    EXPECT_EQ(b.element_cooldown, 1);
    b = bench_ball(40, 200, 0, 300);
    t.hit(b, 0xD2);  // on the playfield the award does nothing
    EXPECT_EQ(t.f.advance_ramps, 0);
    // Only a ball on level 1 gets the award. It pays the starting sky_ramp_value of 25,000 and
    // sends a leprechaun to bullseye 1 for 600 frames, with lamp 15 blinking.
    b = bench_ball(40, 200, 0, 300, 1);
    t.hit(b, 0xD2);
    EXPECT_EQ(t.f.advance_ramps, 1);
    EXPECT_EQ(t.score(), 25000u);
    EXPECT_EQ(t.text(), "SKY RAMP");
    EXPECT_EQ(t.r.flashing_bullseye, 1);
    EXPECT_EQ(t.r.bullseye_flash_timer, 600);
    EXPECT_EQ(t.lamp(15), 3);
    EXPECT_EQ(t.g.bonus_counts[kSkyRamps], 1);
    EXPECT_EQ(b.element_cooldown, 10);
    // The leprechaun goes to the first bullseye not caught yet.
    t.r.leprechaun_bits = 1;
    b = bench_ball(40, 200, 0, 300, 1);
    t.hit(b, 0xD2);
    EXPECT_EQ(t.r.flashing_bullseye, 2);
    EXPECT_EQ(t.lamp(41), 3);
    EXPECT_EQ(t.lamp(15), 1);
    // In multiball in ORANGE two ramps raise the jackpot by 3,000,000.
    Braskett m;
    // Two ramps in multiball in mode 4 raise the jackpot from its starting 3,000,000 to 6,000,000.
    m.r.jackpot_mode = 1;
    m.f.colour_mode = 4;
    for (int k = 0; k < 2; ++k) {
        b = bench_ball(40, 200, 0, 300, 1);
        m.hit(b, 0xD2);
    }
    EXPECT_EQ(m.f.jackpot_value, 6000000u);
    EXPECT_EQ(m.text(), "JACKPOT IS NOW:");
    // The leprechaun leaves after 600 frames.
    for (int k = 0; k < 600; ++k) t.r.frame_rules(t.g);
    EXPECT_EQ(t.lamp(41), 1);
    EXPECT_EQ(t.r.bullseye_flash_timer, 0);
}

TEST(BraskettBullseyes, WithoutLeprechaunsCatchesAndTheSet) {
    {
        Braskett t;
        // The position picks the bullseye: (100,140) is green, (20,190) is purple and (212,190) is
        // the third.
        auto b = bench_ball(100, 140);
        t.hit(b, 0xB2);  // green
        EXPECT_EQ(t.text(), "300,000");
        EXPECT_EQ(t.score(), 300000u);
        EXPECT_EQ(t.g.sound_now, 8);
        EXPECT_EQ(t.g.sample_rate, 10000);
        b = bench_ball(20, 190);  // purple lights the cave
        t.hit(b, 0xB2);
        EXPECT_EQ(t.text(), "RABBIT FOOT FOUND IN CAVE");
        EXPECT_EQ(t.f.cave_lit, 1);
        EXPECT_EQ(t.lamp(42), 2);
        // The cave is already lit, so a second purple hit changes only the message.
        b = bench_ball(20, 190);
        t.hit(b, 0xB2);
        EXPECT_EQ(t.text(), "SHOOT THE CAVE!");
        b = bench_ball(212, 190);  // third: nothing
        const uint32_t before = t.score();
        t.hit(b, 0xB2);
        EXPECT_EQ(t.score(), before);
        // Green uses a sample rate of 10000 and the third bullseye 12000, so each bullseye can be
        // told apart by its sound alone.
        EXPECT_EQ(t.g.sample_rate, 12000);
    }
    // Three catches make a set.
    Braskett t;
    struct Shot {
        int x, y;
        uint8_t which;
    };
    // Each catch is made while a leprechaun flashes at that bullseye, and the catch stops its
    // timer. The three catches pay 3,000,000 in all, clear the caught bits and count one set, with
    // lamp 36 blinking for the treasure.
    for (Shot s : {Shot{100, 140, 1}, Shot{20, 190, 2}, Shot{212, 190, 3}}) {
        t.r.flashing_bullseye = s.which;
        t.r.bullseye_flash_timer = 300;
        auto b = bench_ball(s.x, s.y);
        t.hit(b, 0xB2);
        EXPECT_EQ(t.r.bullseye_flash_timer, 0);
        EXPECT_EQ(b.element_cooldown, 25);
    }
    EXPECT_EQ(t.score(), 3000000u);
    EXPECT_EQ(t.r.leprechaun_bits, 0);
    EXPECT_EQ(t.r.leprechaun_sets, 1);
    EXPECT_EQ(t.lamp(36), 3);
    EXPECT_EQ(t.text(), "LEPRECHAUNS - SHOOT TREASURE");
    EXPECT_EQ(t.f.cave_lit, 0);  // a caught leprechaun at the purple bullseye does not light the cave
    // Lit for the advance, the green bullseye counts only for it.
    Braskett a;
    // State 1 lights the green bullseye for the advance. Mode 0's conditions (one ramp and one
    // bank) are met, so the hit goes to the common exit. That exit advances to mode 1 and pays its
    // 3,000,000, and no leprechaun is caught.
    a.f.green_bullseye_state = 1;
    a.r.flashing_bullseye = 1;
    a.r.bullseye_flash_timer = 100;
    a.f.advance_ramps = 1;
    a.f.advance_banks = 1;
    auto b = bench_ball(100, 140);
    a.hit(b, 0xB2);
    EXPECT_EQ(a.f.colour_mode, 1);  // advanced by the common exit at once
    EXPECT_EQ(a.r.leprechaun_bits, 0);
    EXPECT_EQ(a.score(), 3000000u);
}

TEST(BraskettRainbow, BothOrdersTheWindowAndTheJackpotInMultiball) {
    for (bool right_first : {true, false}) {
        Braskett t;
        auto right = bench_ball(200, 40);
        auto left = bench_ball(2, 110);
        // Either half opens a 150-frame window. The other half, hit 100 frames later, completes
        // the lane for 300,000 and clears the halves.
        t.hit(right_first ? right : left, right_first ? 0xB2 : 0xD1);
        EXPECT_EQ(t.r.rainbow_window, 150);
        for (int k = 0; k < 100; ++k) t.r.frame_rules(t.g);
        t.hit(right_first ? left : right, right_first ? 0xD1 : 0xB2);
        EXPECT_EQ(t.text(), "RAINBOW LANE");
        EXPECT_EQ(t.f.advance_rainbow, 1);
        EXPECT_EQ(t.score(), 300000u);
        EXPECT_EQ(t.g.bonus_counts[kRainbowLanes], 1);
        EXPECT_EQ(t.r.rainbow_halves, 0);
    }
    {
        Braskett t;
        auto b = bench_ball(200, 40);
        t.hit(b, 0xB2);
        // After 150 frames the window has closed. The half is forgotten and the left half alone
        // pays nothing.
        for (int k = 0; k < 150; ++k) t.r.frame_rules(t.g);
        EXPECT_EQ(t.r.rainbow_halves, 0);  // forgotten
        b = bench_ball(2, 110);
        t.hit(b, 0xD1);
        EXPECT_EQ(t.score(), 0u);
    }
    // In multiball: the first lane starts timed mode 2, the second within it lights the jackpot.
    Braskett m;
    // In multiball in mode 4, the first full lane starts timed mode 2. The second, inside that
    // mode, lights the jackpot and blinks lamps 32 to 38, with 5 seconds left.
    m.r.jackpot_mode = 1;
    m.f.colour_mode = 4;
    for (int k = 0; k < 2; ++k) {
        auto b = bench_ball(200, 40);
        m.hit(b, 0xB2);
        b = bench_ball(2, 110);
        m.hit(b, 0xD1);
    }
    EXPECT_EQ(m.f.jackpot_lit, 1);
    EXPECT_EQ(lamps(m, 32, 38), "3333333");
    EXPECT_EQ(m.g.timed_mode, 2);
    EXPECT_EQ(m.g.mode_seconds, 5);
    EXPECT_EQ(m.text(), "SHOOT TREASURE FOR JACKPOT");
}

TEST(BraskettD1, ReturnsTopLeftHalfOutlaneAndInlanes) {
    struct Case {
        int y;
        bool stopped;
    };
    // The cases sit on both sides of each boundary of the leave rule: a ball is stopped at 75 <= y
    // < 100 or y >= 200. Every ball is moved to level 0 either way.
    for (Case c : {Case{74, false}, Case{75, true}, Case{99, true}, Case{100, false}, Case{199, false}, Case{200, true}}) {
        Braskett t;
        auto b = bench_ball(150, c.y, 40, 300, 1);
        t.hit(b, 0xD1);
        EXPECT_EQ(b.level, 0) << c.y;
        EXPECT_EQ(b.vy == 0, c.stopped) << c.y;
    }
    {
        Braskett t;  // the top-left half collects a lit extra ball
        t.f.extra_ball_lit = 1;
        t.r.skill_lane = 1;
        auto b = bench_ball(2, 110);
        t.hit(b, 0xD1);
        EXPECT_EQ(t.g.extra_ball, 1);
        EXPECT_EQ(t.lamp(49), 2);
        EXPECT_EQ(lamps(t, 9, 10), "11");
        EXPECT_EQ(t.text(), "SHOOT AGAIN");
        EXPECT_EQ(t.r.skill_lane, kNoSkillLane);
        EXPECT_EQ(b.element_cooldown, 15);
    }
    {
        Braskett t;  // the left outlane meets every condition: the next pass advances
        auto b = bench_ball(4, 310);
        t.hit(b, 0xD1);
        EXPECT_EQ(t.f.colour_mode, 1);
        // The outlane's 100,000 plus the advance's 3,000,000.
        EXPECT_EQ(t.score(), 100000u + 3000000u);
        EXPECT_EQ(t.text(), "ADVANCING TO BLUE MODE");
    }
    {
        Braskett t;  // in RED the outlane pays 100,000 only
        t.f.colour_mode = 5;
        auto b = bench_ball(4, 310);
        t.hit(b, 0xD1);
        EXPECT_EQ(t.score(), 100000u);
        EXPECT_EQ(t.f.colour_mode, 5);
    }
    Braskett t;  // every third inlane lights the kickback
    for (int k = 0; k < 3; ++k) {
        // The inlanes alternate between x 28 and x 238, so passes on both sides count toward the
        // same third. The three passes pay 50,000 in all.
        auto b = bench_ball(k == 1 ? 238 : 28, 300);
        t.hit(b, 0xD1);
        EXPECT_EQ(b.element_cooldown, 30);
    }
    EXPECT_EQ(t.f.kickback_lit, 1);
    EXPECT_EQ(t.lamp(46), 2);
    EXPECT_EQ(t.score(), 50000u);
}

TEST(BraskettD0, KickbackOutlaneStripsAndBumperArea) {
    Braskett t;
    t.f.kickback_lit = 1;
    t.f.inlane_count = 2;
    // A lit kickback at x 261 sends the ball straight up at -200. It also clears the lit flag and
    // the inlane count, and flashes lamp 47 six times in flash slot 0.
    auto b = bench_ball(261, 310, 0, 300);
    t.hit(b, 0xD0);
    EXPECT_EQ(b.vy, -200);
    EXPECT_EQ(b.vx, 0);
    EXPECT_EQ(t.f.kickback_lit, 0);
    EXPECT_EQ(t.f.inlane_count, 0);
    EXPECT_EQ(t.lamp(46), 1);
    EXPECT_EQ(t.lamp(47), 2);
    EXPECT_EQ(t.g.LampFlashSlots[0].lamp, 47);
    EXPECT_EQ(t.g.LampFlashSlots[0].count, 6);
    EXPECT_EQ(t.g.sound_now, 9);
    b = bench_ball(261, 310, 0, 300);
    t.hit(b, 0xD0);  // unlit: the outlane
    EXPECT_EQ(t.f.colour_mode, 1);
    // Two pixels left of the kickback the handler only sets a cooldown of 2. At (150,150) it sets
    // 10.
    b = bench_ball(259, 310);
    t.hit(b, 0xD0);
    EXPECT_EQ(b.element_cooldown, 2);
    b = bench_ball(150, 150);
    t.hit(b, 0xD0);
    EXPECT_EQ(b.element_cooldown, 10);
    const uint32_t before = t.score();
    b = bench_ball(107, 60);
    t.hit(b, 0xD0);  // the strip left of 108: the green bullseye
    EXPECT_EQ(t.score(), before + 300000u);
}

TEST(BraskettDropTargets, BanksValuesAndJackpot) {
    // Each mode is run on a fresh table. The first target pays 50,000 and lights lamp 50. Hitting
    // a target that is already down pays nothing and sets a cooldown of 1. The second target
    // completes the bank for the mode's ColourModeBank value and sets advance_banks to 2.
    for (uint16_t mode : {0, 2, 5}) {
        Braskett t;
        t.f.colour_mode = mode;
        auto b = bench_ball(100, 215);
        t.hit(b, 0xB3);
        EXPECT_EQ(t.f.drop_targets_down[0], 1);
        EXPECT_EQ(t.lamp(50), 2);
        EXPECT_EQ(t.score(), 50000u);
        EXPECT_EQ(t.g.sound_request, 1);
        b = bench_ball(100, 215);
        t.hit(b, 0xB3);  // already down
        EXPECT_EQ(b.element_cooldown, 1);
        EXPECT_EQ(t.score(), 50000u);
        b = bench_ball(120, 215);
        t.hit(b, 0xB4);
        EXPECT_EQ(t.score(), 50000u + ColourModeBank[mode]) << mode;
        EXPECT_EQ(t.f.advance_banks, 2);
        EXPECT_EQ(lamps(t, 50, 51), "11");
        EXPECT_EQ(t.text(), "4 LEAF CLOVER BONUS");
        EXPECT_EQ(t.g.bonus_counts[kTargetBanks], 1);
    }
    // The target pays 500,000 and the bank 5,000,000, giving 5,500,000 in all. The jackpot grows
    // from 3,000,000 by 6,500,000 to 9,500,000.
    Braskett t;  // RED in multiball: 5,000,000 and the jackpot + 6,500,000; mode 4 targets
    t.f.colour_mode = 5;
    t.r.jackpot_mode = 1;
    t.g.timed_mode = 4;
    auto b = bench_ball(190, 215);
    t.hit(b, 0xB3);
    EXPECT_EQ(t.score(), 500000u);
    b = bench_ball(210, 215);
    t.hit(b, 0xB4);
    EXPECT_EQ(t.score(), 5500000u);
    EXPECT_EQ(t.f.jackpot_value, 9500000u);
    EXPECT_EQ(t.f.advance_banks, 1);
}

TEST(BraskettCommonExit, ConditionsByModeAndTheAdvances) {
    struct Case {
        uint16_t mode;
        uint8_t ramps, banks, treasure, rainbow;
        bool ready;
    };
    // Each mode has a ready case and a case one short of it. Mode 0 needs one ramp and one bank,
    // mode 1 two of each, mode 2 three ramps and the treasure, mode 3 three ramps, a bank and the
    // rainbow, and mode 4 three ramps, three banks and the rainbow. Mode 5 is never ready.
    for (Case c : {Case{0, 1, 1, 0, 0, true}, Case{0, 0, 1, 0, 0, false}, Case{1, 1, 2, 0, 0, false},
                   Case{1, 2, 2, 0, 0, true}, Case{2, 3, 0, 1, 0, true}, Case{2, 2, 0, 1, 0, false},
                   Case{3, 3, 1, 0, 1, true}, Case{3, 3, 1, 0, 0, false}, Case{4, 3, 2, 0, 1, false},
                   Case{4, 3, 3, 0, 1, true}, Case{5, 9, 3, 1, 1, false}}) {
        Braskett t;
        t.f.colour_mode = c.mode;
        t.f.advance_ramps = c.ramps;
        t.f.advance_banks = c.banks;
        t.f.advance_treasure = c.treasure;
        t.f.advance_rainbow = c.rainbow;
        advance_colour_mode(t.g);
        EXPECT_EQ(t.f.green_bullseye_state, c.ready ? 1 : 0) << c.mode << " " << int(c.ramps);
        if (c.ready) {
            EXPECT_EQ(t.text(), "SHOOT GREEN BULLSEYE");
            EXPECT_EQ(t.lamp(15), 3);
            EXPECT_EQ(t.g.element_cooldown, 15);
        }
    }
    // Each advance: its lamps, values and jackpot floor.
    struct Step {
        uint32_t jackpot_before, jackpot_after, bumper;
    };
    // Each row is the jackpot before and after the advance out of that mode, and the bumper value
    // it sets. For example, leaving mode 1 raises 4,000,000 to 5,000,000, while leaving mode 2
    // keeps 8,000,000.
    const Step steps[5] = {{9000000, 3000000, 100000}, {4000000, 5000000, 10000}, {8000000, 8000000, 100000},
                           {9000000, 10000000, 10000}, {30000000, 30000000, 100000}};
    Braskett t;
    for (uint16_t mode = 0; mode < 5; ++mode) {
        t.f.advance_ramps = 5;
        t.f.advance_banks = 3;
        t.f.advance_treasure = 1;
        t.f.advance_rainbow = 1;
        // State 2 with every condition met lets each call advance at once. lock_lit is cleared so
        // that each advance can light the lock again.
        t.f.green_bullseye_state = 2;
        t.f.lock_lit = 0;
        t.f.jackpot_value = steps[mode].jackpot_before;
        const uint32_t before = t.score();
        advance_colour_mode(t.g);
        EXPECT_EQ(t.f.colour_mode, mode + 1);
        EXPECT_EQ(t.f.jackpot_value, steps[mode].jackpot_after) << mode;
        EXPECT_EQ(t.f.bumper_value, steps[mode].bumper) << mode;
        EXPECT_EQ(t.score(), before + 3000000u);
        EXPECT_EQ(t.f.advance_ramps, 0);
        // The spinner value is 10,000 times the new mode plus one, so reaching mode 3 gives
        // 40,000.
        EXPECT_EQ(t.f.spinner_value, 10000u * (mode + 2u));
        EXPECT_EQ(t.f.lock_lit, 1);
    }
    EXPECT_EQ(t.text(), "ADVANCING TO RED MODE");
    EXPECT_EQ(lamps(t, 19, 30), "322222322222");
    EXPECT_EQ(t.f.extra_ball_lit, 1);  // from YELLOW
    EXPECT_EQ(t.f.sky_ramp_value, 100000u);
    EXPECT_EQ(t.g.bonus_counts[kColourAdvances], 5);
    // Five advances each light the lock, but lock_count stops at 3.
    EXPECT_EQ(t.f.lock_count, 3);
}

TEST(BraskettCommonExit, BlinkingLampKeepsItsPhase) {
    Braskett t;
    t.f.advance_ramps = 1;
    t.f.advance_banks = 1;
    advance_colour_mode(t.g);
    // The lamp is set to the unlit half of its blink. The second call must leave it there rather
    // than restart the blink.
    t.g.PlayerState.lamp_list()[15] = display::lamp::kBlinkUnlit;
    advance_colour_mode(t.g);
    EXPECT_EQ(t.lamp(15), display::lamp::kBlinkUnlit);
}

TEST(BraskettBallLock, StepsAndRefusals) {
    Braskett t;
    // Each light raises lock_count and blinks the next lock lamp (43, 44, then 48), setting the
    // earlier lamp to 2. A light while the lock is still lit, or during multiball, does nothing.
    light_ball_lock(t.g);
    EXPECT_EQ(t.f.lock_count, 1);
    EXPECT_EQ(t.lamp(43), 3);
    light_ball_lock(t.g);  // lit: nothing
    EXPECT_EQ(t.f.lock_count, 1);
    t.f.lock_lit = 0;
    light_ball_lock(t.g);
    EXPECT_EQ(lamps(t, 43, 44), "23");
    t.f.lock_lit = 0;
    light_ball_lock(t.g);
    EXPECT_EQ(t.f.lock_count, 3);
    EXPECT_EQ(t.lamp(48), 3);
    EXPECT_EQ(t.lamp(44), 2);
    Braskett m;
    m.r.jackpot_mode = 1;
    light_ball_lock(m.g);
    EXPECT_EQ(m.f.lock_lit, 0);
}

TEST(BraskettRandomAward, RowsByCounterAndCondition) {
    struct Case {
        uint8_t counter;
        uint16_t multiplier, mode;
        uint8_t extra_ball;
        int index;
    };
    // The counter picks a row, and some rows are skipped when their award cannot be given. For
    // example, counter 10 with multiplier 5 gives row 2 instead of row 1. Counter 94 gives row 11,
    // row 12 with an extra ball already earned, and row 13 when the mode is also 5.
    for (Case c : {Case{0, 1, 0, 0, 1}, Case{16, 4, 0, 0, 1}, Case{10, 5, 0, 0, 2}, Case{17, 1, 0, 0, 2},
                   Case{31, 1, 0, 0, 2}, Case{32, 1, 0, 0, 3}, Case{43, 1, 0, 0, 3}, Case{52, 1, 0, 0, 4},
                   Case{60, 1, 0, 0, 5}, Case{68, 1, 0, 0, 6}, Case{75, 1, 0, 0, 7}, Case{82, 1, 0, 0, 8},
                   Case{87, 1, 0, 0, 9}, Case{92, 1, 0, 0, 10}, Case{94, 1, 0, 0, 11}, Case{94, 1, 0, 1, 12},
                   Case{94, 1, 5, 1, 13}, Case{98, 1, 4, 0, 12}, Case{99, 1, 0, 0, 13}}) {
        Braskett t;
        t.r.award_counter = c.counter;
        t.f.bonus_multiplier = c.multiplier;
        t.f.colour_mode = c.mode;
        t.g.extra_ball = c.extra_ball;
        EXPECT_EQ(random_award_index(t.g), c.index) << int(c.counter);
    }
    struct Pay {
        uint8_t counter;
        uint32_t points;
        const char* text;
    };
    for (Pay p : {Pay{20, 500000, "BALL LOCK LIT"}, Pay{40, 1000000, "1 MILLION"}, Pay{50, 2000000, "2 MILLION"},
                  Pay{55, 3000000, "3 MILLION"}, Pay{85, 5000000, "5 MILLION"}, Pay{90, 10000000, "FIND LEPRECHAUNS"},
                  Pay{99, 15000000, "15 MILLION"}}) {
        Braskett t;
        t.f.treasure_lit = 1;
        t.r.award_counter = p.counter;
        random_award(t.g);
        EXPECT_EQ(t.score(), p.points) << int(p.counter);
        EXPECT_EQ(t.text(), "LUCKY RABBIT FOOT");
        EXPECT_EQ(t.r.shown.appended, p.text);
        // The appended text is centred at 11 columns per character in 320. For "1 MILLION" (9
        // characters) that is (320 - 99) / 2 + 1 = 111 past 0x2300.
        EXPECT_EQ(t.r.shown.append_offset, 0x2300 + (320 - 11 * std::string(p.text).size()) / 2 + 1);
        EXPECT_EQ(t.f.treasure_lit, 0);
        // Paying the award also clears the treasure and holds the ball with the treasure timer at
        // 100.
        EXPECT_EQ(t.r.kickout_timer[kTreasureTimer].value, 100);
    }
    struct Mode {
        uint8_t counter, mode;
        uint16_t seconds;
    };
    // Counter 65 starts mode 3 and 70 starts mode 1, each for 15 seconds. Counter 80 starts mode 4
    // for 10 seconds. Every mode starts with mode_tick at -30.
    for (Mode m : {Mode{65, 3, 15}, Mode{70, 1, 15}, Mode{80, 4, 10}}) {
        Braskett t;
        t.r.award_counter = m.counter;
        random_award(t.g);
        EXPECT_EQ(t.g.timed_mode, m.mode);
        EXPECT_EQ(t.g.mode_seconds, m.seconds);
        EXPECT_EQ(t.g.mode_tick, -30);
    }
    Braskett t;  // row 12: every condition, the bullseye lit
    t.r.award_counter = 96;
    t.g.extra_ball = 1;
    random_award(t.g);
    EXPECT_EQ(t.f.green_bullseye_state, 1);
    // Row 12 fills every condition directly, such as five ramps, and lights the green bullseye
    // with lamp 15 blinking.
    EXPECT_EQ(t.f.advance_ramps, 5);
    EXPECT_EQ(t.lamp(15), 3);
    Braskett e;  // row 11: the extra ball lit, its lamp on, no points
    e.r.award_counter = 93;
    engine::set_lamp(e.g, 49, 0);
    random_award(e.g);
    EXPECT_EQ(e.g.extra_ball, 1);
    EXPECT_EQ(e.lamp(49), tables::shared::kUnlit);
    EXPECT_EQ(e.r.shown.appended, "EXTRA BALL IS LIT");
    EXPECT_EQ(e.score(), 0u);
}

TEST(BraskettTimedModes, SuperSpinsLampGoesOutWheneverModeOneStops) {
    {
        Braskett t;  // replaced by another mode
        t.r.award_counter = 70;
        random_award(t.g);
        // Timed mode 1 blinks lamp 31. Starting mode 3 over it puts the lamp out.
        EXPECT_EQ(t.lamp(31), 3);
        t.r.award_counter = 65;
        random_award(t.g);
        EXPECT_EQ(t.lamp(31), 1);
    }
    {
        Braskett t;  // stopped by the engine (the serve, a tilt)
        start_timed_mode(t.g, 1, 15, -30);
        engine::set_lamp(t.g, 31, 3);
        t.r.timed_mode_stopped(t.g, 1);
        EXPECT_EQ(t.lamp(31), 1);
    }
    {
        Braskett t;  // runs out: 15 seconds, the first of 90 frames
        t.r.award_counter = 70;
        random_award(t.g);
        int frames = 0;
        while (t.g.mode_seconds != 0 && frames < 2000) {
            display::timed_mode_countdown(t.g);
            ++frames;
        }
        // A tick starting at -30 makes the first second last 90 frames and each of the other 14
        // last 60, giving 930 frames.
        EXPECT_EQ(frames, 90 + 14 * 60);
        EXPECT_EQ(t.lamp(31), 1);
    }
    // Pop bumpers and the spinner pay 300,000 in their modes.
    Braskett t;
    // In timed mode 3 a pop bumper pays 300,000 instead of bumper_value.
    t.g.timed_mode = 3;
    t.g.BallSlot.y[0] = 150;
    braskett_bumper_contact(t.g, 0, 0xD0);
    EXPECT_EQ(t.score(), 300000u);
}

TEST(BraskettBumperHook, BumpersSlingsAndTheSingleFlashSlot) {
    Braskett t;
    t.g.BallSlot.x[0] = 120;
    t.g.BallSlot.y[0] = 150;
    // The ball at (120,150) hits bumper 1. It flashes lamp 1, sets the bumper cooldown to 2 and
    // the kick to 6, pays the starting bumper_value of 10,000 and marks the score changed.
    braskett_bumper_contact(t.g, 0, 0xD0);
    EXPECT_EQ(t.lamp(1), 2);
    EXPECT_EQ(t.g.bumper_cooldown, 2);
    EXPECT_EQ(t.g.bumper_kick, 6);
    EXPECT_EQ(t.score(), 10000u);
    EXPECT_EQ(t.g.score_changed, 1);
    t.g.BallSlot.x[0] = 160;
    braskett_bumper_contact(t.g, 0, 0xCF);  // bumper 3 by its colour
    EXPECT_EQ(t.lamp(3), 2);
    // The table uses only one flash slot, so bumper 3's lamp takes slot 0 from lamp 1.
    EXPECT_EQ(t.g.LampFlashSlots[0].lamp, 3);
    t.g.BallSlot.y[0] = 320;
    braskett_bumper_contact(t.g, 0, 0xD0);  // a slingshot
    // The total after the two bumpers and the slingshot. The slingshot also flashes lamp 55 and
    // asks for sound 2.
    EXPECT_EQ(t.score(), 25000u);
    EXPECT_EQ(t.lamp(55), 2);
    EXPECT_EQ(t.g.sound_request, 2);
    // Nothing while tilted or on the upper level.
    Braskett u;
    u.g.tilted = 1;
    braskett_bumper_contact(u.g, 0, 0xD0);
    u.g.tilted = 0;
    u.g.BallSlot.level[0] = 1;
    braskett_bumper_contact(u.g, 0, 0xD0);
    // Neither call scores or sets the bumper cooldown.
    EXPECT_EQ(u.score(), 0u);
    EXPECT_EQ(u.g.bumper_cooldown, 0);
}

TEST(BraskettFrameRules, CountersAndTheLampShow) {
    Braskett t;
    t.r.award_counter = 98;
    t.r.frame_rules(t.g);
    t.r.frame_rules(t.g);
    // The counter steps once per frame and wraps after 99: 98, 99, then 0.
    EXPECT_EQ(t.r.award_counter, 0);
    // The cave's show runs its list for 70 frames, then every player lamp is drawn again.
    t.r.lamp_show = 1;
    t.r.lamp_show_frames = 2;
    t.g.PlayerState.lamp_list()[4] = display::lamp::kOff;
    // The player's own lamp bytes, 62 of them starting at kLampList. When no show runs,
    // lamps_to_animate returns this span itself.
    std::span<uint8_t> player(t.g.PlayerState.bytes.data() + engine::PlayerStateBlock::kLampList, 62);
    EXPECT_EQ(t.r.lamps_to_animate(t.g, player).data(), t.r.lamp_show_lists[0].data());
    EXPECT_EQ(t.r.lamps_to_animate(t.g, player).data(), t.r.lamp_show_lists[0].data());
    // After two frames of list 0 the show ends, and lamp 4, written as kOff above, reads 2 again.
    EXPECT_EQ(t.r.lamp_show, 0);
    EXPECT_EQ(t.lamp(4), 2);
    EXPECT_EQ(t.r.lamps_to_animate(t.g, player).data(), player.data());
    EXPECT_EQ(t.r.lamp_show_lists[2][9], 3);
    EXPECT_EQ(t.r.lamp_show_lists[2][37], 0);
    EXPECT_EQ(t.r.lamp_show_lists[2][42], 0);
}

// The status line draws BRASKETT's own rainbow digits and P its meadow sign, each where
// the engine draws it.
TEST(BraskettStatusLine, OwnScoreDigitsAndPausePicture) {
    // Compares BRASKETT's status-line digits and pause picture against the pictures in its table
    // data, placed where the engine draws them.
    rztest::expect_own_status_pictures(tables::braskett::definition(), display::braskett_table_data());
}

}  // namespace
