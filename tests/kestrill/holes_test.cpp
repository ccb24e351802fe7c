// The kick-out holes: base camp (day millions, sent up onto the ramp level), water hole,
// lion's den, the lock with its multiball; a hole's timer never outlives its ball.
#include <gtest/gtest.h>

#include "engine/kickout.h"
#include "support.h"

namespace {

using namespace tables::kestrill;
using ktest::Ball;
using ktest::ball_at;
using ktest::Kestrill;

struct Visit {
    int frames = 0;        // until the eject
    uint32_t award = 0;    // the score the visit added
    Ball out;              // the ball as ejected
};

Visit visit(Kestrill& k, uint8_t colour, int x, int y, uint8_t level = 0) {
    Visit v;
    const uint32_t before = k.score();
    v.out = ball_at(x, y, level, 30, 60);
    v.frames = k.frames_until_eject(v.out, colour);
    v.award = k.score() - before;
    return v;
}

TEST(KestrillHoles, EachHoleHoldsPaysOnceAndEjects) {
    struct Case {
        uint8_t colour;
        int eject_x, eject_y, vx, vy;
        uint8_t cooldown;
        int lamp;
        uint32_t award;
    };
    const Case cases[] = {
        {0xBF, 26, 168, 100, 130, 25, 62, 130000},
        {0xBC, 250, 199, -60, 70, 25, 63, 80000},
        {0xC6, 106, 127, 0, 100, 15, 15, 1000000},
        {0xC4, 151, 82, 40, 70, 15, 19, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.colour));
        Kestrill k;
        Ball b = ball_at(100, 100, 0, 30, 60);
        k.frame(b, c.colour);
        EXPECT_EQ(k.g.sound_request, 0x0B);
        EXPECT_EQ(k.lamp(c.lamp), kLit);
        EXPECT_EQ(b.vx, 0);
        int n = 1 + k.frames_until_eject(b, c.colour);
        EXPECT_EQ(n, 89);
        EXPECT_EQ(b.x, c.eject_x);
        EXPECT_EQ(b.y, c.eject_y);
        EXPECT_EQ(b.vx, c.vx);
        EXPECT_EQ(b.vy, c.vy);
        EXPECT_EQ(b.element_cooldown, c.cooldown);
        EXPECT_EQ(k.lamp(c.lamp), kUnlit);
        EXPECT_EQ(k.score(), c.award);
    }
}

TEST(KestrillHoles, BaseCampSendsTheBallUpWhenOpenWithDayMillionsCappedAtNine) {
    Kestrill k;
    uint32_t day = 0;
    for (int visit_no = 1; visit_no <= 10; ++visit_no) {
        SCOPED_TRACE(visit_no);
        k.f.base_camp_open = 1;
        k.f.lock_lit = 0;
        const Visit v = visit(k, 0xBF, 20, 150);
        const int count = std::min(visit_no, 9);
        day = uint32_t(count) * 1000000u;
        EXPECT_EQ(v.award, 130000u + day);
        EXPECT_EQ(k.f.day_millions_count, count);
        EXPECT_EQ(k.lamp(49 + count), kLit);
        EXPECT_EQ(v.out.x, 12);
        EXPECT_EQ(v.out.y, 157);
        EXPECT_EQ(v.out.vx, -150);
        EXPECT_EQ(v.out.vy, 250);
        EXPECT_EQ(v.out.level, 1);
        EXPECT_EQ(k.f.base_camp_open, 0);
        EXPECT_EQ(k.lamp(47), kUnlit);
        EXPECT_EQ(k.f.lock_lit, 1);
        EXPECT_EQ(k.lamp(16), kBlinking);
        EXPECT_EQ(k.r.shown.text, "HEADING TO BASE CAMP");
        EXPECT_EQ(k.r.shown.colour, 0x9A);
    }
    // Closed: the ball comes back out on the playfield.
    k.f.lock_lit = 0;
    const Visit v = visit(k, 0xBF, 20, 150);
    EXPECT_EQ(v.award, 130000u);
    EXPECT_EQ(v.out.level, 0);
    EXPECT_EQ(v.out.x, 26);
    EXPECT_EQ(k.f.lock_lit, 0);
    EXPECT_EQ(k.r.shown.text, "BASE CAMP NOT SETUP");
}

TEST(KestrillHoles, WaterHoleLitCountsTwiceAndPaysAMillion) {
    Kestrill k;
    k.f.water_hole_window = 600;
    set_lamp(k.g, 48, kBlinking);
    Visit v = visit(k, 0xBC, 245, 190);
    EXPECT_EQ(v.award, 1000000u);
    EXPECT_EQ(k.g.bonus_counts[kBonusWaterHoles], 2);
    EXPECT_EQ(k.f.water_hole_window, 0);
    EXPECT_EQ(k.lamp(48), kUnlit);
    EXPECT_EQ(k.r.shown.text, "WATER HOLE 1M");
    v = visit(k, 0xBC, 245, 190);
    EXPECT_EQ(v.award, 80000u);
    EXPECT_EQ(k.g.bonus_counts[kBonusWaterHoles], 3);
    EXPECT_EQ(k.r.shown.text, "LEFT RAMP LIGHTS WATER HOLE");
}

