// MURREL's handlers, common exit, bumper hook, palette chases, count lamps and frame rules,
// with the rules' worked values and edge cases.
#include <gtest/gtest.h>

#include <string>

#include "display/lamps.h"
#include "engine/variables.h"
#include "support.h"

namespace {

using mtest::bench_ball;
using mtest::Murrel;
using namespace tables::murrel;

// A fresh MURREL game must hold these starting values, and every listed name must be findable in
// the variable registry; array fields are looked up one element at a time, as
// "five_target_flags[0]" and "[4]".
TEST(MurrelState, InitialFieldsLampsAndRegisteredNames) {
    Murrel t;
    EXPECT_EQ(t.f.lane_f5_value, 1000);
    EXPECT_EQ(t.f.lane_f6_value, 1000);
    EXPECT_EQ(t.f.sink_hole_value, 1000);
    EXPECT_EQ(t.f.pair_level, 1);
    EXPECT_EQ(t.f.bonus_multiplier, 1);
    EXPECT_EQ(t.f.bumper_value, 1000u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(t.f.five_target_flags[i], 2);
    // Turns lamps 1-40 into one string with one character per lamp, written as '0' plus the state,
    // so a single mismatch shows where it is in the expected line.
    const std::string states = [&] {
        std::string s;
        for (int n = 1; n <= 40; ++n) s += char('0' + t.lamp(n));
        return s;
    }();
    EXPECT_EQ(states, "0002222211111313111001111002222222220300");
    for (int n = 51; n <= 66; ++n) EXPECT_EQ(t.lamp(n), display::lamp::kPaletteDark);
    EXPECT_EQ(t.r.chase_step[0], 9);
    EXPECT_EQ(t.r.chase_step[1], 9);
    for (const char* name :
         {"kickback_right_armed", "kickback_left_armed", "lane_f5_value", "lane_f6_value", "sink_hole_value",
          "pair_level", "bonus_multiplier", "upper_switch_window", "lane_pair_bits", "lane_hole_bits",
          "extra_ball_conditions", "bumper_value", "lane_pair_count", "five_target_flags[0]", "five_target_flags[4]",
          "kickout_timer", "target_pair_window", "target_pair_bits", "switch_repeat_timer[0]",
          "switch_repeat_timer[1]", "hit_count", "chase_step[0]", "chase_step[1]", "spin_count"})
        EXPECT_TRUE(t.g.vars.find(name)) << name;
}

// The x of the ball picks the target: 119|120, 144|145, 168|169 and 193|194 are the borders
// between targets 0-4. A first hit on a target sets its flag and lamp 4+target to 1, pays 500,
// gives cooldown 15 and requests sound 9.
TEST(MurrelFiveTargets, TargetByXPaysAndTheFifthRaisesTheMultiplier) {
    struct Case {
        int x;
        size_t target;
    };
    for (Case c : {Case{119, 0}, Case{120, 1}, Case{144, 1}, Case{145, 2}, Case{168, 2}, Case{169, 3}, Case{193, 3},
                   Case{194, 4}}) {
        Murrel t;
        auto b = bench_ball(c.x, 160);
        t.hit(b, 0xF4);
        EXPECT_EQ(t.f.five_target_flags[c.target], 1) << c.x;
        EXPECT_EQ(t.lamp(4 + int(c.target)), 1) << c.x;
        EXPECT_EQ(t.score(), 500u) << c.x;
        EXPECT_EQ(b.element_cooldown, 15) << c.x;
        EXPECT_EQ(t.g.sound_request, 9) << c.x;
    }
    // Four hits at x 100, 130, 150 and 180 light targets 0-3 and pay 4 × 500 = 2,000. The fifth
    // pays 5,500 more and raises the multiplier, which stays at 5 when it starts there. It sets
    // lamp 21+start (start 1 gives lamp 22) and returns every flag and lamps 4-8 to 2.
    for (uint16_t start : {1, 4, 5}) {
        Murrel t;
        t.f.bonus_multiplier = start;
        for (int x : {100, 130, 150, 180}) {
            auto b = bench_ball(x, 160);
            t.hit(b, 0xF4);
        }
        auto again = bench_ball(100, 160);
        t.hit(again, 0xF4);  // already lit: nothing but cooldown 1
        EXPECT_EQ(again.element_cooldown, 1);
        EXPECT_EQ(t.score(), 2000u);
        auto fifth = bench_ball(200, 160);
        t.hit(fifth, 0xF4);
        EXPECT_EQ(t.score(), 2000u + 5500u) << start;
        EXPECT_EQ(t.f.bonus_multiplier, start < 5 ? start + 1 : 5) << start;
        if (start < 5) {
            EXPECT_EQ(t.lamp(21 + start), 2) << start;
        }
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(t.f.five_target_flags[i], 2);
        for (int n = 4; n <= 8; ++n) EXPECT_EQ(t.lamp(n), 2);
    }
}

// Flags {1,2,1,2,2} become {2,1,2,2,1}: each flag takes the value of the next one up, and flag 4
// takes the value flag 0 had.
TEST(MurrelFiveTargets, EachNewFlipperPressRotatesTheTargetsTowardTargetZero) {
    Murrel t;
    t.f.five_target_flags[0] = 1;
    t.f.five_target_flags[2] = 1;
    t.g.KeyState.left_flipper = 1;
    t.r.lane_change(t.g);
    t.r.lane_change(t.g);  // held: no second rotation
    const uint8_t want[5] = {2, 1, 2, 2, 1};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t.f.five_target_flags[i], want[i]) << i;
        EXPECT_EQ(t.lamp(4 + int(i)), want[i]) << i;
    }
    // Releasing the left flipper and then pressing the right counts as a new press, so flag 0
    // takes flag 1's value of 1 from {2,1,2,2,1}.
    t.g.KeyState.left_flipper = 0;
    t.r.lane_change(t.g);
    t.g.KeyState.right_flipper = 1;
    t.r.lane_change(t.g);
    EXPECT_EQ(t.f.five_target_flags[0], 1);
}

