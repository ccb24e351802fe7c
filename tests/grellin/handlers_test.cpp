// GRELLIN's one-contact elements: the bumper hook, the top lanes with the skill shot, the
// drop targets, the ramps and their counts, the stingray, the sound element, the common
// exit's awards and the lane rotation of the flipper keys.
#include <gtest/gtest.h>

#include "engine/sound.h"
#include "support.h"

namespace {

using namespace tables::grellin;
using gtest_grellin::Ball;
using gtest_grellin::bench_ball;
using gtest_grellin::Grellin;
using tables::shared::kBlinking;
using tables::shared::kLit;
using tables::shared::kUnlit;

TEST(GrellinBumpers, ValueGrowsBeforeEachHitAndQuadruplesInModeFour) {
    Grellin p;
    p.bump(180, 90, 0xE4);
    EXPECT_EQ(p.score(), 10000u);
    EXPECT_EQ(p.g.score_changed, 1);
    EXPECT_EQ(p.g.sound_request, 0);
    EXPECT_EQ(p.g.bumper_cooldown, 2);
    EXPECT_EQ(p.g.bumper_kick, p.g.TuningParams[2]);
    EXPECT_EQ(p.lamp(1), kUnlit);
    EXPECT_EQ(p.g.LampFlashSlots[0].lamp, 1);
    EXPECT_EQ(p.g.LampFlashSlots[0].count, 6);
    EXPECT_EQ(p.text(), "BUMPER VALUE");
    EXPECT_EQ(p.r.shown.offset, 3896);
    EXPECT_EQ(p.r.shown.append_offset, 7764);
    for (int i = 0; i < 3; ++i) p.bump(180, 90, uint8_t(0xE5 + i % 2));
    EXPECT_EQ(p.g.LampFlashSlots[2].lamp, 3);
    p.g.timed_mode = 4;
    const uint32_t before = p.score();
    p.bump(180, 90, 0xE6);  // the fifth hit: 12,000 times 4
    EXPECT_EQ(p.score() - before, 48000u);
    EXPECT_EQ(p.text(), "BUMPER VALUE X4");
    EXPECT_EQ(p.f.bumper_value, 12000u);
}

TEST(GrellinBumpers, SlingshotsBySideAndNothingWhileTilted) {
    struct Case {
        int x;
        int lamp;
    };
    for (Case c : {Case{144, 31}, Case{145, 32}}) {
        Grellin p;
        p.bump(c.x, 300, 0xE5);
        EXPECT_EQ(p.score(), 5000u);
        EXPECT_EQ(p.g.sound_request, 2);
        EXPECT_EQ(p.lamp(c.lamp), kUnlit);
        EXPECT_EQ(p.g.LampFlashSlots[0].lamp, c.lamp);
        EXPECT_EQ(p.g.LampFlashSlots[0].count, 5);
        EXPECT_EQ(p.f.bumper_value, 9500u);
    }
    Grellin p;
    p.g.tilted = 1;
    p.bump(180, 90, 0xE4);
    EXPECT_EQ(p.score(), 0u);
    EXPECT_EQ(p.g.bumper_cooldown, 0);
    EXPECT_EQ(p.g.bumper_kick, 0);
}

// Bumper 1 and the slingshots share flash slot 1: the bumper's lamp is not left flashed.
TEST(GrellinBumpers, ASlingshotTakingBumperOnesSlotPutsItsLampBack) {
    Grellin p;
    p.bump(180, 90, 0xE4);
    p.bump(100, 300, 0xE4);
    EXPECT_EQ(p.lamp(1), kLit);
    EXPECT_EQ(p.lamp(31), kUnlit);
}

TEST(GrellinLanes, LanesByPositionCompleteToTheMultiplier) {
    Grellin p;
    p.r.skill_lane = kNoSkillLane;
    const int xs[4] = {176, 198, 219, 220};
    for (int lane = 0; lane < 4; ++lane) {
        Ball b = bench_ball(xs[lane], 30);
        p.hit(b, 0xE1);
        EXPECT_EQ(b.element_cooldown, 15);
        if (lane < 3) {
            EXPECT_EQ(p.r.top_lane_flags[size_t(lane)], 1) << lane;
            EXPECT_EQ(p.lamp(4 + lane), kLit);
            EXPECT_EQ(p.g.sound_request, 9);
            // A lane already made only takes the cooldown.
            const uint32_t s = p.score();
            Ball again = bench_ball(xs[lane], 30);
            p.hit(again, 0xE1);
            EXPECT_EQ(again.element_cooldown, 15);
            EXPECT_EQ(p.score(), s);
        }
    }
    EXPECT_EQ(p.score(), 4 * 50000u + 2000000u);
    EXPECT_EQ(p.f.bonus_multiplier, 2);
    EXPECT_EQ(p.text(), "2X");
    EXPECT_EQ(p.r.shown.offset, 3200);
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_EQ(p.r.top_lane_flags[size_t(lane)], 2);
        EXPECT_EQ(p.lamp(4 + lane), kUnlit);
    }
    // At multiplier 5 the completion pays 2,050,000 without a message.
    p.f.bonus_multiplier = 5;
    const uint32_t before = p.score(), shown = p.r.shown.count;
    for (int x : xs) {
        Ball b = bench_ball(x, 30);
        p.hit(b, 0xE1);
    }
    EXPECT_EQ(p.score() - before, 3 * 50000u + 2050000u);
    EXPECT_EQ(p.f.bonus_multiplier, 5);
    EXPECT_EQ(p.r.shown.count, shown);
}

