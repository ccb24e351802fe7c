// The element handlers that act in one contact: lanes, targets, ramps, the superball lane
// when lit, the outlanes, the title letters.
#include <gtest/gtest.h>

#include "engine/dispatch.h"
#include "engine/sound.h"
#include "support.h"

namespace {

using namespace tables::plombar;
using ptest::Ball;
using ptest::ball_at;
using ptest::Plombar;

// Colours B7h–BAh are the four game lanes. A first hit lights the lane's lamp, sets its flag and
// asks for sound 2, all with cooldown 5. Making the fourth lane clears every flag, sets lamps
// 19–22 blinking, opens the junk heap and lights the lock, and none of it scores.
TEST(PlombarLanes, GameLanesOpenTheJunkHeapAndLightTheLock) {
    Plombar p;
    for (int lane = 0; lane < 4; ++lane) {
        Ball b = ball_at(100, 50);
        p.hit(b, uint8_t(0xB7 + lane));
        EXPECT_EQ(b.element_cooldown, 5);
        EXPECT_EQ(p.g.sound_request, 2);
        if (lane < 3) {
            EXPECT_EQ(p.lamp(19 + lane), kLit);
            EXPECT_EQ(p.f.game_lane_flags[size_t(lane)], 1);
            // A lane already made only takes the cooldown.
            p.g.sound_request = 0xFFFF;
            Ball again = ball_at(100, 50);
            p.hit(again, uint8_t(0xB7 + lane));
            EXPECT_EQ(again.element_cooldown, 5);
            // 0xFFFF was written just before the repeat hit, so finding it unchanged shows that
            // hit made no sound request.
            EXPECT_EQ(p.g.sound_request, 0xFFFF);
        }
    }
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.f.game_lane_flags[i], 0);
    for (int n = 19; n <= 22; ++n) EXPECT_EQ(p.lamp(n), kBlinking);
    EXPECT_EQ(p.f.junk_heap_open, 1);
    EXPECT_EQ(p.lamp(47), kBlinking);
    EXPECT_EQ(p.f.lock_lit, 1);
    EXPECT_EQ(p.lamp(16), kBlinking);
    EXPECT_EQ(p.score(), 0u);
}

// One colour, C1h, serves all four multiplier lanes, and the ball's x picks the lane; 176 and 177
// fall on either side of the boundary between the last two. The four lanes pay 4 × 10000, and the
// completion adds 20000 more. It also raises the multiplier from 1 to 2 and leaves every flag at
// 2.
TEST(PlombarLanes, MultiplierLanesByPositionAndTheirCompletion) {
    Plombar p;
    const int xs[4] = {125, 151, 176, 177};
    for (int lane = 0; lane < 4; ++lane) {
        Ball b = ball_at(xs[lane], 30);
        p.hit(b, 0xC1);
        EXPECT_EQ(b.element_cooldown, 10);
        if (lane < 3) {
            EXPECT_EQ(p.f.multiplier_lane_flags[size_t(lane)], 1) << lane;
            EXPECT_EQ(p.lamp(3 + lane), kLit);
        }
    }
    EXPECT_EQ(p.score(), 4 * 10000u + 20000u);
    EXPECT_EQ(p.f.bonus_multiplier, 2);
    EXPECT_EQ(p.lamp(57), kLit);
    EXPECT_EQ(p.r.shown.text, "MULTIPLIER ADVANCE");
    EXPECT_EQ(p.r.shown.colour, 0x0A);
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kFallingSweep], 1);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.f.multiplier_lane_flags[i], 2);

    // At multiplier 4 a completion still pays and resets the lanes, without a message.
    p.f.bonus_multiplier = 4;
    // At multiplier 4 the four lanes and the completion still pay 60000 (4 × 10000 + 20000), but
    // the multiplier stays and no message is shown.
    const uint32_t shown = p.r.shown.count, before = p.score();
    for (int x : xs) {
        Ball b = ball_at(x, 30);
        p.hit(b, 0xC1);
    }
    EXPECT_EQ(p.score() - before, 60000u);
    EXPECT_EQ(p.f.bonus_multiplier, 4);
    EXPECT_EQ(p.r.shown.count, shown);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.f.multiplier_lane_flags[i], 2);

    // A lane already made lights its lamp again and takes the longer cooldown.
    Ball b = ball_at(10, 30);
    // The second hit of the same lane takes cooldown 15 instead of 10.
    p.hit(b, 0xC1);
    Ball again = ball_at(10, 30);
    p.hit(again, 0xC1);
    EXPECT_EQ(again.element_cooldown, 15);
}