// Each pass hits the left target, which opens a 100-frame window and sets lamp 39 to 2, then the
// right target inside that window. For level 2 to 5 the pair level is capped at 4 but the sink
// value keeps rising: 2,000, 3,000, 4,000, 5,000. Every pair pays 5,000 (4 × 5,000 in all) and
// sets bit 1 of the extra-ball conditions.
TEST(MurrelTargetPair, BothWithinTheWindowRaiseTheLevelUpToFour) {
    Murrel t;
    for (uint16_t level = 2; level <= 5; ++level) {
        auto left = bench_ball(100, 180), right = bench_ball(240, 180);
        t.hit(left, 0xF2);
        EXPECT_EQ(t.lamp(39), 2);
        EXPECT_EQ(t.r.target_pair_window, 100);
        t.hit(right, 0xF2);
        EXPECT_EQ(right.element_cooldown, 1);
        EXPECT_EQ(t.r.target_pair_bits, 0);
        EXPECT_EQ(t.lamp(39), 3);
        EXPECT_EQ(t.lamp(40), 3);
        EXPECT_EQ(t.f.pair_level, std::min<uint16_t>(level, 4));
        EXPECT_EQ(t.f.sink_hole_value, 1000u * level);
        EXPECT_EQ(t.f.extra_ball_conditions & 2, 2);
    }
    EXPECT_EQ(t.score(), 4u * 5000u);
    EXPECT_EQ(t.lamp(38), 2);
    EXPECT_EQ(t.lamp(9), 2);
    EXPECT_EQ(t.lamp(10), 2);
    EXPECT_EQ(t.lamp(11), 3);
}

TEST(MurrelTargetPair, TheWindowClosesAfter100FramesAndTheSinkValueStopsAt65000) {
    Murrel t;
    auto left = bench_ball(100, 180);
    t.hit(left, 0xF2);
    // One hundred frames of frame rules close the window, so the left target's bit is dropped and
    // lamps 39 and 40 go back to 1.
    for (int n = 0; n < 100; ++n) t.r.frame_rules(t.g);
    EXPECT_EQ(t.r.target_pair_bits, 0);
    EXPECT_EQ(t.lamp(39), 1);
    EXPECT_EQ(t.lamp(40), 1);
    auto right = bench_ball(240, 180);
    t.hit(right, 0xF2);  // a new first target
    EXPECT_EQ(t.r.target_pair_bits, 2);
    EXPECT_EQ(t.score(), 0u);
    // A completed pair raises the sink value but never above 65,000: both 64,000 and 65,000 end at
    // 65,000.
    for (uint16_t start : {64000, 65000}) {
        Murrel u;
        u.f.sink_hole_value = start;
        auto a = bench_ball(100, 180), b = bench_ball(240, 180);
        u.hit(a, 0xF2);
        u.hit(b, 0xF2);
        EXPECT_EQ(u.f.sink_hole_value, 65000) << start;
    }
}