TEST(GrellinLanes, SkillShotPaysARisingValueOnceAlsoOnAMadeLane) {
    Grellin p;
    p.r.start_of_game(p.g);
    EXPECT_EQ(p.r.skill_lane, 2);
    EXPECT_EQ(p.lamp(6), kBlinking);
    p.r.top_lane_flags[2] = 1;  // already made
    Ball b = bench_ball(205, 30);
    p.hit(b, 0xE1);
    EXPECT_EQ(p.score(), 1000000u);
    EXPECT_EQ(p.text(), "SKILL SHOT");
    EXPECT_EQ(p.r.shown.offset, 1600);
    EXPECT_EQ(p.r.skill_lane, kNoSkillLane);
    EXPECT_EQ(b.element_cooldown, 15);
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kRisingSweep], 1);
    EXPECT_EQ(p.g.sample_rate, 12000);
    // The next ball's skill shot pays 2,000,000.
    p.r.skill_lane = 0;
    Ball c = bench_ball(100, 30);
    p.hit(c, 0xE1);
    EXPECT_EQ(p.score(), 1000000u + 2000000u + 50000u);
}

// The lanes rotate on a new flipper press only; the flags and the skill lane are the
// table's, shared by the players, and the lamps are rewritten only then.
TEST(GrellinLanes, AFlipperPressRotatesTheLanesAndRelightsTheSkillLane) {
    Grellin p;
    p.r.start_of_game(p.g);
    p.r.top_lane_flags = {1, 2, 1, 2};
    EXPECT_EQ(p.lamp(4), kLit);  // the lamps start lit, disagreeing with the flags
    p.g.KeyState.left_flipper = 1;
    p.r.frame_rules(p.g);
    p.r.frame_rules(p.g);  // held: no second rotation
    EXPECT_EQ(p.r.top_lane_flags, (std::array<uint8_t, 4>{2, 1, 2, 1}));
    EXPECT_EQ(p.lamp(4), kUnlit);
    EXPECT_EQ(p.lamp(5), kLit);
    EXPECT_EQ(p.lamp(6), kBlinking);  // the skill lane
    EXPECT_EQ(p.lamp(7), kLit);
    p.g.KeyState.left_flipper = 0;
    p.r.frame_rules(p.g);
    p.g.KeyState.right_flipper = 1;
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.r.top_lane_flags, (std::array<uint8_t, 4>{1, 2, 1, 2}));
    EXPECT_EQ(p.g.frame_phase, 0);  // the engine counts the phase, not the rules
}

TEST(GrellinTargets, FourTargetsRaiseTheTreasureFifteenTimesThenPayAMillion) {
    Grellin p;
    const int xs[4] = {40, 58, 119, 120};
    auto bank = [&] {
        for (int t = 0; t < 4; ++t) {
            Ball b = bench_ball(xs[t], 250);
            p.hit(b, 0xE2);
            EXPECT_EQ(b.element_cooldown, 15);
            if (t < 3) {
                EXPECT_EQ(p.f.drop_target_flags[size_t(t)], 1);
                EXPECT_EQ(p.lamp(8 + t), kUnlit);
                Ball again = bench_ball(xs[t], 250);
                p.hit(again, 0xE2);
                EXPECT_EQ(again.element_cooldown, 1);
            }
        }
    };
    bank();
    EXPECT_EQ(p.score(), 30000u);
    EXPECT_EQ(p.f.treasure_value, 6000000u);
    EXPECT_EQ(p.f.treasure_adds, 1);
    EXPECT_EQ(p.text(), "1M ADDED TO TREASURE");
    EXPECT_EQ(p.r.shown.append_offset, 11238);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(p.lamp(8 + t), kLit);
    p.f.treasure_adds = 15;
    const uint32_t before = p.score();
    bank();
    EXPECT_EQ(p.score() - before, 30000u + 1000000u);
    EXPECT_EQ(p.text(), "1,000,000");
    EXPECT_EQ(p.f.treasure_value, 6000000u);
}