TEST(PlombarLanes, FlipperKeysRotateTheMultiplierLanes) {
    Plombar p;
    p.f.multiplier_lane_flags[0] = 1;
    p.f.multiplier_lane_flags[2] = 1;
    p.g.KeyState.left_flipper = 1;
    // Rotation happens on the press only; `lane_change_latch` blocks a second turn while the key
    // is held and clears on release. Left turns [1,_,1,_] into [2,1,2,1], and right then gives
    // [1,2,1,2]. The lamps 3–6 take the flag values.
    p.r.lane_change(p.g);
    p.r.lane_change(p.g);  // held: no second rotation
    EXPECT_EQ(p.f.multiplier_lane_flags[0], 2);
    EXPECT_EQ(p.f.multiplier_lane_flags[1], 1);
    EXPECT_EQ(p.f.multiplier_lane_flags[2], 2);
    EXPECT_EQ(p.f.multiplier_lane_flags[3], 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.lamp(3 + i), p.f.multiplier_lane_flags[size_t(i)]);
    p.g.KeyState.left_flipper = 0;
    p.r.lane_change(p.g);
    EXPECT_EQ(p.f.lane_change_latch, 0);
    p.g.KeyState.right_flipper = 1;
    p.r.lane_change(p.g);
    EXPECT_EQ(p.f.multiplier_lane_flags[0], 1);
    EXPECT_EQ(p.f.multiplier_lane_flags[3], 2);
}

TEST(PlombarTargets, ClownTargetsByHeightAndTheDisplayCase) {
    Plombar p;
    struct Case {
        int y;
        size_t target;
    };
    // Colour C0h is the clown targets, and the ball's y chooses which one: 206 gives target 0 and
    // 243 the sixth. The sixth's flag and lamps are not checked here.
    const Case cases[] = {{206, 0}, {214, 1}, {224, 2}, {233, 3}, {242, 4}, {243, 5}};
    for (const Case& c : cases) {
        Ball b = ball_at(30, c.y, 0, 50, -5);
        p.hit(b, 0xC0);
        // vy -5 becomes -3 because halving rounds down (-2.5 to -3), not towards zero.
        EXPECT_EQ(b.vy, -3);  // halved towards minus infinity
        EXPECT_EQ(b.override, 1);
        if (c.target < 5) {
            EXPECT_EQ(p.f.clown_flags[c.target], 1) << c.y;
            EXPECT_EQ(p.lamp(35 + int(c.target)), kLit);
            EXPECT_EQ(p.lamp(41 + int(c.target)), kLit);
        }
        EXPECT_EQ(b.element_cooldown, 10);
    }
    EXPECT_EQ(p.f.display_toy_level, 2);
    EXPECT_EQ(p.lamp(29), kLit);
    EXPECT_EQ(p.lamp(30), kBlinking);
    EXPECT_EQ(p.lamp(34), kBlinking);
    for (int n = 35; n <= 40; ++n) EXPECT_EQ(p.lamp(n), kBlinking);
    for (int n = 41; n <= 46; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
    EXPECT_EQ(p.r.shown.text, "HIT THE DISPLAY CASE!");
    EXPECT_EQ(p.score(), 0u);

    // A target already hit: cooldown 15, nothing else.
    Ball first = ball_at(30, 200, 0, 0, 40);
    // Hitting a target already made only sets cooldown 15 and leaves vy at 40.
    p.hit(first, 0xC0);
    Ball again = ball_at(30, 200, 0, 0, 40);
    p.hit(again, 0xC0);
    EXPECT_EQ(again.element_cooldown, 15);
    EXPECT_EQ(again.vy, 40);

    // At level 6 the case is shown and the targets reset, the level stays.
    p.f.display_toy_level = 6;
    // Five of six targets are made, so the next hit completes the set. At level 6 that shows one
    // more message and clears all six flags, but the level stays at 6.
    for (int i = 0; i < 6; ++i) p.f.clown_flags[size_t(i)] = 1;
    p.f.clown_flags[0] = 0;
    const uint32_t count = p.r.shown.count;
    Ball last = ball_at(30, 200);
    p.hit(last, 0xC0);
    EXPECT_EQ(p.f.display_toy_level, 6);
    EXPECT_EQ(p.r.shown.count, count + 1);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p.f.clown_flags[i], 0);
}

