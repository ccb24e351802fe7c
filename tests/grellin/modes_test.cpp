// GRELLIN's timed modes and their scheduler, the common exit's mode award, and the table's
// blocks at the launch and the end of the ball.
#include <gtest/gtest.h>

#include "display/score.h"
#include "engine/end_of_ball.h"
#include "../engine/status_pictures.h"
#include "support.h"
#include "table_data/grellin_data.h"

namespace {

using namespace tables::grellin;
using gtest_grellin::Ball;
using gtest_grellin::bench_ball;
using gtest_grellin::Grellin;
using tables::shared::kBlinking;
using tables::shared::kLit;
using tables::shared::kUnlit;

// Play time set to `frames` (the scheduler then runs at each further frame).
void play_to(Grellin& p, uint16_t frames) { p.r.play_frames = frames; }

void win(Grellin& p, int mode) { p.f.mode_won[mode_won_index(mode)] = 1; }

TEST(GrellinScheduler, MilestonesStartTheFirstModeNotYetWon) {
    struct Case {
        uint16_t at;
        std::vector<int> won;
        uint8_t mode;
        uint16_t seconds;
    };
    const Case cases[] = {
        {3000, {}, 5, 20},     {4000, {}, 6, 15},        {6000, {}, 7, 20},  {8000, {}, 8, 10},
        {10000, {}, 9, 15},    {3000, {5, 6}, 7, 20},    {6000, {7, 8}, 9, 15},
    };
    for (const Case& c : cases) {
        Grellin p;
        for (int m : c.won) win(p, m);
        play_to(p, uint16_t(c.at - 1));
        EXPECT_EQ(p.g.timed_mode, 0) << c.at;
        p.r.frame_rules(p.g);
        EXPECT_EQ(p.g.timed_mode, c.mode) << c.at;
        EXPECT_EQ(p.g.mode_seconds, c.seconds);
        EXPECT_EQ(p.g.mode_tick, 0);
        EXPECT_EQ(p.lamp(ModeLamps[c.mode]), kBlinking);
    }
}

TEST(GrellinScheduler, AMilestonePassedDuringAModeIsMissed) {
    Grellin p;
    play_to(p, 2999);
    start_timed_mode(p.g, 1, 0);
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.g.timed_mode, 1);
    end_timed_mode(p.g);
    while (p.r.play_frames < 3500) p.r.frame_rules(p.g);
    EXPECT_EQ(p.g.timed_mode, 0);
}

// The chain starts again at 12000 also when a mode runs then, so play_frames never runs on
// to its wrap; with modes 5-9 all won the jackpot mode starts.
TEST(GrellinScheduler, TwelveThousandRestartsTheChainWhateverRuns) {
    Grellin p;
    play_to(p, 11999);
    start_timed_mode(p.g, 4, 0);
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.r.play_frames, 1);
    EXPECT_EQ(p.g.timed_mode, 4);
    Grellin q;
    for (int m = 5; m <= 9; ++m) win(q, m);
    play_to(q, 2999);
    q.r.frame_rules(q.g);  // no mode of the chain is left
    EXPECT_EQ(q.g.timed_mode, 10);
    EXPECT_EQ(q.g.mode_seconds, 15);
    EXPECT_EQ(q.r.play_frames, 1);
    end_timed_mode(q.g);
    play_to(q, 11999);
    q.r.frame_rules(q.g);
    EXPECT_EQ(q.g.timed_mode, 10);
}

TEST(GrellinModes, SevenWantsThreeRamps) {
    Grellin p;
    play_to(p, 5999);
    p.r.three_ramp_count = 2;
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.g.timed_mode, 7);
    EXPECT_EQ(p.r.three_ramp_count, 0);
    const char* texts[3] = {"1 OF 3 RAMPS - 2M", "2 OF 3 RAMPS - 2M", "ALL RAMPS COMPLETE-7M"};
    const uint32_t paid[3] = {2000000, 2000000, 7000000};
    for (int n = 0; n < 3; ++n) {
        const uint32_t before = p.score();
        Ball b = bench_ball(100, 60, 0, 0, 1);
        p.hit(b, 0xDC);
        EXPECT_EQ(p.text(), texts[n]);
        EXPECT_EQ(p.score() - before, paid[n]);
    }
    EXPECT_EQ(p.g.timed_mode, 0);
    EXPECT_EQ(p.f.mode_won[mode_won_index(7)], 1);
    EXPECT_EQ(p.lamp(26), kUnlit);
    EXPECT_EQ(p.f.treasure_ramp_count, 0);
}