TEST(MurrelKickbacks, InlanesArmAndOutlanesKickOnlyWhenArmed) {
    struct Case {
        int x;
        int armed_lamp, fired_lamp;
        int16_t kick_x;
    };
    // Balls up to x 145 use the left kickback (lamps 18/26, kick at x 4) and balls from x 146 use
    // the right one (lamps 19/27, kick at x 282). An outlane hit with no kickback armed only sets
    // cooldown 15 and leaves override at 0.
    for (Case c : {Case{60, 18, 26, 4}, Case{145, 18, 26, 4}, Case{146, 19, 27, 282}, Case{270, 19, 27, 282}}) {
        Murrel t;
        auto unarmed = bench_ball(c.x, 320, 10, 300);
        t.hit(unarmed, 0xFC);
        EXPECT_EQ(unarmed.element_cooldown, 15);
        EXPECT_EQ(unarmed.override, 0);
        auto arm = bench_ball(c.x, 290);
        t.hit(arm, 0xF3);
        EXPECT_EQ(arm.element_cooldown, 15);
        EXPECT_EQ(t.lamp(c.armed_lamp), 3) << c.x;
        // An armed outlane moves the ball to (kick_x, 357) with vx 0 and vy -300 and requests
        // sound 0Ah. It disarms the kickback (lamp back to 1), flashes the fired lamp for 6 counts
        // and pays nothing.
        auto out = bench_ball(c.x, 320, 10, 300);
        t.hit(out, 0xFC);
        EXPECT_EQ(out.x, c.kick_x);
        EXPECT_EQ(out.y, 357);
        EXPECT_EQ(out.vx, 0);
        EXPECT_EQ(out.vy, -300);
        EXPECT_EQ(t.g.sound_request, 0x0A);
        EXPECT_EQ(t.lamp(c.armed_lamp), 1);
        EXPECT_EQ(t.lamp(c.fired_lamp), 2);
        EXPECT_EQ(t.g.LampFlashSlots[0].lamp, c.fired_lamp);
        EXPECT_EQ(t.g.LampFlashSlots[0].count, 6);
        EXPECT_EQ(t.score(), 0u);
    }
}

TEST(MurrelCountingLanes, ValuesCountLampsAndChases) {
    struct Case {
        uint8_t colour;
        uint16_t f5, window;
        uint32_t paid;
        uint8_t extra_ball;
    };
    // With the window closed, lane F5 pays its value (1,000); with the upper window open it pays
    // 20,000. At a value of 0 it pays nothing and gives the extra ball instead. Lane F6 pays 1,000
    // even with the window open.
    for (Case c : {Case{0xF5, 1000, 0, 1000, 0}, Case{0xF5, 1000, 300, 20000, 0}, Case{0xF5, 0, 0, 0, 1},
                   Case{0xF6, 1000, 300, 1000, 0}}) {
        Murrel t;
        t.f.lane_f5_value = c.f5;
        t.f.upper_switch_window = c.window;
        auto b = bench_ball(120, 40);
        t.hit(b, c.colour);
        EXPECT_EQ(t.score(), c.paid);
        EXPECT_EQ(t.g.extra_ball, c.extra_ball);
        EXPECT_EQ(b.element_cooldown, 15);
        EXPECT_EQ(t.r.hit_count, 1);
        EXPECT_EQ(t.lamp(51), 0x0A);
        // F5 restarts chase 0 and F6 restarts chase 1 at step 0, while the other chase stays
        // parked at step 9.
        const int chase = c.colour == 0xF5 ? 0 : 1;
        EXPECT_EQ(t.r.chase_step[size_t(chase)], 0);
        EXPECT_EQ(t.r.chase_step[size_t(1 - chase)], 9);
        EXPECT_EQ(t.g.pitch_sweep_counter[2], 1);  // the falling sweep
    }
    // Hits past the sixteenth count without a lamp.
    Murrel t;
    // Sixteen hits already fill the count lamps 51-66, so this seventeenth hit raises the count to
    // 17 but lights nothing.
    t.r.hit_count = 16;
    auto b = bench_ball(120, 40);
    t.hit(b, 0xF6);
    EXPECT_EQ(t.r.hit_count, 17);
    for (int n = 51; n <= 66; ++n) EXPECT_EQ(t.lamp(n), display::lamp::kPaletteDark);
}