TEST(PlombarTargets, ToyChestTargetsOpenTheirGatesAndSpellALetter) {
    Plombar p;
    p.f.assembly_line_level = 2;
    Ball b = ball_at(60, 90);
    // At assembly line level 2 the target's value is 400000, shown on a second line at offset 5505
    // and also scored. The gate state is set to 3 to count down.
    p.hit(b, 0xBD);  // target 3
    EXPECT_EQ(p.r.shown.text, "TOY CHEST LOCK #3");
    EXPECT_EQ(p.r.shown.offset, 640);
    EXPECT_EQ(p.r.toy_chest_value, 400000u);
    EXPECT_EQ(p.r.shown.appended, "     400000");
    EXPECT_EQ(p.r.shown.append_offset, 5505);
    EXPECT_EQ(p.score(), 400000u);  // the value shown is scored
    EXPECT_EQ(p.g.sound_request, 1);
    EXPECT_EQ(b.element_cooldown, 15);
    EXPECT_EQ(p.f.chest_gate_states[2], 3);

    // The gate opens two frames later: map cells 01h and its lamp lit; the others stay walls.
    const Point gate = ChestGatePositions[2];
    // The cell four to the right of the gate is saved so it can be checked unchanged after the
    // gate opens.
    const uint8_t beside = p.map_at(gate.x + 4, gate.y);
    EXPECT_EQ(p.map_at(gate.x, gate.y), 0xFA);
    // The first frame only counts down; the cell stays a wall and lamp 13 is unlit. The second
    // frame reaches state 1, writes 01h into five rows of four cells, each row 3 cells further
    // right and one row higher, and lights lamp 13.
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.map_at(gate.x, gate.y), 0xFA);
    EXPECT_EQ(p.lamp(13), kUnlit);  // counting shows as unlit
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.f.chest_gate_states[2], 1);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_EQ(p.map_at(gate.x + 3 * row + col, gate.y - row), 0x01);
    EXPECT_EQ(p.map_at(gate.x + 4, gate.y), beside);
    EXPECT_EQ(p.map_at(ChestGatePositions[0].x, ChestGatePositions[0].y), 0xFA);
    EXPECT_EQ(p.lamp(13), kLit);

    // An open gate's target does nothing.
    Ball open = ball_at(60, 90);
    // With its gate open, the target gives cooldown 1 and no score.
    const uint32_t score = p.score();
    p.hit(open, 0xBD);
    EXPECT_EQ(open.element_cooldown, 1);
    EXPECT_EQ(p.score(), score);

    // The fourth target spells a letter and raises the level; the gates close once no ball
    // is in the upper part of the table.
    for (uint8_t c : {0xBB, 0xBC, 0xBE}) {
        Ball t = ball_at(60, 90);
        p.hit(t, c);
    }
    // The other three targets complete the set, which spells one letter, raises the level to 3 and
    // asks for a gate reset. The reset waits while any active ball has y of 180 or less; it goes
    // through once the last one is at 181.
    EXPECT_EQ(p.r.chest_gate_reset_request, 1);
    EXPECT_EQ(p.f.title_letter_count, 1);
    EXPECT_EQ(p.f.assembly_line_level, 3);
    p.g.BallSlot.y[0] = 300;  // the ball that hit them has rolled down
    p.g.BallSlot.active[1] = 1;
    p.g.BallSlot.y[1] = 180;
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.r.chest_gate_reset_request, 1);
    p.g.BallSlot.y[1] = 181;
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.r.chest_gate_reset_request, 0);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.f.chest_gate_states[i], 0);
    EXPECT_EQ(p.map_at(gate.x, gate.y), 0xFA);
    for (int n = 11; n <= 14; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
}

