// The handlers that act in one contact (bullseye, cats, ramps, lanes, outlanes), the rule
// fields' places, first values and names.
#include <gtest/gtest.h>

#include "engine/sound.h"
#include "support.h"
#include "tables/kestrill/kestrill.h"

namespace {

using namespace tables::kestrill;
using ktest::Ball;
using ktest::ball_at;
using ktest::Kestrill;

// Offsets are compared as plain numbers, so moving or resizing a rule field fails here before any
// behaviour test. Every player's save area is then checked, not only the current player's, because
// each area must start with the same first values.
TEST(KestrillState, FieldsInTheirOrderWithTheirFirstValuesAndNames) {
    EXPECT_EQ(off::lock_lit, 70u);
    EXPECT_EQ(off::multiplier_lane_flags, 72u);
    EXPECT_EQ(off::bonus_multiplier, 76u);
    EXPECT_EQ(off::cat_flags, 78u);
    EXPECT_EQ(off::bumper_value, 81u);
    EXPECT_EQ(off::day_millions_count, 85u);
    EXPECT_EQ(off::jackpot_value, 86u);
    EXPECT_EQ(off::lions_den_extra_ball_lit, 104u);
    Kestrill k;
    for (engine::PlayerStateBlock& area : k.g.PlayerSaveAreas) {
        PlayerFields f(area);
        EXPECT_EQ(f.bonus_multiplier, 1);
        EXPECT_EQ(f.bumper_value, 10000u);
        EXPECT_EQ(f.jackpot_value, 30000000u);
        EXPECT_EQ(f.bumper_value_shown, 10000);
        EXPECT_EQ(f.zebra_level, 1);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f.multiplier_lane_flags[i], 2);
        // The lamp list is read from index 1 to 63: lamps 7 and 18 start at 3 and all others at 2.
        // Lamp 7 is the lamp the cat test expects blinking at zebra level 1.
        for (int n = 1; n <= 63; ++n) EXPECT_EQ(area.lamp_list()[n], n == 7 || n == 18 ? 3 : 2) << n;
        EXPECT_EQ(area.lamp_list()[64], 0xFF);
    }
    // Each entry gives a field's name, its offset in the player state and a last number that
    // matches the field's type: 4 for bumper_value, 2 for the 16-bit zebra_level and 1 for a
    // single cat flag at off::cat_flags + 2.
    const rztest::FieldAt cases[] = {{"cat_flags[2]", 5, off::cat_flags + 2, 1},
                                     {"day_millions_count", 5, off::day_millions_count, 1},
                                     {"bumper_value", 5, off::bumper_value, 4},
                                     {"zebra_level", 5, off::zebra_level, 2},
                                     {"water_hole_window", 5, off::water_hole_window, 2},
                                     {"lions_den_extra_ball_lit", 5, off::lions_den_extra_ball_lit, 2}};
    // The remaining checks stop here if the layout helper failed fatally.
    ASSERT_NO_FATAL_FAILURE(rztest::expect_fields_in_player_state(k.g, cases));
    // These names must be settable through the game, including an indexed element of path_windows
    // and kickout_timer.
    rztest::expect_settable(k.g, {"path_windows[1]", "kickout_timer[3]", "base_camp_open", "snake_pit_millions_window"});
    // The intro's lamps end after lamp 50.
    ASSERT_EQ(k.g.attract_lamps.size(), 52u);
    EXPECT_EQ(k.g.attract_lamps[51], 0xFF);
    for (int n : {1, 13, 16, 18, 23, 26, 47, 48}) EXPECT_EQ(k.g.attract_lamps[size_t(n)], 3) << n;
    for (int n : {14, 15, 19, 22, 27, 46, 49, 50}) EXPECT_EQ(k.g.attract_lamps[size_t(n)], 2) << n;
}