// The lower switch (F7) pays 1,000 and the middle switch (F8) pays 5,000. A repeat hit within 50
// frames pays nothing and gives cooldown 1, so the total stays at 6,000 until the frame rules have
// run 50 times.
TEST(MurrelSwitches, LowerAndMiddlePayOncePer50FramesUpperOpensTheWindow) {
    Murrel t;
    auto b = bench_ball(40, 120);
    t.hit(b, 0xF7);
    t.hit(b, 0xF7);
    EXPECT_EQ(t.score(), 1000u);
    EXPECT_EQ(b.element_cooldown, 1);
    t.hit(b, 0xF8);
    t.hit(b, 0xF8);
    EXPECT_EQ(t.score(), 6000u);
    for (int n = 0; n < 50; ++n) t.r.frame_rules(t.g);
    t.hit(b, 0xF7);
    t.hit(b, 0xF8);
    EXPECT_EQ(t.score(), 12000u);
    // The upper switch pays 10,000 and opens a 1,000-frame window that swaps lamp 17 to 3 and lamp
    // 16 to 1. When the window closes, the lamps swap back and lane F5's value returns to 1,000
    // from 0.
    auto up = bench_ball(270, 120, 0, -400, 1);
    t.hit(up, 0xF9);  // also on the upper level
    EXPECT_EQ(t.score(), 22000u);
    EXPECT_EQ(t.f.upper_switch_window, 1000);
    EXPECT_EQ(t.lamp(17), 3);
    EXPECT_EQ(t.lamp(16), 1);
    EXPECT_EQ(up.element_cooldown, 15);
    t.f.lane_f5_value = 0;
    for (int n = 0; n < 1000; ++n) t.r.frame_rules(t.g);
    EXPECT_EQ(t.lamp(17), 1);
    EXPECT_EQ(t.lamp(16), 3);
    EXPECT_EQ(t.f.lane_f5_value, 1000);
}

TEST(MurrelDispatch, UpperLevelAndTiltFilters) {
    // On level 1 the lower switch scores nothing, but the ramp end (F1) drops the ball to level 0.
    Murrel t;
    auto up = bench_ball(270, 120, 0, -400, 1);
    t.hit(up, 0xF7);
    EXPECT_EQ(t.score(), 0u);
    t.hit(up, 0xF1);
    EXPECT_EQ(up.level, 0);
    // A tilt stops lane F5 from paying, yet the ramp mouth (F0) still lifts the ball to level 1.
    t.g.tilted = 1;
    auto b = bench_ball(270, 228, 0, -400);
    t.hit(b, 0xF5);
    EXPECT_EQ(t.score(), 0u);
    t.hit(b, 0xF0);
    EXPECT_EQ(b.level, 1);
}

TEST(MurrelDeflectors, FdTurnsBallsNotMovingRightFeThoseNotMovingLeft) {
    struct Case {
        uint8_t colour;
        int vx;
        int want_vx, want_x;
        uint8_t cooldown, lock;
    };
    // FD makes a leftward vx positive and moves the ball 3 to the right; FE makes a rightward vx
    // negative and moves it 3 to the left. With vx 0 the ball is still moved but keeps vx 0. A
    // ball already moving the other way is left at x 100. FD sets cooldown 2, while FE leaves
    // cooldown at 0 and sets dispatch lock 2.
    for (Case c : {Case{0xFD, -50, 50, 103, 2, 0}, Case{0xFD, 0, 0, 103, 2, 0}, Case{0xFD, 40, 40, 100, 2, 0},
                   Case{0xFE, 50, -50, 97, 0, 2}, Case{0xFE, 0, 0, 97, 0, 2}, Case{0xFE, -40, -40, 100, 0, 2}}) {
        Murrel t;
        auto b = bench_ball(100, 30, c.vx, -100);
        t.hit(b, c.colour);
        EXPECT_EQ(b.vx, c.want_vx) << int(c.colour) << " " << c.vx;
        EXPECT_EQ(b.x, c.want_x) << int(c.colour) << " " << c.vx;
        EXPECT_EQ(b.element_cooldown, c.cooldown);
        EXPECT_EQ(t.g.dispatch_lock, c.lock);
    }
}