TEST(PlombarLetters, SevenLettersLightTheJackpot) {
    Plombar p;
    for (int n = 1; n <= 6; ++n) {
        // Each of the first six letters scores 1000000, which makes the 6000000 checked below. The
        // seventh adds 10000000 (16000000 − 6000000), clears the count and lamps 50–56, lights the
        // jackpot with lamp 1 blinking, and sets the dot colour to FFh.
        spell_next_letter(p.g);
        EXPECT_EQ(p.r.shown.text, std::string(1, "PLOMBAR"[n - 1]));
        EXPECT_EQ(p.r.shown.colour, 0x71);
        EXPECT_EQ(p.r.shown.appended, "SPELL PLOMBAR TO LITE JACKPOT");
        EXPECT_EQ(p.r.shown.append_offset, 5441);
        EXPECT_EQ(p.lamp(49 + n), kLit);
    }
    EXPECT_EQ(p.score(), 6000000u);
    spell_next_letter(p.g);
    EXPECT_EQ(p.r.shown.text, "PLOMBAR - JACKPOT NOW LIT");
    EXPECT_EQ(p.score(), 16000000u);
    EXPECT_EQ(p.f.title_letter_count, 0);
    for (int n = 50; n <= 56; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
    EXPECT_EQ(p.lamp(1), kBlinking);
    EXPECT_EQ(p.f.jackpot_lit, 1);
    EXPECT_EQ(p.g.dmd_dot_colour, 0xFF);
}

TEST(PlombarPath, BothEndsWithinTheWindowPay) {
    Plombar p;
    Ball left = ball_at(20, 20);
    p.hit(left, 0xB5);
    // The left end B5h opens window 0 for 120 frames. After 119 frames one remains, so the right
    // end B6h pays 2000000 and closes both windows.
    EXPECT_EQ(p.r.path_windows[0], 120);
    EXPECT_EQ(left.element_cooldown, 10);
    for (int i = 0; i < 119; ++i) p.r.frame_rules(p.g);
    Ball right = ball_at(200, 20);
    p.hit(right, 0xB6);
    EXPECT_EQ(p.score(), 2000000u);
    EXPECT_EQ(p.r.shown.text, "TOY EXPRESS-2M");
    EXPECT_EQ(p.g.bonus_counts[kBonusToyExpress], 1);
    EXPECT_EQ(p.r.path_windows[0], 0);
    EXPECT_EQ(p.r.path_windows[1], 0);
    EXPECT_EQ(right.element_cooldown, 15);
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kDoubleFallingSweep], 1);
    EXPECT_EQ(p.g.pitch_sweep_words[engine::sweep_word::kDoubleFirst], 0x0A);

    // Too late: the window has closed and the other end opens its own.
    p.hit(left, 0xB5);
    // After 120 more frames window 0 has run out, so the right end pays nothing and opens window 1
    // for 120 frames instead.
    for (int i = 0; i < 120; ++i) p.r.frame_rules(p.g);
    p.hit(right, 0xB6);
    EXPECT_EQ(p.score(), 2000000u);
    EXPECT_EQ(p.r.path_windows[1], 120);
}