TEST(GrellinRamps, RightRampHighAndLowTideAndTheAirSkip) {
    Grellin p;
    Ball b = bench_ball(200, 60, 0, 0, 1);
    p.hit(b, 0xDC);
    EXPECT_EQ(p.text(), "LOW TIDE - 500K");
    EXPECT_EQ(p.score(), 500000u);
    EXPECT_EQ(p.f.ramps_made, 1);
    EXPECT_EQ(p.r.mode_ramps, 1);
    EXPECT_EQ(p.r.air_award_skip, 1);
    EXPECT_EQ(b.element_cooldown, 15);
    p.f.right_ramp_lit = 1;
    Ball c = bench_ball(200, 60, 0, 0, 1);
    p.hit(c, 0xDC);
    EXPECT_EQ(p.text(), "HIGH TIDE - 3M");
    EXPECT_EQ(p.score(), 3500000u);
    EXPECT_EQ(p.f.right_ramp_lit, 0);
    EXPECT_EQ(p.lamp(13), kLit);
    // While tilted the ramp only locks the dispatch.
    p.g.tilted = 1;
    Ball d = bench_ball(200, 60, 0, 0, 1);
    p.hit(d, 0xDC);
    EXPECT_EQ(p.g.dispatch_lock, 2);
    EXPECT_EQ(p.score(), 3500000u);
}

// The left ramp counts to the extra ball, the secret treasure and the jackpot, and stops
// counting after it. (The eel nest is lit already, so that its message does not follow.)
TEST(GrellinRamps, LeftRampCountsToExtraBallSecretTreasureAndJackpot) {
    Grellin p;
    p.f.eel_nest_lit = 1;
    auto left = [&] {
        Ball b = bench_ball(100, 60, 0, 0, 1);
        p.hit(b, 0xDC);
        EXPECT_EQ(b.element_cooldown, 15);
    };
    left();
    EXPECT_EQ(p.text(), "TREASURE RAMP  1X");
    EXPECT_EQ(p.r.shown.appended, "  10X FOR EXTRA BALL");
    EXPECT_EQ(p.r.shown.append_offset, 10283);
    EXPECT_EQ(p.f.ramps_made, 3);  // a count sets the right ramp's bit as well
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kSlowRisingSweep], 1);
    for (int n = 2; n <= 10; ++n) left();
    EXPECT_EQ(p.text(), "SHOOT AGAIN");
    EXPECT_EQ(p.g.extra_ball, 1);
    EXPECT_EQ(p.lamp(30), kUnlit);
    left();
    EXPECT_EQ(p.text(), "TREASURE RAMP 11X");
    EXPECT_EQ(p.r.shown.appended, "20X FOR SECRET TRESURE");
    for (int n = 12; n <= 20; ++n) left();
    EXPECT_EQ(p.text(), "SECRET TREASURE - 15M");
    EXPECT_EQ(p.score(), 15000000u);
    left();
    EXPECT_EQ(p.r.shown.appended, "   30X FOR JACKPOT");
    for (int n = 22; n <= 30; ++n) left();
    EXPECT_EQ(p.text(), "JACKPOT!");
    EXPECT_EQ(p.score(), 55000000u);
    EXPECT_EQ(p.f.treasure_ramp_count, 40);
    left();
    EXPECT_EQ(p.f.treasure_ramp_count, 40);
    EXPECT_EQ(p.score(), 55000000u);
}

// The eel nest lights once both ramp bits are set: by both ramps, or by a count of the left
// ramp alone; the right ramp alone sets only its own.
TEST(GrellinRamps, TheRampsLightTheEelNestAndTheReefTheTreasure) {
    const struct {
        const char* shots;  // l: left ramp, r: right ramp
        bool lit;
    } cases[] = {{"l", true}, {"rl", true}, {"r", false}, {"rr", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shots);
        Grellin p;
        const uint8_t nest_lamp = p.lamp(22);
        for (const char* s = c.shots; *s; ++s) {
            Ball b = bench_ball(*s == 'l' ? 100 : 200, 60, 0, 0, 1);
            p.hit(b, 0xDC);
        }
        EXPECT_EQ(p.f.eel_nest_lit, c.lit ? 1 : 0);
        EXPECT_EQ(p.f.ramps_made, c.lit ? 0 : 1);
        EXPECT_EQ(p.lamp(22), c.lit ? kBlinking : nest_lamp);
        if (c.lit) {
            EXPECT_EQ(p.text(), "EEL NEST IS LIT");
        }
    }
    Grellin p;
    // The lit treasure ramp collects the treasure and starts it again.
    p.f.treasure_ramp_count = 1;
    p.f.treasure_ramp_lit = 1;
    p.f.treasure_value = 7000000;
    p.f.reef_level = 6;
    const uint32_t before = p.score();
    Ball t = bench_ball(100, 60, 0, 0, 1);
    p.hit(t, 0xDC);
    EXPECT_EQ(p.text(), "COLLECT TREASURE");
    EXPECT_EQ(p.score() - before, 7000000u);
    EXPECT_EQ(p.f.treasure_value, 5000000u);
    EXPECT_EQ(p.f.reef_level, 0);
    EXPECT_EQ(p.f.treasure_ramp_lit, 0);
    EXPECT_EQ(p.lamp(12), kLit);
    EXPECT_EQ(p.f.treasure_ramp_count, 1);  // the count waits while the treasure is paid
}