// The second hit proves the bullseye pays and reopens the base camp even when it is already open:
// the score is 100000 after one hit and 200000 after two.
TEST(KestrillTargets, BullseyeOpensTheBaseCampOnEveryHit) {
    Kestrill k;
    for (int hit = 1; hit <= 2; ++hit) {
        Ball b = ball_at(150, 150);
        k.hit(b, 0xC5);
        EXPECT_EQ(k.score(), 100000u * uint32_t(hit));
        EXPECT_EQ(k.g.sound_request, 0x13);
        EXPECT_EQ(k.f.base_camp_open, 1);
        EXPECT_EQ(k.lamp(47), kBlinking);
        EXPECT_EQ(k.r.shown.text, "GO FOR THE BASE CAMP");
        EXPECT_EQ(k.r.shown.colour, 0x84);
        EXPECT_EQ(b.element_cooldown, 15);
    }
}

// The contact row picks the cat: y 224 is target 0, 237 is target 1 and 238 is target 2, the
// boundaries the data test checks (below 225, below 238). The zero score at the end shows that
// cats pay nothing.
TEST(KestrillTargets, CatsByRowHalveTheSpeedAndStepTheZebraLevel) {
    Kestrill k;
    struct Case {
        int y;
        size_t target;
    };
    // A round of three cats raises the level; the seventh level goes back to the first.
    for (int round = 1; round <= 7; ++round) {
        // The third cat is hit last in each round, and it completes the round at once, so only
        // cats 0 and 1 are hit a second time.
        for (const Case& c : {Case{224, 0}, Case{237, 1}, Case{238, 2}}) {
            Ball b = ball_at(40, c.y, 0, 30, -7);
            k.hit(b, 0xC0);
            EXPECT_EQ(b.vy, -4);  // halved towards minus infinity
            EXPECT_EQ(b.override, 1);
            EXPECT_EQ(b.element_cooldown, 10);
            EXPECT_EQ(k.g.sound_now, 0x0A);
            EXPECT_EQ(k.g.sample_rate, 12000);
            if (c.target < 2) {
                EXPECT_EQ(k.f.cat_flags[c.target], 1);
                EXPECT_EQ(k.lamp(41 + int(c.target)), kLit);
                // A cat already hit only takes the cooldown.
                Ball again = ball_at(40, c.y, 0, 30, -7);
                k.hit(again, 0xC0);
                EXPECT_EQ(again.element_cooldown, 15);
                EXPECT_EQ(again.override, 0);
            }
        }
        // The zebra level wraps around: rounds 1 to 6 raise it to round + 1, and round 7 takes
        // level 7 back to 1.
        const int level = round < 7 ? round + 1 : 1;
        EXPECT_EQ(k.f.zebra_level, level);
        // Exactly one of lamps 7 to 13 blinks, lamp 6 + level: for example, level 3 lights lamp 9.
        for (int n = 7; n <= 13; ++n) EXPECT_EQ(k.lamp(n), n == 6 + level ? kBlinking : kUnlit) << n;
        for (int n = 41; n <= 43; ++n) EXPECT_EQ(k.lamp(n), kUnlit);
        EXPECT_EQ(k.r.shown.text, "SHOOT THE ZEBRA RAMP");
    }
    EXPECT_EQ(k.score(), 0u);
}

TEST(KestrillRamps, ZebraRampPaysItsLevelAndStartsAgain) {
    const std::pair<const char*, uint32_t> awards[] = {
        {"RHINO STAMPEDE-100K", 100000}, {"AVALANCHE-1M", 1000000},    {"HUNTERS-5M", 5000000},
        {"PANTHER ATTACK-10M", 10000000}, {"BLIZZARD-12M", 12000000}, {"GOLD MINE-15M", 15000000},
        {"MYSTERY-20M", 20000000}};
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        Kestrill k;
        k.f.zebra_level = uint16_t(level);
        Ball below = ball_at(200, 100, 0);
        k.hit(below, 0xC3);  // not on the ramp level: only a cooldown
        EXPECT_EQ(below.element_cooldown, 1);
        EXPECT_EQ(k.score(), 0u);
        Ball b = ball_at(200, 100, 1);
        k.hit(b, 0xC3);
        EXPECT_EQ(k.score(), awards[level - 1].second);
        EXPECT_EQ(k.r.shown.text, awards[level - 1].first);
        // The offset and colour are fixed for every level; only the text and the award change.
        EXPECT_EQ(k.r.shown.offset, 2560);
        EXPECT_EQ(k.r.shown.colour, 0x79);
        EXPECT_EQ(k.f.zebra_level, 1);
        EXPECT_EQ(k.lamp(7), kBlinking);
        EXPECT_EQ(k.g.bonus_counts[kBonusZebraRamps], 1);
        EXPECT_EQ(b.element_cooldown, 15);
        EXPECT_EQ(k.g.pitch_sweep_counter[engine::kRisingSweep], 1);
    }
}