TEST(PlombarRamps, SkateboardRampAwardsMillionsAndJackpot) {
    Plombar p;
    Ball low = ball_at(40, 100, 0);
    // The ramp does nothing for a ball on level 0 except set cooldown 1.
    p.hit(low, 0xC2);
    EXPECT_EQ(low.element_cooldown, 1);
    EXPECT_EQ(p.g.bonus_counts[kBonusSkateboard], 0);

    p.f.assembly_line_level = 2;
    Ball b = ball_at(40, 100, 1);
    // On level 1 at assembly line level 2 the ramp pays 400000 and opens the superball window for
    // 360 frames.
    p.hit(b, 0xC2);
    EXPECT_EQ(p.score(), 400000u);
    EXPECT_EQ(p.r.shown.text, "SKATEBOARD RAMP");
    EXPECT_EQ(p.f.superball_window, 360);
    EXPECT_EQ(p.lamp(48), kBlinking);
    EXPECT_EQ(b.element_cooldown, 15);
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kSlowRisingSweep], 1);

    p.f.skateboard_millions_window = 100;
    // While the millions window is open the ramp pays 4000000 instead, closes the window and puts
    // out lamp 2.
    p.hit(b, 0xC2);
    EXPECT_EQ(p.score(), 400000u + 4000000u);
    EXPECT_EQ(p.r.shown.text, "SKATEBOARD MILLIONS");
    EXPECT_EQ(p.f.skateboard_millions_window, 0);
    EXPECT_EQ(p.lamp(2), kUnlit);

    // The jackpot replaces the award but the pass still counts and lights the superball.
    p.f.jackpot_lit = 1;
    // This is the third scoring pass, so the skateboard count reaches 3. The jackpot pays 30000000
    // in place of the award and goes out with lamp 1.
    p.f.superball_window = 0;
    const uint32_t before = p.score();
    p.hit(b, 0xC2);
    EXPECT_EQ(p.score() - before, 30000000u);
    EXPECT_EQ(p.r.shown.text, "JACKPOT  JACKPOT");
    EXPECT_EQ(p.r.shown.appended, "   30000000");
    EXPECT_EQ(p.r.shown.append_offset, 5523);
    EXPECT_EQ(p.f.jackpot_lit, 0);
    EXPECT_EQ(p.lamp(1), kUnlit);
    EXPECT_EQ(p.g.bonus_counts[kBonusSkateboard], 3);
    EXPECT_EQ(p.f.superball_window, 360);
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kDoubleFallingSweep], 1);
}

TEST(PlombarRamps, BothRampsRaiseTheLevelOncePerLaunch) {
    Plombar p;
    // The level rises only once both ramps, C2h and C3h, have been made, in either order, and only
    // once per launch. `launch_rules` returns it to 1 with lamp 23 blinking and lamp 24 unlit.
    Ball b = ball_at(40, 100, 1);
    EXPECT_EQ(p.f.assembly_line_level, 1);
    p.hit(b, 0xC2);
    EXPECT_EQ(p.f.assembly_line_level, 1);
    p.hit(b, 0xC3);
    EXPECT_EQ(p.f.assembly_line_level, 2);
    EXPECT_EQ(p.lamp(23), kLit);
    EXPECT_EQ(p.lamp(24), kBlinking);
    p.hit(b, 0xC2);
    p.hit(b, 0xC3);
    EXPECT_EQ(p.f.assembly_line_level, 2);
    p.r.launch_rules(p.g);
    EXPECT_EQ(p.f.assembly_line_level, 1);
    EXPECT_EQ(p.lamp(23), kBlinking);
    EXPECT_EQ(p.lamp(24), kUnlit);
    p.hit(b, 0xC3);
    p.hit(b, 0xC2);
    EXPECT_EQ(p.f.assembly_line_level, 2);
}