TEST(MurrelSpinner, SpeedFromTheBallAndFiveHundredATurn) {
    Murrel t;
    // An upward speed of 350 gives a spin count of 350 and cooldown 3. Thirty drawing frames then
    // pay five turns at 500 each and request sound 7.
    auto b = bench_ball(40, 150, 0, -350);
    t.hit(b, 0xFB);
    EXPECT_EQ(t.r.spinner.spin_count, 350);
    EXPECT_EQ(b.element_cooldown, 3);
    for (int n = 0; n < 30; ++n) t.r.drawing_rules(t.g);
    EXPECT_EQ(t.score(), 5u * 500u);
    EXPECT_EQ(t.g.sound_request, 7);
}

TEST(MurrelSinkHole, HoldAwardAtTheFifthFrameEjectAfter44More) {
    Murrel t;
    t.f.sink_hole_value = 3000;
    auto b = bench_ball(70, 114, 30, 80);
    int award = 0, eject = 0;
    // Each frame the ball is held it must have zero speed. The award is paid in frame 5 and the
    // ball is ejected in frame 49, the first frame with override set and speed nonzero.
    for (int n = 1; n <= 60 && !eject; ++n) {
        const uint32_t before = t.score();
        t.frame(b, 0xFA);
        if (n == 1) {
            EXPECT_EQ(t.lamp(37), 2);
            EXPECT_EQ(t.g.sound_request, 0x0A);
        }
        if (t.score() != before) award = n;
        if (b.override && (b.vx || b.vy)) eject = n;
        else EXPECT_EQ(b.vx | b.vy, 0) << n;
    }
    EXPECT_EQ(award, 5);
    EXPECT_EQ(eject, 49);
    EXPECT_EQ(t.score(), 3000u);
    EXPECT_EQ(t.r.hit_count, 1);
    EXPECT_EQ(t.f.lane_hole_bits, 4);
    // The eject puts the ball at (227, 135) moving (-55, 190), sets lamp 37 back to 1 and clears
    // the kickout timer. The hole also counts one hit and sets lane_hole_bits to 4.
    EXPECT_EQ(b.x, 227);
    EXPECT_EQ(b.y, 135);
    EXPECT_EQ(b.vx, -55);
    EXPECT_EQ(b.vy, 190);
    EXPECT_EQ(b.element_cooldown, 15);
    EXPECT_EQ(t.lamp(37), 1);
    EXPECT_EQ(t.r.kickout_timer.value, 0);
}

TEST(MurrelRulesTail, LanePairsSetsAndTheExtraBall) {
    Murrel t;
    auto first = bench_ball(120, 40), second = bench_ball(180, 40);
    // Both lanes and the sink hole: the second lane pays 5,000.
    t.f.lane_hole_bits = 4;
    t.hit(first, 0xF5);
    t.hit(second, 0xF6);
    EXPECT_EQ(t.f.lane_f6_value, 5000);
    EXPECT_EQ(t.lamp(14), 2);
    EXPECT_EQ(t.lamp(13), 3);
    EXPECT_EQ(t.f.lane_pair_count, 1);
    EXPECT_EQ(t.lamp(28), 1);
    // Nine more pairs: 10,000 and the first condition.
    for (int k = 0; k < 9; ++k) {
        t.hit(first, 0xF5);
        t.hit(second, 0xF6);
    }
    // The tenth pair wraps the pair count to 0, sets F6's value to 10,000, sets lamps 28-36 to 2
    // and sets bit 0 of the extra-ball conditions.
    EXPECT_EQ(t.f.lane_f6_value, 10000);
    EXPECT_EQ(t.f.lane_pair_count, 0);
    EXPECT_EQ(t.lamp(12), 3);
    EXPECT_EQ(t.lamp(13), 2);
    for (int n = 28; n <= 36; ++n) EXPECT_EQ(t.lamp(n), 2);
    EXPECT_EQ(t.f.extra_ball_conditions, 1);
    // Ten more: 100,000.
    const uint32_t before = t.score();
    for (int k = 0; k < 10; ++k) {
        t.hit(first, 0xF5);
        t.hit(second, 0xF6);
    }
    // Each of these ten pairs pays 1,000 for F5 and 10,000 for F6, and the run of ten adds one
    // payment of 100,000.
    EXPECT_EQ(t.score() - before, 10u * (1000 + 10000) + 100000u);
}