// The three cases build on each other. A plain shot pays 200000. An open millions window pays 2M
// and closes the window. A lit jackpot pays the first jackpot_value of 30,000,000, keeps the
// window open and puts out lamp 1.
TEST(KestrillRamps, SnakePitPaysMillionsInTheBumperWindowAndTheJackpot) {
    struct Case {
        const char* what;
        uint16_t window;
        uint16_t jackpot;
        uint32_t award;
        const char* text;
    };
    const Case cases[] = {{"plain", 0, 0, 200000, "SNAKE PIT"},
                          {"millions", 300, 0, 2000000, "SNAKE PIT MILLIONS"},
                          {"jackpot", 300, 1, 30000000, "JACKPOT  JACKPOT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kestrill k;
        k.f.snake_pit_millions_window = c.window;
        k.f.jackpot_lit = c.jackpot;
        k.f.bonus_multiplier = 3;  // awards are not multiplied
        Ball b = ball_at(60, 80, 1);
        k.hit(b, 0xC2);
        EXPECT_EQ(k.score(), c.award);
        EXPECT_EQ(k.r.shown.text, c.text);
        EXPECT_EQ(k.g.bonus_counts[kBonusSnakePits], 1);
        // Every snake pit ride sets the water hole window and makes lamp 48 blink. That is the
        // state under which the holes test pays the water hole's million.
        EXPECT_EQ(k.f.water_hole_window, 1200);
        EXPECT_EQ(k.lamp(48), kBlinking);
        EXPECT_EQ(b.element_cooldown, 15);
        if (c.jackpot) {
            EXPECT_EQ(k.f.jackpot_lit, 0);
            EXPECT_EQ(k.lamp(1), kUnlit);
            EXPECT_EQ(k.f.snake_pit_millions_window, c.window);
        } else {
            EXPECT_EQ(k.r.shown.colour, 0xA0);
            EXPECT_EQ(k.f.snake_pit_millions_window, 0);
        }
    }
    // A ball on the playfield passes under the snake pit.
    Kestrill k;
    Ball b = ball_at(60, 80, 0);
    k.hit(b, 0xC2);
    EXPECT_EQ(k.score(), 0u);
    EXPECT_EQ(b.element_cooldown, 1);
}

// Row 150 is above row 200, so hook D1h counts as a pop bumper. The 10000 score equals the first
// bumper_value.
TEST(KestrillRamps, PopBumpersLightTheSnakePitMillions) {
    Kestrill k;
    k.g.BallSlot.y[0] = 150;
    k.r.bumper_contact(k.g, 0, 0xD1);
    EXPECT_EQ(k.f.snake_pit_millions_window, 480);
    EXPECT_EQ(k.lamp(2), kBlinking);
    EXPECT_EQ(k.g.PlayerState.lamp_list()[28], 1);  // the bumper's own lamp flashes
    EXPECT_EQ(k.score(), 10000u);
    // Slingshots and a tilted table light nothing.
    Kestrill sling;
    // Row 250 is below 200 + 13, so hook D2h counts as a slingshot.
    sling.g.BallSlot.y[0] = 250;
    sling.r.bumper_contact(sling.g, 0, 0xD2);
    EXPECT_EQ(sling.f.snake_pit_millions_window, 0);
    Kestrill tilted;
    tilted.g.tilted = 1;
    tilted.g.BallSlot.y[0] = 150;
    tilted.r.bumper_contact(tilted.g, 0, 0xD0);
    EXPECT_EQ(tilted.f.snake_pit_millions_window, 0);
}

// The left end sets the window to 120. The right end comes after 119 rule frames, still inside
// that window, so it pays 2M and clears the window.
TEST(KestrillPath, MountainPathPaysWhenBothEndsMeetInTheWindow) {
    Kestrill k;
    Ball left = ball_at(10, 100);
    k.hit(left, 0xBA);
    EXPECT_EQ(k.r.path_windows[0], 120);
    EXPECT_EQ(left.element_cooldown, 10);
    for (int n = 0; n < 119; ++n) k.r.frame_rules(k.g);
    Ball right = ball_at(250, 100);
    k.hit(right, 0xBB);
    EXPECT_EQ(k.score(), 2000000u);
    EXPECT_EQ(k.r.shown.text, "MOUNTAIN PATH-2M");
    EXPECT_EQ(k.g.bonus_counts[kBonusMountainPaths], 1);
    EXPECT_EQ(k.r.path_windows[0], 0);
}

TEST(KestrillLanes, MultiplierLanesByPositionWithoutLampsAndTheLaneChange) {
    Kestrill k;
    // Each x lies on a lane edge set by the data test's bounds: 120, 143 and 170 are the last
    // columns of lanes 0 to 2, and 171 is the first column of lane 3.
    const int xs[4] = {120, 143, 170, 171};
    for (int lane = 0; lane < 4; ++lane) {
        Ball b = ball_at(xs[lane], 30);
        k.hit(b, 0xC1);
        if (lane < 3) {
            EXPECT_EQ(k.f.multiplier_lane_flags[size_t(lane)], 1) << lane;
            EXPECT_EQ(k.lamp(3 + lane), kLit);
            EXPECT_EQ(k.g.sound_request, 2);
        }
    }
    EXPECT_EQ(k.score(), 60000u);
    EXPECT_EQ(k.f.bonus_multiplier, 2);
    EXPECT_EQ(k.r.shown.text, "MULTIPLIER ADVANCE");
    // The falling sweep starts one frame early; no lamp shows the multiplier (57-58 are day
    // millions).
    EXPECT_EQ(k.g.pitch_sweep_counter[engine::kFallingSweep], 2);
    for (int n = 55; n <= 60; ++n) EXPECT_EQ(k.lamp(n), kUnlit) << n;
    // A flipper press rotates the lanes towards the first.
    k.f.multiplier_lane_flags[1] = 1;
    k.g.KeyState.right_flipper = 1;
    k.r.lane_change(k.g);
    EXPECT_EQ(k.f.multiplier_lane_flags[0], 1);
    EXPECT_EQ(k.f.multiplier_lane_flags[1], 2);
    EXPECT_EQ(k.lamp(3), 1);
}

TEST(KestrillOutlanes, PayAlsoWhileTilted) {
    Kestrill k;
    k.g.tilted = 1;
    // Unlike the base camp's 0xBF, which the holes test shows refused under tilt, 0xCC still
    // passes the trigger check.
    ASSERT_TRUE(engine::trigger_passes(k.g, 0xCC, 0));
    Ball b = ball_at(30, 330);
    k.hit(b, 0xCC);
    EXPECT_EQ(k.score(), 500000u);
    EXPECT_EQ(k.r.shown.text, "500,000");
    EXPECT_EQ(k.g.sound_now, 0x13);
    EXPECT_EQ(k.g.sample_rate, 4000);
    EXPECT_EQ(b.element_cooldown, 15);
}

TEST(KestrillDispatch, ColoursWithoutAHandlerAndCooldownOnlyColours) {
    Kestrill k;
    // Colours 0xCD and above get a cooldown of 5; the others here get 15, and none of them scores.
    for (int c : {0xB7, 0xB8, 0xB9, 0xBD, 0xBE, 0xCD, 0xCF}) {
        Ball b = ball_at(100, 100);
        k.hit(b, uint8_t(c));
        EXPECT_EQ(b.element_cooldown, c >= 0xCD ? 5 : 15) << c;
    }
    Ball b = ball_at(100, 100);
    // Both the zero cooldown and the zero score show that 0xC7 has no handler.
    k.hit(b, 0xC7);  // never on the scanned rows: no element
    EXPECT_EQ(b.element_cooldown, 0);
    EXPECT_EQ(k.score(), 0u);
}

}  // namespace
