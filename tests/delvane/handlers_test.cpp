// The element handlers that act in one contact: lanes, implants, targets, P-U-N-K and
// KERNEL PANIC, ice lanes, the crypto rollover, the ice breaker, the bumper hook.
#include <gtest/gtest.h>

#include "engine/dispatch.h"
#include "engine/sound.h"
#include "support.h"

namespace {

using namespace tables::delvane;
using dtest::Ball;
using dtest::ball_at;
using dtest::Delvane;

// Left lane colours 0xBC..0xBF light lamps 6..9 and right colours 0xC1..0xC4 light 11..14, so 0xBF
// gives lamp 9 and 0xC4 gives 14. Each contact pays 50 and sets cooldown 2. The lamp is still lit
// after 59 frames and goes out on exactly the 60th.
TEST(DelvaneLanes, LightTheirLampFor60FramesUnlessTheirSideRunsASuperImplant) {
    struct Case {
        uint8_t colour;
        int lamp;
        bool right;
    };
    for (const Case c : {Case{0xBC, 6, false}, Case{0xBF, 9, false}, Case{0xC1, 11, true}, Case{0xC4, 14, true}}) {
        SCOPED_TRACE(int(c.colour));
        Delvane p;
        Ball b = ball_at(40, 250);
        p.hit(b, c.colour);
        EXPECT_EQ(b.element_cooldown, 2);
        EXPECT_EQ(p.lamp(c.lamp), kLit);
        EXPECT_EQ(p.score(), 50u);
        EXPECT_EQ(p.g.sound_request, 0x0C);
        p.frames(59);
        EXPECT_EQ(p.lamp(c.lamp), kLit);
        p.frames(1);
        EXPECT_EQ(p.lamp(c.lamp), kUnlit);

        // While that side's SUPER IMPLANT runs: the cooldown only.
        p.r.super_implant_timers[c.right ? 1 : 0] = 100;
        // The timer index is 1 for the right-side colours and 0 for the left. With it running, the
        // contact keeps cooldown 2 but neither lights the lamp nor adds to the 50 already scored.
        Ball again = ball_at(40, 250);
        p.hit(again, c.colour);
        EXPECT_EQ(again.element_cooldown, 2);
        EXPECT_EQ(p.lamp(c.lamp), kUnlit);
        EXPECT_EQ(p.score(), 50u);
    }
}

// One scenario in order: the left implant unlit, the right implant after its lighting target, then
// the shared 150-frame reset and the 350-frame SUPER IMPLANT timer running out. Every later step
// depends on the state left by the earlier ones.
TEST(DelvaneImplants, CyberneticThenSuperImplantAndTheExtraBall) {
    Delvane p;
    // The left target ignores a ball right of x 145 (the open shooter gate has its colour).
    Ball gate = ball_at(240, 30);
    // Even though the ball is ignored, it still gets the implant's cooldown of 25.
    p.hit(gate, 0xC0);
    EXPECT_EQ(gate.element_cooldown, 25);
    EXPECT_EQ(p.f.implant_hit_flags[0], 0);
    EXPECT_EQ(p.score(), 0u);

    // Unlit: CYBERNETIC IMPLANT.
    Ball b = ball_at(60, 200);
    p.hit(b, 0xC0);
    EXPECT_EQ(b.element_cooldown, 25);
    EXPECT_EQ(p.score(), 15000u);
    EXPECT_EQ(p.r.shown.text, "CYBERNETIC IMPLANT");
    EXPECT_EQ(p.lamp(72), kLit);
    EXPECT_EQ(p.g.bonus_counts[kBonusImplants], 1);
    EXPECT_EQ(p.g.sound_request, 0x0F);
    // Hit again: nothing.
    Ball again = ball_at(60, 200);
    // The left implant is already hit, so a second hit pays nothing and does not start the reset
    // timer, which waits until both sides are hit.
    p.hit(again, 0xC0);
    EXPECT_EQ(p.score(), 15000u);
    EXPECT_EQ(p.f.implant_reset_timer, 0);

    // The right one lit by its implant-lighting target: SUPER IMPLANT.
    Ball light = ball_at(200, 150);
    // A lighting-target hit at x 200 sets `implant_target_lit[1]`, and that flag is what turns the
    // next right implant hit into SUPER IMPLANT instead of CYBERNETIC IMPLANT.
    p.hit(light, 0xC8);
    EXPECT_EQ(p.f.implant_target_lit[1], 1);
    EXPECT_EQ(p.lamp(15), kLit);
    EXPECT_EQ(p.lamp(19), kBlinking);
    const uint32_t before = p.score();
    Ball right = ball_at(250, 200);
    p.hit(right, 0xC5);
    // The lit implant pays 115000, against 15000 for an unlit one. It also makes the right lanes'
    // lamps 11..14 blink for the length of its timer, so lane contacts on that side only cool
    // down, as in the lanes test.
    EXPECT_EQ(p.score() - before, 115000u);
    EXPECT_EQ(p.r.shown.text, "SUPER IMPLANT");
    EXPECT_EQ(p.r.shown.offset, 2560);
    for (int n = 11; n <= 14; ++n) EXPECT_EQ(p.lamp(n), kBlinking);
    EXPECT_EQ(p.r.super_implant_timers[1], 350);
    EXPECT_EQ(p.f.implant_lane_lit[1], 1);
    EXPECT_EQ(p.lamp(63), kLit);
    EXPECT_EQ(p.f.implant_reset_timer, 150);  // both were hit

    // The implant targets reset 150 frames after both were hit.
    p.frames(149);
    EXPECT_EQ(p.f.implant_hit_flags[0], 1);
    p.frames(1);
    EXPECT_EQ(p.f.implant_hit_flags[0], 0);
    EXPECT_EQ(p.f.implant_hit_flags[1], 0);
    EXPECT_EQ(p.lamp(72), kUnlit);
    EXPECT_EQ(p.lamp(73), kUnlit);
    // The right SUPER IMPLANT ends at 0 and puts its lane lamps out.
    p.frames(199);
    EXPECT_EQ(p.r.super_implant_timers[1], 1u);
    for (int n = 11; n <= 14; ++n) EXPECT_EQ(p.lamp(n), kBlinking);
    p.frames(1);
    for (int n = 11; n <= 14; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
}

TEST(DelvaneImplants, BothSuperImplantsAtOnceGiveTheExtraBallOnceAndEndAsANormalEnd) {
    // The same double SUPER IMPLANT is run once without and once with an extra ball already
    // pending.
    for (bool pending : {false, true}) {
        SCOPED_TRACE(pending);
        Delvane p;
        p.g.extra_ball = pending ? 1 : 0;
        p.f.implant_target_lit[0] = 1;
        p.f.implant_target_lit[1] = 1;
        Ball l = ball_at(60, 200), r = ball_at(250, 200);
        p.hit(l, 0xC0);
        p.hit(r, 0xC5);
        const uint32_t shown = p.r.shown.count;
        // A single frame is enough: with both timers running, both end at once, clearing all eight
        // lane lamps as a normal end does.
        p.frames(1);
        EXPECT_EQ(p.g.extra_ball, 1);
        EXPECT_EQ(p.r.super_implant_timers[0], 0);
        EXPECT_EQ(p.r.super_implant_timers[1], 0);
        for (int n : {6, 7, 8, 9, 11, 12, 13, 14}) EXPECT_EQ(p.lamp(n), kUnlit) << n;
        // `extra_ball` ends at 1 in both cases. With one already pending, no text is shown (the
        // shown count is unchanged) and lamp 65 is not lit.
        if (pending) {
            EXPECT_EQ(p.r.shown.count, shown);
            EXPECT_EQ(p.lamp(65), kUnlit);
        } else {
            EXPECT_EQ(p.r.shown.text, "EXTRA BALL");
            EXPECT_EQ(p.lamp(65), kLit);
        }
    }
}

// The first target hit pays 500 with cooldown 5. Making both sides pays no 500 and starts a
// 120-frame reset instead. A later hit on the left target toggles its implant target off.
TEST(DelvaneTargets, ImplantLightingTogglesItsSideAndResetsAfter120Frames) {
    Delvane p;
    Ball l = ball_at(100, 150);
    p.hit(l, 0xC8);
    EXPECT_EQ(l.element_cooldown, 5);
    EXPECT_EQ(p.score(), 500u);
    EXPECT_EQ(p.lamp(38), kLit);
    EXPECT_EQ(p.lamp(40), kLit);
    EXPECT_EQ(p.f.implant_target_lit[0], 1);
    EXPECT_EQ(p.lamp(10), kLit);
    EXPECT_EQ(p.g.sound_request, 1);
    Ball made = ball_at(100, 150);
    p.hit(made, 0xC8);
    // A target that is already made gives only a cooldown of 1.
    EXPECT_EQ(made.element_cooldown, 1);
    Ball r = ball_at(151, 150);  // x 151 is the right target
    p.hit(r, 0xC8);
    EXPECT_EQ(p.score(), 500u);  // both made: no 500, the reset time begins
    EXPECT_EQ(p.f.implant_lighting_reset_timer, 120);
    EXPECT_EQ(p.lamp(40), kBlinking);
    EXPECT_EQ(p.lamp(41), kBlinking);
    // Completing the pair also requests one rising pitch sweep.
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kRisingSweep], 1);
    p.frames(120);
    for (int n = 38; n <= 41; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
    EXPECT_EQ(p.f.implant_lighting_flags[0], 0);
    // The left target again, while its implant target is still lit: unlit.
    Ball l2 = ball_at(100, 150);
    p.hit(l2, 0xC8);
    EXPECT_EQ(p.f.implant_target_lit[0], 0);
    EXPECT_EQ(p.lamp(10), kUnlit);
    EXPECT_EQ(p.lamp(19), kUnlit);
}

// Centre targets split at x 184/185. Making both starts a 120-frame timer; when it ends, the lower
// gate switches and the map cells along the gate change.
TEST(DelvaneTargets, CentreTargetsLightTheImplantLanesAndSwitchTheLowerGate) {
    Delvane p;
    Ball l = ball_at(184, 110);
    p.hit(l, 0xC7);
    EXPECT_EQ(p.lamp(20), kLit);
    EXPECT_EQ(p.lamp(22), kLit);
    EXPECT_EQ(p.lamp(62), kLit);
    EXPECT_EQ(p.f.implant_lane_lit[0], 1);
    EXPECT_EQ(p.score(), 500u);
    EXPECT_EQ(p.g.sound_request, 7);
    Ball r = ball_at(185, 110);
    p.hit(r, 0xC7);
    EXPECT_EQ(p.f.centre_reset_timer, 120);
    EXPECT_EQ(p.lamp(22), kBlinking);
    EXPECT_EQ(p.lamp(23), kBlinking);
    EXPECT_EQ(p.score(), 500u);
    p.frames(119);
    // The gate switches only when the timer reaches 0, on the 120th frame and not the 119th.
    EXPECT_EQ(p.f.lower_gate_position, 0);
    p.frames(1);
    EXPECT_EQ(p.f.lower_gate_position, 1);
    for (int n = 20; n <= 23; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
    EXPECT_EQ(p.lamp(56), kLit);
    // The diagonal cells become 0xFA and the column cells 0x01; the end points match the last
    // entries of `LowerGateDiagonal` and `LowerGateColumn` checked in the state test.
    EXPECT_EQ(p.map_at(269, 337), 0xFA);
    EXPECT_EQ(p.map_at(284, 352), 0xFA);
    EXPECT_EQ(p.map_at(286, 322), 0x01);
    EXPECT_EQ(p.map_at(286, 351), 0x01);
    // The timer stays at 0 afterwards: nothing is done again.
    p.f.lower_gate_position = 0;
    p.frames(5);
    EXPECT_EQ(p.f.lower_gate_position, 0);
}

// An unlit lane pays a flat 5000 whatever the step. A lit lane pays 5000 times 2^(step-1): step 1
// pays 5000 (X1), step 3 pays 20000 (X4) and step 5 pays 80000 (X16).
TEST(DelvaneTargets, ImplantLanesPayTheFactorWhenLit) {
    struct Case {
        uint16_t step;
        bool lit;
        uint32_t paid;
        const char* text;
    };
    const Case cases[] = {
        {1, false, 5000, "5000 POINTS"},  {5, false, 5000, "5000 POINTS"},
        {1, true, 5000, "5000 X1 POINTS"}, {3, true, 20000, "5000 X4 POINTS"},
        {5, true, 80000, "5000 X16 POINTS"},
    };
    for (const Case& c : cases) {
        for (int side = 0; side < 2; ++side) {
            Delvane p;
            p.f.multiplier_step = c.step;
            p.f.implant_lane_lit[size_t(side)] = c.lit ? 1 : 0;
            set_lamp(p.g, 62 + side, c.lit ? kLit : kUnlit);
            // x 144 reaches the left lane and x 145 the right; the same 0xCC colour serves both.
            Ball b = ball_at(side ? 145 : 144, 330);
            p.hit(b, 0xCC);
            EXPECT_EQ(p.score(), c.paid);
            EXPECT_EQ(p.r.shown.text, c.text);
            EXPECT_EQ(p.f.implant_lane_lit[size_t(side)], 0);
            EXPECT_EQ(p.lamp(62 + side), kUnlit);
            EXPECT_EQ(p.g.sound_now, 0x0F);
            EXPECT_EQ(p.g.sample_rate, 9000);
            // Every case, lit or not, ends with the lane's flag and lamp cleared and the same
            // sound, sample rate and cooldown of 15.
            EXPECT_EQ(b.element_cooldown, 15);
        }
    }
}

// 0xCA is P left of x 145 and K from 145 on; 0xC9 is U on the left and N on the right. x 100 and x
// 200 therefore spell P, U, N, K in that order.
void spell_punk(Delvane& p) {
    const struct {
        uint8_t colour;
        int x;
    } letters[] = {{0xCA, 100}, {0xC9, 100}, {0xC9, 200}, {0xCA, 200}};
    for (const auto& l : letters) {
        Ball b = ball_at(l.x, 240);
        p.hit(b, l.colour);
    }
}

TEST(DelvanePunk, LettersAdvanceTheMultiplierToSixteenThenKernelPanic) {
    Delvane p;
    // P, U, N: their three lamps each and 500.
    const struct {
        uint8_t colour;
        int x;
        size_t letter;
    } letters[] = {{0xCA, 144, 0}, {0xC9, 100, 1}, {0xC9, 145, 2}};
    for (const auto& l : letters) {
        Ball b = ball_at(l.x, 240);
        p.hit(b, l.colour);
        EXPECT_EQ(b.element_cooldown, 5);
        EXPECT_EQ(p.f.punk_flags[l.letter], 1);
        // Letter i lights three lamps, 43+i, 47+i and 51+i, so N (i = 2) lights 45, 49 and 53.
        for (int first : {43, 47, 51}) EXPECT_EQ(p.lamp(first + int(l.letter)), kLit);
    }
    EXPECT_EQ(p.score(), 1500u);
    Ball made = ball_at(144, 240);
    p.hit(made, 0xCA);
    EXPECT_EQ(made.element_cooldown, 1);
    // K completes the word: 2X.
    Ball k = ball_at(145, 240);
    p.hit(k, 0xCA);
    // K adds 61500 - 1500 = 60000 on top of the three 500s.
    EXPECT_EQ(p.score(), 61500u);
    EXPECT_EQ(p.f.multiplier_step, 2);
    EXPECT_EQ(p.lamp(5), kLit);
    EXPECT_EQ(p.r.shown.text, "2X");
    EXPECT_EQ(p.r.shown.offset, 640);
    EXPECT_EQ(p.r.shown.appended, "MULTIPLIER ADVANCE");
    EXPECT_EQ(p.r.shown.append_offset, 5492);
    EXPECT_EQ(p.f.punk_reset_timer, 120);
    for (int n = 51; n <= 54; ++n) EXPECT_EQ(p.lamp(n), kBlinking);
    p.frames(120);
    for (int n = 43; n <= 54; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.f.punk_flags[i], 0);

    const char* texts[] = {"4X", "8X", "16X"};
    for (int step = 3; step <= 5; ++step) {
        spell_punk(p);
        EXPECT_EQ(p.f.multiplier_step, step);
        // The multiplier lamp is 7 - step: step 3 lights lamp 4 and step 5 lights lamp 2,
        // continuing from lamp 5 at step 2.
        EXPECT_EQ(p.lamp(7 - step), kLit);
        EXPECT_EQ(p.r.shown.text, texts[step - 3]);
        p.frames(120);
    }
    // At 16X: KERNEL PANIC, panic step 2..5, the panic palette for 280 frames.
    const uint32_t before = p.score();
    spell_punk(p);
    // Once the multiplier is at 16X, a full spelling adds only 1500 and the step stays at 5.
    EXPECT_EQ(p.score() - before, 1500u);
    EXPECT_EQ(p.f.multiplier_step, 5);
    EXPECT_EQ(p.f.panic_step, 2);
    EXPECT_EQ(p.lamp(5), kBlinking);
    EXPECT_EQ(p.lamp(1), kBlinking);
    EXPECT_EQ(p.r.shown.text, "2X");
    EXPECT_EQ(p.r.shown.appended, "KERNEL PANIC!");
    EXPECT_EQ(p.r.shown.append_offset, 5528);
    EXPECT_EQ(p.f.panic_timer, 280);
    p.frames(120);
    // Five more spellings would take `panic_step` from 2 to 7, yet it stops at 5. Its blinking
    // lamp follows 7 - panic_step, so step 5 blinks lamp 2.
    for (int i = 0; i < 5; ++i) {
        spell_punk(p);
        p.frames(120);
    }
    EXPECT_EQ(p.f.panic_step, 5);
    EXPECT_EQ(p.lamp(2), kBlinking);
    // KERNEL PANIC during KERNEL PANIC restarts the 280 frames.
    spell_punk(p);
    EXPECT_EQ(p.f.panic_timer, 280);
    // The restarted 280 frames run their full length: lamp 1 still blinks after 279 and goes out
    // on the 280th, leaving lamps 2..5 lit.
    p.frames(279);
    EXPECT_EQ(p.lamp(1), kBlinking);
    p.frames(1);
    EXPECT_EQ(p.lamp(1), kUnlit);
    for (int n = 2; n <= 5; ++n) EXPECT_EQ(p.lamp(n), kLit);
}

TEST(DelvaneIceLanes, CompletionRaisesTheIceBreakerCount) {
    Delvane p;
    struct Step {
        int x;
        uint8_t cooldown;
        uint32_t score;
    };
    // Lane 2 first (cooldown 2 while lane 0 is not made), then lane 0 (10), then lane 1.
    const Step steps[] = {{202, 2, 1000}, {173, 10, 2000}, {174, 10, 23000}};
    // x 202, 173 and 174 at y 40 reach lanes 2, 0 and 1. Each lane pays 1000, and the last lane to
    // be made adds 21000 in total (23000 - 2000).
    for (const Step& s : steps) {
        Ball b = ball_at(s.x, 40);
        p.hit(b, 0xC6);
        EXPECT_EQ(b.element_cooldown, s.cooldown);
        EXPECT_EQ(p.score(), s.score);
    }
    EXPECT_EQ(p.f.ice_breaker_count, 2);
    // A completed set leaves every flag at 2, which is also the value the state test expects at
    // start.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(p.f.ice_lane_flags[i], 2);
    for (int n = 16; n <= 18; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
    EXPECT_EQ(p.lamp(55), kBlinking);
    // A made lane: its lamp lit again, cooldown 2, nothing more.
    Ball b = ball_at(100, 40);
    p.hit(b, 0xC6);
    Ball again = ball_at(100, 40);
    p.hit(again, 0xC6);
    EXPECT_EQ(again.element_cooldown, 2);
    EXPECT_EQ(p.score(), 24000u);
}

TEST(DelvaneIceLanes, FlipperPressesRotateTheLanesTowardsTheFirst) {
    Delvane p;
    p.f.ice_lane_flags[0] = 1;
    p.g.KeyState.left_flipper = 1;
    // Each press moves the single flag of 1: a left press moves it from lane 0 to lane 2, and a
    // right press then moves it from lane 2 to lane 1. The lit lamp follows it as 16 + lane.
    p.r.lane_change(p.g);
    EXPECT_EQ(p.f.ice_lane_flags[0], 2);
    EXPECT_EQ(p.f.ice_lane_flags[2], 1);
    EXPECT_EQ(p.lamp(18), kLit);
    EXPECT_EQ(p.lamp(16), kUnlit);
    // Only a new press moves the lanes, so the flipper must be released (the `lane_change` call
    // with it at 0) before the right press counts.
    p.r.lane_change(p.g);  // held: no further move
    EXPECT_EQ(p.f.ice_lane_flags[2], 1);
    p.g.KeyState.left_flipper = 0;
    p.r.lane_change(p.g);
    p.g.KeyState.right_flipper = 1;
    p.r.lane_change(p.g);
    EXPECT_EQ(p.f.ice_lane_flags[1], 1);
    EXPECT_EQ(p.lamp(17), kLit);
}

// The rollover at (60,150) uses the same 0xC6 colour as the ice lanes at y 40. Each hit flips
// `reverse_eject` and swaps lamps 34, 35 and 37 against lamp 36.
TEST(DelvaneCrypto, RolloverTogglesTheEjectsWith20FramesOfRest) {
    Delvane p;
    Ball b = ball_at(60, 150);
    p.hit(b, 0xC6);
    EXPECT_EQ(b.element_cooldown, 2);
    EXPECT_EQ(p.f.reverse_eject, 1);
    EXPECT_EQ(p.score(), 5000u);
    EXPECT_EQ(p.g.sound_request, 8);
    for (int n : {34, 35, 37}) EXPECT_EQ(p.lamp(n), kLit);
    EXPECT_EQ(p.lamp(36), kUnlit);
    // A hit 19 frames after the last toggle is ignored; after the 20th frame the same ball toggles
    // it back.
    p.frames(19);
    Ball soon = ball_at(60, 150);
    p.hit(soon, 0xC6);
    EXPECT_EQ(p.f.reverse_eject, 1);
    p.frames(1);
    p.hit(soon, 0xC6);
    EXPECT_EQ(p.f.reverse_eject, 0);
    for (int n : {34, 35, 37}) EXPECT_EQ(p.lamp(n), kUnlit);
    EXPECT_EQ(p.lamp(36), kLit);
}

TEST(DelvaneIceBreaker, KicksBackBuildsTheBlocksAndClearsThemAtTheCount) {
    Delvane p;
    // Count 1: built and cleared by the same hit.
    Ball b = ball_at(120, 70, 1, -100, -300);
    // `dispatch` goes through the filter. The ball is on level 1, and its velocity (-100,-300) is
    // replaced by the fixed kick (350,-350) under override.
    p.dispatch(b, 0xCD);
    EXPECT_EQ(b.vx, 350);
    EXPECT_EQ(b.vy, -350);
    EXPECT_EQ(b.override, 1);
    EXPECT_EQ(b.element_cooldown, 10);
    EXPECT_EQ(p.score(), 50000u);
    EXPECT_EQ(p.r.shown.text, "ICE BREAKER");
    EXPECT_EQ(p.g.dmd_frame, 110);
    EXPECT_EQ(p.g.sound_now, 0x02);
    EXPECT_EQ(p.g.sample_rate, 6000);
    EXPECT_EQ(p.lamp(70), kUnlit);
    // With a count of 1, the blocks are built and cleared by the same hit, so the cells read 0x02
    // and lamp 70 is already out.
    EXPECT_EQ(p.map_at(125, 57), 0x02);
    EXPECT_EQ(p.map_at(133, 64), 0x02);
    EXPECT_EQ(p.g.bonus_counts[kBonusIceBreakers], 1);
    // Count 3: two hits stand, the third clears.
    p.f.ice_breaker_count = 3;
    // With a count of 3, hits 1 and 2 leave the blocks standing (0xB4, lamp 70 lit, the hits
    // counter at 1 then 2); hit 3 clears them and resets the counter to 0.
    for (int hit = 1; hit <= 3; ++hit) {
        Ball again = ball_at(120, 70, 1);
        p.dispatch(again, 0xCD);
        const bool standing = hit < 3;
        EXPECT_EQ(p.lamp(70), standing ? kLit : kUnlit);
        EXPECT_EQ(p.map_at(126, 58), standing ? 0xB4 : 0x02);
        EXPECT_EQ(p.map_at(132, 63), standing ? 0xB4 : 0x02);
        EXPECT_EQ(p.f.ice_breaker_hits, standing ? hit : 0);
    }
    // It scores while tilted too (the upper level is dispatched tilted or not).
    p.g.tilted = 1;
    const uint32_t before = p.score();
    Ball tilted = ball_at(120, 70, 1);
    p.dispatch(tilted, 0xCD);
    EXPECT_EQ(p.score() - before, 50000u);
}

TEST(DelvaneFilter, UpperLevelAndTiltLetOnlyTheirColoursThrough) {
    Delvane p;
    // Level 1 and tilt both stop 0xC0 before its handler, so neither contact scores.
    Ball upper = ball_at(60, 200, 1);
    p.dispatch(upper, 0xC0);  // an implant target under the upper level: not handed on
    EXPECT_EQ(p.score(), 0u);
    p.g.tilted = 1;
    Ball tilted = ball_at(60, 200);
    p.dispatch(tilted, 0xC0);
    EXPECT_EQ(p.score(), 0u);
    // The ramp exit cools a playfield ball too.
    Ball low = ball_at(60, 200);
    p.dispatch(low, 0xCF);
    EXPECT_EQ(low.element_cooldown, 1);
    EXPECT_EQ(low.level, 0);
    // A ball on level 1 moving at (100,100) is brought down to level 0 and stopped, because it is
    // at y 250.
    Ball ramp = ball_at(60, 250, 1, 100, 100);
    p.dispatch(ramp, 0xCF);
    EXPECT_EQ(ramp.level, 0);
    EXPECT_EQ(ramp.vx, 0);  // stopped at y >= 200
    // AAh-BBh: cooldown 1.
    Ball overlay = ball_at(60, 200);
    // `hit` skips the filter, so this tests the 0xB0 handler itself.
    p.hit(overlay, 0xB0);
    EXPECT_EQ(overlay.element_cooldown, 1);
}

// Pop bumpers at y 150 light lamps 24..26 in flash slots 0..2 with count 4 and no score. The
// slingshots at y 320 and 370 light 66 or 67 in slot 0 with count 5 and pay 5000.
TEST(DelvaneBumpers, PopBumpersLightTheirLampAndSlingshotsPay5000) {
    struct Case {
        uint8_t colour;
        int x, y;
        int lamp;
        size_t slot;
        uint8_t count;
        uint32_t score;
    };
    const Case cases[] = {
        {0xD0, 100, 150, 24, 0, 4, 0}, {0xD1, 150, 150, 25, 1, 4, 0}, {0xD2, 200, 150, 26, 2, 4, 0},
        {0xD0, 144, 320, 66, 0, 5, 5000}, {0xD2, 145, 370, 67, 0, 5, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lamp);
        Delvane p;
        p.g.BallSlot.x[0] = int16_t(c.x);
        p.g.BallSlot.y[0] = int16_t(c.y);
        // `bumper_contact` is called directly with slot 0; it reads the position set in
        // `BallSlot`, not a bench ball.
        p.r.bumper_contact(p.g, 0, c.colour);
        EXPECT_EQ(p.g.bumper_cooldown, 4);
        // The kick strength is taken from `TuningParams[2]`.
        EXPECT_EQ(p.g.bumper_kick, p.g.TuningParams[2]);
        EXPECT_EQ(p.lamp(c.lamp), kLit);
        EXPECT_EQ(p.g.LampFlashSlots[c.slot].lamp, c.lamp);
        EXPECT_EQ(p.g.LampFlashSlots[c.slot].count, c.count);
        EXPECT_EQ(p.score(), c.score);
        EXPECT_EQ(p.g.sound_request, 0);
    }
    // Tilted, the bumper still sets its cooldown of 4 but gives no kick and lights no lamp.
    Delvane p;
    p.g.tilted = 1;
    p.g.BallSlot.y[0] = 150;
    p.r.bumper_contact(p.g, 0, 0xD0);
    EXPECT_EQ(p.g.bumper_cooldown, 4);
    EXPECT_EQ(p.g.bumper_kick, 0);
    EXPECT_EQ(p.lamp(24), kUnlit);
}

}  // namespace