TEST(MurrelRulesTail, AJumpFrom1000To10000StopsLamp14Blinking) {
    Murrel t;
    t.f.lane_pair_count = 9;
    t.f.lane_pair_bits = 3;
    // Calling the tail directly with nine pairs counted and both lane bits set completes a tenth
    // pair while F6 is still at 1,000.
    murrel_rules_tail(t.g);
    EXPECT_EQ(t.f.lane_f6_value, 10000);
    EXPECT_EQ(t.lamp(12), 3);
    EXPECT_EQ(t.lamp(13), 2);
    EXPECT_EQ(t.lamp(14), 2);
}

TEST(MurrelRulesTail, TheExtraBallIsLitAtTheFirstLaneAndItsBlinkIsNotRestarted) {
    Murrel t;
    t.f.extra_ball_conditions = 3;
    t.f.upper_switch_window = 500;
    // Conditions 3 holds both bits, the pair-count bit and the target-pair bit. It lights lamp 15,
    // drops lamps 16 and 17 to 1, sets F5's value to 0 and closes the upper window, which gives
    // the extra ball through the F5 case with value 0 above.
    murrel_rules_tail(t.g);
    EXPECT_EQ(t.lamp(15), 3);
    EXPECT_EQ(t.lamp(16), 1);
    EXPECT_EQ(t.lamp(17), 1);
    EXPECT_EQ(t.f.lane_f5_value, 0);
    EXPECT_EQ(t.f.upper_switch_window, 0);
    // The lamp in its dark half of the blink is left there.
    t.g.PlayerState.lamp_list()[15] = display::lamp::kBlinkUnlit;
    murrel_rules_tail(t.g);
    EXPECT_EQ(t.lamp(15), display::lamp::kBlinkUnlit);
    // Collected: no points, and nothing is lit again while it waits.
    auto b = bench_ball(120, 40);
    t.hit(b, 0xF5);
    EXPECT_EQ(t.g.extra_ball, 1);
    EXPECT_EQ(t.score(), 0u);
}

TEST(MurrelBumperHook, PopBumpersSlingshotsAndTheTilt) {
    struct Case {
        uint8_t colour;
        int x, y;
        int lamp, frames;
        uint32_t paid;
    };
    // The ball's place, not only its colour, picks the result. Upper bumpers (lamps 1 and 3) pay
    // 1,000 and flash for 3 counts; the slingshots at y 290 (lamps 20 and 21) pay 100 and flash
    // for 5. Each sets bumper cooldown 3, takes its kick from TuningParams[2] and requests sound
    // 0.
    for (Case c : {Case{0xD0, 100, 100, 1, 3, 1000}, Case{0xD2, 150, 80, 3, 3, 1000}, Case{0xD0, 90, 290, 20, 5, 100},
                   Case{0xD1, 145, 290, 21, 5, 100}}) {
        Murrel t;
        t.g.BallSlot.x[0] = int16_t(c.x);
        t.g.BallSlot.y[0] = int16_t(c.y);
        murrel_bumper_contact(t.g, 0, c.colour);
        EXPECT_EQ(t.score(), c.paid);
        EXPECT_EQ(t.g.score_changed, 1);
        EXPECT_EQ(t.lamp(c.lamp), 2);
        EXPECT_EQ(t.g.LampFlashSlots[0].lamp, c.lamp);
        EXPECT_EQ(t.g.LampFlashSlots[0].count, c.frames);
        EXPECT_EQ(t.g.bumper_cooldown, 3);
        EXPECT_EQ(t.g.bumper_kick, t.g.TuningParams[2]);
        EXPECT_EQ(t.g.sound_request, 0);
    }
    Murrel t;
    // While tilted, the hook pays nothing and leaves the bumper cooldown at 0.
    t.g.tilted = 1;
    murrel_bumper_contact(t.g, 0, 0xD0);
    EXPECT_EQ(t.score(), 0u);
    EXPECT_EQ(t.g.bumper_cooldown, 0);
}