TEST(PlombarRamps, PaintShopVisitsAndTheFifthLightsTheLock) {
    Plombar p;
    Ball b = ball_at(250, 60, 1);
    for (int visit = 1; visit <= 4; ++visit) {
        // Four visits light lamps 7–10 and together pay 400000. The fifth clears the count and
        // lamps, lights the lock, spells a letter, uses cooldown 10 and brings the paint shop
        // count to 5.
        p.hit(b, 0xC3);
        EXPECT_EQ(p.r.shown.text, "PAINT SHOP");
        EXPECT_EQ(p.lamp(6 + visit), kLit);
        EXPECT_EQ(b.element_cooldown, 15);
    }
    EXPECT_EQ(p.score(), 400000u);
    p.hit(b, 0xC3);
    EXPECT_EQ(p.f.paint_shop_visits, 0);
    for (int n = 7; n <= 10; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
    EXPECT_EQ(p.f.lock_lit, 1);
    EXPECT_EQ(p.lamp(16), kBlinking);
    EXPECT_EQ(p.f.title_letter_count, 1);
    EXPECT_EQ(b.element_cooldown, 10);
    EXPECT_EQ(p.g.bonus_counts[kBonusPaintShop], 5);
}

TEST(PlombarSuperball, LitLaneKicksTheBallBack) {
    Plombar p;
    p.f.superball_window = 10;
    p.f.assembly_line_level = 3;
    Ball b = ball_at(265, 143, 0, 0, -300);
    // With the window open at level 3, the lane sets velocity to (-200, 400) and pays 3000000. It
    // closes the window and leaves sound_request at 0.
    p.hit(b, 0xC5);
    EXPECT_EQ(b.vx, -200);
    EXPECT_EQ(b.vy, 400);
    EXPECT_EQ(b.override, 1);
    EXPECT_EQ(b.element_cooldown, 20);
    EXPECT_EQ(p.score(), 3000000u);
    EXPECT_EQ(p.r.shown.text, "SUPERBALL");
    EXPECT_EQ(p.r.shown.effect, 10);
    EXPECT_EQ(p.f.superball_window, 0);
    EXPECT_EQ(p.g.bonus_counts[kBonusSuperball], 1);
    EXPECT_EQ(p.g.sound_request, 0);
}

TEST(PlombarOutlanes, PayAlsoWhileTilted) {
    Plombar p;
    p.g.tilted = 1;
    Ball b = ball_at(10, 370);
    // Outlanes score 500000 even while tilted. They play sound 0Ch at 4000 Hz directly and give
    // cooldown 15.
    p.hit(b, 0xCC);
    EXPECT_EQ(p.score(), 500000u);
    EXPECT_EQ(p.r.shown.text, "500,000");
    EXPECT_EQ(p.g.sound_now, 0x0C);
    EXPECT_EQ(p.g.sample_rate, 4000);
    EXPECT_EQ(b.element_cooldown, 15);
}

TEST(PlombarShared, DeflectorAndRamps) {
    Plombar p;
    Ball right = ball_at(160, 200, 0, 40, 0);
    // A ball moving right at 40 is turned to -40 and moved from x 160 to 157. A ball already
    // moving left keeps its speed, with no override and cooldown 2.
    p.hit(right, 0xC8);
    EXPECT_EQ(right.vx, -40);
    EXPECT_EQ(right.x, 157);
    Ball towards = ball_at(160, 200, 0, -40, 0);
    p.hit(towards, 0xC8);
    EXPECT_EQ(towards.vx, -40);
    EXPECT_EQ(towards.override, 0);
    EXPECT_EQ(towards.element_cooldown, 2);

    Ball r = ball_at(40, 250, 0, 0, -400);
    // C9h raises the ball to level 1 and CAh brings it back to 0. CBh leaves a level-0 ball's vy
    // as it was.
    p.hit(r, 0xC9);
    EXPECT_EQ(r.level, 1);
    p.hit(r, 0xCA);
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.vy, 0);  // stopped at y 200 or below
    Ball flat = ball_at(40, 250, 0, 0, -400);
    p.hit(flat, 0xCB);
    EXPECT_EQ(flat.vy, -400);
}

}  // namespace

namespace {

// Through the table's dispatcher: while tilted, the playfield hands on only the tilt list,
// the upper level its own colours.
TEST(PlombarDispatch, TiltedUpperLevelStillScores) {
    Plombar p;
    p.g.tilted = 1;
    // The dispatcher reads the current ball, and element_cooldown is cleared before each call so
    // no call is skipped for cooldown.
    auto dispatch = [&](uint8_t colour, int x, int y, uint8_t level) {
        p.g.CurrentBall = {int16_t(x), int16_t(y), 0, 0, level};
        p.g.element_cooldown = 0;
        engine::dispatch_element(p.g, colour);
    };
    dispatch(0xC1, 100, 40, 0);  // a multiplier lane on the playfield: refused
    EXPECT_EQ(p.score(), 0u);
    dispatch(0xCC, 30, 300, 0);  // the outlanes pay
    EXPECT_EQ(p.score(), 500000u);
    // On the upper level each ramp adds 200000 while tilted: 500000 → 700000 → 900000.
    dispatch(0xC2, 111, 110, 1);  // the skateboard ramp on the upper level
    EXPECT_EQ(p.score(), 700000u);
    dispatch(0xC3, 209, 50, 1);  // the paint shop; both ramps raised the level to 2
    EXPECT_EQ(p.score(), 900000u);
    dispatch(0xB7, 60, 285, 1);  // a lane colour met on the upper level: nothing
    EXPECT_EQ(p.f.game_lane_flags[0], 0);
}

}  // namespace