TEST(GrellinStingray, TailLaneLightsTheRightRampStartsModeFourAndLightsTheStingray) {
    Grellin p;
    auto tail = [&] {
        Ball b = bench_ball(30, 120);
        p.hit(b, 0xDE);
        EXPECT_EQ(b.element_cooldown, 15);
    };
    tail();
    EXPECT_EQ(p.text(), "RIGHT RAMP IS LIT");
    EXPECT_EQ(p.f.right_ramp_lit, 1);
    EXPECT_EQ(p.lamp(13), kBlinking);
    tail();
    EXPECT_EQ(p.text(), "SHOOT THE STINGRAY AGAIN");
    // The fifth hit replaces a running mode 7 by mode 4; mode 7's lamp stops blinking.
    start_timed_mode(p.g, 7, 0);
    tail();
    tail();
    tail();
    EXPECT_EQ(p.g.timed_mode, 4);
    EXPECT_EQ(p.g.mode_seconds, 15);
    EXPECT_EQ(p.lamp(26), kLit);
    for (int n = 6; n <= 10; ++n) tail();
    EXPECT_EQ(p.text(), "STINY RAY IS NOW LIT");
    EXPECT_EQ(p.f.stingray_lit, 1);
    EXPECT_EQ(p.lamp(18), kBlinking);
    EXPECT_EQ(p.score(), 0u);
    // The lit stingray pays 5,000,000 and takes the cooldown, so the next frame over it is
    // not a tail-lane hit.
    Ball b = bench_ball(30, 120);
    p.hit(b, 0xDE);
    EXPECT_EQ(p.text(), "STINGRAY - 5,000,000");
    EXPECT_EQ(p.r.shown.offset, 3200);
    EXPECT_EQ(p.score(), 5000000u);
    EXPECT_EQ(b.element_cooldown, 15);
    EXPECT_EQ(p.f.tail_lane_count, 0);
    EXPECT_EQ(p.f.stingray_lit, 0);
    EXPECT_EQ(p.lamp(18), kLit);
    p.frame(b, 0xDE);
    EXPECT_EQ(p.f.tail_lane_count, 0);
}

TEST(GrellinStingray, LowerPatchAddsToTheTreasureAndTheSoundElementSweeps) {
    Grellin p;
    Ball b = bench_ball(250, 260);
    p.hit(b, 0xDE);
    EXPECT_EQ(p.text(), "200K ADDED TO TREASURE");
    EXPECT_EQ(p.f.treasure_value, 5200000u);
    EXPECT_EQ(p.score(), 0u);
    EXPECT_EQ(b.element_cooldown, 15);
    Ball s = bench_ball(100, 100);
    p.hit(s, 0xDF);
    EXPECT_EQ(s.element_cooldown, 15);
    EXPECT_EQ(p.g.pitch_sweep_counter[engine::kFallingSweep], 1);
    EXPECT_EQ(p.g.sample_rate, 11000);
}

TEST(GrellinDispatch, FiltersOfTheLevelAndTheTilt) {
    struct Case {
        uint8_t colour, level, tilted;
        bool handled;
    };
    // A lane reached on the upper level or while tilted is refused; the ramp award on both
    // levels; the air pocket also while tilted.
    for (Case c : {Case{0xE1, 0, 0, true}, Case{0xE1, 1, 0, false}, Case{0xE1, 0, 1, false},
                   Case{0xDC, 0, 0, true}, Case{0xE0, 0, 1, true}, Case{0xE3, 0, 0, true}}) {
        Grellin p;
        Ball b = bench_ball(100, 100, 0, 0, c.level);
        p.g.tilted = c.tilted;
        p.hit(b, c.colour);
        EXPECT_EQ(p.r.element_hits[size_t(c.colour - 0xAA)] != 0, c.handled) << int(c.colour);
    }
}

}  // namespace