TEST(GrellinModes, SixAddsADiverBallUpThePlungerLane) {
    for (int ramp_x : {100, 200}) {
        Grellin p;
        start_timed_mode(p.g, 6, 0);
        // The ramp ball is in slot 1, slot 0 is free: the diver's ball takes slot 0.
        p.g.BallSlot.active[0] = 0;
        p.g.BallSlot.active[1] = 1;
        p.g.scan_slot = 1;
        Ball b = bench_ball(ramp_x, 60, 10, -20, 1);
        p.hit(b, 0xDC);
        EXPECT_EQ(p.text(), "ANOTHER DIVER ENTERS");
        EXPECT_EQ(p.g.BallSlot.active[0], 1);
        EXPECT_EQ(p.g.BallSlot.x[0], 284);
        EXPECT_EQ(p.g.BallSlot.y[0], 336);
        EXPECT_EQ(p.g.BallSlot.vy[0], -600);
        EXPECT_EQ(b.override, 0);  // the ball on the ramp carries on
        EXPECT_EQ(p.g.timed_mode, 0);
        EXPECT_EQ(p.f.mode_won[mode_won_index(6)], 1);
        EXPECT_EQ(p.lamp(24), kUnlit);
    }
    // With slot 0 in play the diver takes slot 1.
    Grellin p;
    start_timed_mode(p.g, 6, 0);
    Ball b = bench_ball(100, 60, 0, 0, 1);
    p.hit(b, 0xDC);
    EXPECT_EQ(p.g.BallSlot.active[1], 1);
    EXPECT_EQ(p.g.BallSlot.y[1], 336);
}

TEST(GrellinModes, NineWantsBothRampsMadeAfterItsStart) {
    Grellin p;
    Ball l = bench_ball(100, 60, 0, 0, 1);
    p.hit(l, 0xDC);
    Ball r = bench_ball(200, 60, 0, 0, 1);
    p.hit(r, 0xDC);
    EXPECT_EQ(p.r.mode_ramps, 3);
    // Ramps made before the mode do not win it.
    play_to(p, 9999);
    for (int m = 5; m <= 8; ++m) win(p, m);
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.g.timed_mode, 9);
    EXPECT_EQ(p.r.mode_ramps, 0);
    Ball x = bench_ball(50, 50);
    p.hit(x, 0xD3);  // any contact runs the common exit
    EXPECT_EQ(p.g.timed_mode, 9);
    Ball l2 = bench_ball(100, 60, 0, 0, 1);
    p.hit(l2, 0xDC);
    const uint32_t before = p.score();
    Ball r2 = bench_ball(200, 60, 0, 0, 1);
    p.hit(r2, 0xDC);
    EXPECT_EQ(p.text(), "MYSTERY AWARD - 12M");
    EXPECT_EQ(p.score() - before, 500000u + 12000000u);
    EXPECT_EQ(p.g.timed_mode, 0);
    EXPECT_EQ(p.f.mode_won[mode_won_index(9)], 1);
    EXPECT_EQ(p.lamp(27), kUnlit);
    EXPECT_EQ(p.f.ramps_made, 3);  // the mode's award skips the other checks of the exit
}

TEST(GrellinModes, TenIsTheJackpotOnTheLeftRamp) {
    Grellin p;
    start_timed_mode(p.g, 10, 0);
    Ball b = bench_ball(100, 60, 0, 0, 1);
    p.hit(b, 0xDC);
    EXPECT_EQ(p.text(), "JACKPOT!");
    EXPECT_EQ(p.r.shown.effect, 3);
    EXPECT_EQ(p.r.shown.append_offset, 11270);
    EXPECT_EQ(p.score(), 40000000u);
    EXPECT_EQ(p.g.timed_mode, 0);
    EXPECT_EQ(p.f.ramps_made, 0);
    EXPECT_EQ(b.element_cooldown, 15);
}

// A mode 5-9 that ends without a win stops blinking: by its time, by the serve of the next
// ball or by a tilt.
TEST(GrellinModes, AScheduledModeLostByTimeServeOrTiltLeavesItsLampLit) {
    Grellin p;
    start_timed_mode(p.g, 8, 0);
    p.g.mode_seconds = 1;
    for (int n = 0; n < 60; ++n) display::timed_mode_countdown(p.g);
    EXPECT_EQ(p.g.timed_mode, 0);
    EXPECT_EQ(p.lamp(25), kLit);
    start_timed_mode(p.g, 5, 0);
    p.r.timed_mode_stopped(p.g, 5);
    EXPECT_EQ(p.lamp(23), kLit);
    start_timed_mode(p.g, 1, 0);
    p.r.timed_mode_stopped(p.g, 1);
    EXPECT_EQ(p.lamp(19), kBlinking);
}

// While a mode runs, every message but the countdown's own pushes the next second back.
TEST(GrellinModes, MessagesPushTheCountdownBack) {
    Grellin p;
    start_timed_mode(p.g, 4, 0);
    for (int n = 0; n < 30; ++n) display::timed_mode_countdown(p.g);
    p.bump(180, 90, 0xE4);
    EXPECT_EQ(p.g.mode_tick, -50);
    for (int n = 0; n < 109; ++n) display::timed_mode_countdown(p.g);
    EXPECT_EQ(p.g.mode_seconds, 15);
    display::timed_mode_countdown(p.g);
    EXPECT_EQ(p.g.mode_seconds, 14);
    EXPECT_EQ(p.g.message_text.substr(0, 16), "BUMPERS WORTH 4X");
}