TEST(KestrillHoles, LionsDenPaysTheMultiplierInMillionsAndTheLitExtraBall) {
    struct Case {
        const char* what;
        uint16_t multiplier, lit;
        uint8_t pending;
        const char* text;
        uint8_t extra_ball;
    };
    const Case cases[] = {
        {"unlit", 3, 0, 0, "LION`S MILLIONS", 0},
        {"lit", 4, 1, 0, "EXTRA BALL", 1},
        {"lit with an extra ball pending", 2, 1, 1, "LION`S MILLIONS", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kestrill k;
        k.f.bonus_multiplier = c.multiplier;
        k.f.lions_den_extra_ball_lit = c.lit;
        k.g.extra_ball = c.pending;
        const Visit v = visit(k, 0xC6, 106, 100);
        EXPECT_EQ(v.award, c.multiplier * 1000000u);
        EXPECT_EQ(k.r.shown.text, c.text);
        EXPECT_EQ(k.g.extra_ball, c.extra_ball);
        EXPECT_EQ(k.f.lions_den_extra_ball_lit, 0);
        EXPECT_EQ(v.out.level, 0);
        if (c.lit && !c.pending) {
            EXPECT_EQ(k.lamp(61), kLit);
        }
    }
}

TEST(KestrillHoles, TwoLocksThenMultiballReadyThenTheRelease) {
    Kestrill k;
    for (int lock = 1; lock <= 2; ++lock) {
        k.f.lock_lit = 1;
        Ball b = ball_at(140, 80, 0, 30, 60);
        for (int n = 0; n < 5; ++n) k.frame(b, 0xC4);
        EXPECT_EQ(k.f.locks_made, lock);
        EXPECT_EQ(b.x, 284);
        EXPECT_EQ(b.y, 336);
        EXPECT_EQ(b.vy, 0);
        EXPECT_EQ(k.r.kickout_timer[kLockTimer].value, 0);
        EXPECT_EQ(k.lamp(19), kUnlit);
        EXPECT_EQ(k.r.shown.text, "BALL LOCKED");
    }
    k.f.lock_lit = 1;
    visit(k, 0xC4, 140, 80);
    EXPECT_EQ(k.f.multiball_ready, 1);
    EXPECT_EQ(k.lamp(17), kBlinking);
    // The next award releases the balls of the free slots from the lane (slot 0 holds the
    // ball in the hole) and lights the jackpot.
    const Visit v = visit(k, 0xC4, 140, 80);
    EXPECT_EQ(v.award, 50000u);
    EXPECT_EQ(k.g.extra_balls_in_play, 2);
    EXPECT_EQ(k.f.jackpot_lit, 1);
    EXPECT_EQ(k.lamp(1), kBlinking);
    EXPECT_EQ(k.f.multiball_ready, 0);
    EXPECT_EQ(k.f.locks_made, 0);
    const int16_t ys[3] = {325, 290, 256}, vys[3] = {-700, -750, -800};
    for (int s = 1; s < 3; ++s) {
        EXPECT_EQ(k.g.BallSlot.x[s], 291);
        EXPECT_EQ(k.g.BallSlot.y[s], ys[s]);
        EXPECT_EQ(k.g.BallSlot.vy[s], vys[s]);
    }
    // An unlit lock raises the bumper value.
    Kestrill unlit;
    visit(unlit, 0xC4, 140, 80);
    EXPECT_EQ(unlit.f.bumper_value, 20000u);
    EXPECT_EQ(unlit.g.sound_now, 0x0E);
}

// A tilt during a base camp hold: the hole's colour is refused and the ball rolls out; the
// engine empties the timer, the lamp goes out, and the next visit is a whole visit.
TEST(KestrillHoles, TiltDuringABaseCampHoldThenANormalVisit) {
    Kestrill k;
    Ball b = ball_at(20, 150, 0, 30, 60);
    for (int n = 0; n < 20; ++n) k.frame(b, 0xBF);
    EXPECT_EQ(k.r.kickout_timer[kBaseCampTimer].value, 69);  // paid in the fifth frame
    k.g.tilted = 1;
    ASSERT_FALSE(engine::trigger_passes(k.g, 0xBF, 0));
    // The ball rolls on, away from the hole.
    k.r.frame_rules(k.g);
    ++k.g.scan_serial;
    k.g.CurrentBall = {60, 250, 100, 0, 0};
    engine::release_lost_holes(k.g, 0);
    k.r.frame_rules(k.g);
    EXPECT_EQ(k.r.kickout_timer[kBaseCampTimer].value, 0);
    EXPECT_EQ(k.lamp(62), kUnlit);
    k.g.tilted = 0;
    const Visit v = visit(k, 0xBF, 20, 150);
    EXPECT_EQ(v.frames, 89);
    EXPECT_EQ(v.award, 130000u);
}

}  // namespace