TEST(MurrelChases, UpOnceFromALaneDownFromTheLaunch) {
    Murrel t;
    const std::array<uint8_t, 3> lit = {0x3F, 0x3F, 0x3F}, dim = {7, 4, 2};
    // The reset sets every chase colour A0h-AFh to the dim (7,4,2).
    reset_chase_colours(t.g);
    for (int c = 0xA0; c <= 0xAF; ++c) EXPECT_EQ(t.palette(uint8_t(c)), dim);
    t.r.chase_step[0] = 0;
    // Chase 0 runs up the even colours: call s lights A0h+2s and dims the one before it. The ninth
    // call dims AEh and parks the step at 9, where further calls change nothing.
    for (int s = 0; s < 8; ++s) {
        palette_chase(t.g, 0);
        EXPECT_EQ(t.palette(uint8_t(0xA0 + 2 * s)), lit) << s;
        if (s) {
            EXPECT_EQ(t.palette(uint8_t(0xA0 + 2 * (s - 1))), dim) << s;
        }
    }
    palette_chase(t.g, 0);
    EXPECT_EQ(t.palette(0xAE), dim);
    EXPECT_EQ(t.r.chase_step[0], 9);
    palette_chase(t.g, 0);
    EXPECT_EQ(t.r.chase_step[0], 9);
    // The launch: both run down from the top.
    t.r.launch_rules(t.g);
    EXPECT_EQ(t.g.sound_now, 0x0B);
    EXPECT_EQ(t.g.sample_rate, 13000);
    palette_chase(t.g, 1);
    EXPECT_EQ(t.palette(0xAF), lit);
    for (int s = 11; s <= 17; ++s) palette_chase(t.g, 1);
    EXPECT_EQ(t.palette(0xA1), lit);
    EXPECT_EQ(t.palette(0xA3), dim);
    palette_chase(t.g, 1);
    EXPECT_EQ(t.palette(0xA1), dim);
    EXPECT_EQ(t.r.chase_step[1], 9);
    // Every other frame from the frame rules.
    t.r.chase_step[0] = 0;
    // The frame rules advance the chase only every other frame, so four frames move it from step 0
    // to step 2.
    for (int n = 0; n < 4; ++n) t.r.frame_rules(t.g);
    EXPECT_EQ(t.r.chase_step[0], 2);
}

TEST(MurrelCountLamps, PulseDarkThenLitAndFadingEvery95Frames) {
    Murrel t;
    struct Case {
        uint8_t state;
        std::array<uint8_t, 3> colour;
        uint8_t next;
    };
    // The call returns the lamp's next state and writes palette entry B0h + (lamp - 51). States
    // 0Ah-49 are dark, 50 is bright (24,24,49) and fading by 60 (19,19,39), and 99 wraps back to
    // 5. That makes a cycle of 5 to 99, which is 95 frames.
    for (Case c : {Case{0xFD, {3, 3, 3}, 1}, Case{0xFE, {1, 1, 0}, 2}, Case{0x0A, {0, 0, 0}, 0x0B},
                   Case{49, {0, 0, 0}, 50}, Case{50, {24, 24, 49}, 51}, Case{60, {19, 19, 39}, 61},
                   Case{99, {0, 0, 0}, 5}}) {
        EXPECT_EQ(display::pulse_lamp_colour(t.g, 51, c.state), c.next) << int(c.state);
        EXPECT_EQ(t.palette(0xB0), c.colour) << int(c.state);
    }
    // Lamp 66 maps to the last entry, BFh.
    EXPECT_EQ(display::pulse_lamp_colour(t.g, 66, 50), 51);
    EXPECT_EQ(t.palette(0xBF), (std::array<uint8_t, 3>{24, 24, 49}));
}

}  // namespace