TEST(GrellinBlocks, LaunchAndTheEndOfTheBall) {
    Grellin p;
    p.r.launch_rules(p.g);
    EXPECT_EQ(p.r.play_frames, 1);
    p.g.bonus_counts = {3, 1, 2, 1, 0};
    p.r.bonus_cut_short(p.g);
    for (uint16_t c : p.g.bonus_counts) EXPECT_EQ(c, 0);
    using BallEnd = engine::TableRules::BallEnd;
    p.r.ball_end_rules(p.g, BallEnd::Start);
    EXPECT_EQ(p.r.play_frames, 0);
    engine::set_lamp(p.g, 30, kUnlit);
    p.r.ball_end_rules(p.g, BallEnd::Tilt);
    EXPECT_EQ(p.lamp(30), kLit);
    engine::set_lamp(p.g, 30, kUnlit);
    p.r.ball_end_rules(p.g, BallEnd::ShootAgain);
    EXPECT_EQ(p.lamp(30), kLit);
    for (uint8_t phase = 0; phase < 4; ++phase) {
        p.g.frame_phase = phase;
        p.r.skill_lane = kNoSkillLane;
        p.r.ball_end_rules(p.g, BallEnd::Finish);
        EXPECT_EQ(p.r.skill_lane, phase);
        EXPECT_EQ(p.lamp(4 + phase), kBlinking);
    }
}

// The diver's ball, left alone after the first ball drained, can still be launched when it
// comes to rest in the shooter lane.
TEST(GrellinBlocks, ADiverBallRestingInTheShooterLaneGoesToTheLaunchedSlot) {
    Grellin p;
    engine::BallSlotBlock& b = p.g.BallSlot;
    b.active[0] = 0;
    b.active[1] = 1;
    b.x[1] = 284;
    b.y[1] = 340;
    p.r.frame_rules(p.g);
    EXPECT_EQ(b.active[0], 1);
    EXPECT_EQ(b.active[1], 0);
    EXPECT_EQ(b.y[0], 340);
}

TEST(GrellinBlocks, TheMultiplierPaysTheBonusAndGoesBackToOne) {
    Grellin p;
    p.f.bonus_multiplier = 3;
    EXPECT_EQ(engine::bonus_multiplier(p.g), 3);
    engine::set_bonus_multiplier(p.g, 1);
    EXPECT_EQ(p.f.bonus_multiplier, 1);
}

TEST(GrellinState, InitialLampsAndFields) {
    Grellin p;
    for (int n = 1; n <= 60; ++n) {
        const uint8_t want = n == 19 ? kBlinking : n <= 30 ? kLit : 0;
        EXPECT_EQ(p.lamp(n), want) << n;
    }
    EXPECT_EQ(p.g.PlayerState.lamp_list()[61], 0xFF);
    EXPECT_EQ(p.f.treasure_value, 5000000u);
    EXPECT_EQ(p.f.bonus_multiplier, 1);
    EXPECT_EQ(p.f.sunken_ship_step, 1);
    EXPECT_EQ(p.f.jackpot_value, 40000000u);
    EXPECT_EQ(p.f.bumper_value, 9500u);
    EXPECT_EQ(p.r.top_lane_flags, (std::array<uint8_t, 4>{2, 2, 2, 2}));
    EXPECT_EQ(p.r.millions_value, 1000000u);
    // The harness knows the fields by their names.
    EXPECT_TRUE(p.g.vars.set("treasure_value", 7000000));
    EXPECT_EQ(p.f.treasure_value, 7000000u);
    EXPECT_TRUE(p.g.vars.set("mode_won[4]", 1));
    EXPECT_EQ(p.f.mode_won[4], 1);
    EXPECT_TRUE(p.g.vars.set("top_lane_flags[3]", 1));
    EXPECT_EQ(p.r.top_lane_flags[3], 1);
    EXPECT_NE(p.g.vars.find("kickout_timer[3]"), nullptr);
    EXPECT_NE(p.g.vars.find("air_award_skip"), nullptr);
}

// The status line draws the table's own gold digits, and P its plaque at (64, 3), 66 x 13.
TEST(GrellinStatusLine, OwnScoreDigitsAndPausePicture) {
    const display::TableData& data = display::grellin_table_data();
    const display::PointPictureData& pp = data.pause_picture;
    EXPECT_EQ(pp.x, 64);
    EXPECT_EQ(pp.y, 3);
    EXPECT_EQ(pp.width, 66);
    EXPECT_EQ(pp.height, 13);
    rztest::expect_own_status_pictures(definition(), data);
}

}  // namespace
