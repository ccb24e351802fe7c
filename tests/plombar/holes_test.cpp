// The kick-out holes: hold, award, eject; the shared timer of the junk heap; the lock and
// the multiball; a hole's timer never outlives its ball.
#include <gtest/gtest.h>

#include "engine/sound.h"
#include "support.h"

namespace {

using namespace tables::plombar;
using ptest::Ball;
using ptest::ball_at;
using ptest::Plombar;

struct HoleCase {
    uint8_t colour;
    int x, y;  // where the ball sits
    int eject_x, eject_y, vx, vy;
    uint8_t cooldown;
    int lamp;
    uint32_t award;
};

TEST(PlombarHoles, AwardOnceInTheFifthFrameAndEject84FramesLater) {
    const HoleCase cases[] = {
        {0xBF, 20, 150, 28, 164, 100, 130, 25, 62, 130000},
        {0xC7, 140, 175, 144, 181, 30, 100, 25, 63, 5030000},
        {0xC6, 140, 165, 144, 170, 30, 100, 15, 15, 100000},
        {0xC4, 138, 100, 140, 103, 20, 10, 15, 0, 0},
        {0xC5, 260, 140, 265, 143, -50, 100, 25, 0, 80000},
    };
    for (const HoleCase& c : cases) {
        SCOPED_TRACE(int(c.colour));
        Plombar p;
        Ball b = ball_at(c.x, c.y, 0, 30, 60);
        int award_frame = 0;
        uint32_t score = 0, bumper = p.f.bumper_value;
        for (int n = 1; n <= 89; ++n) {
            p.frame(b, c.colour);
            if (n == 1) {
                EXPECT_EQ(p.g.sound_request, 0x0B);
                if (c.lamp) {
                    EXPECT_EQ(p.lamp(c.lamp), kLit);
                }
            }
            if (p.score() != score || p.f.bumper_value != bumper) {
                EXPECT_EQ(award_frame, 0) << "a second award";
                award_frame = n;
                score = p.score();
                bumper = p.f.bumper_value;
            }
            if (n < 89) {
                EXPECT_EQ(b.vx, 0);
                EXPECT_EQ(b.vy, 0);
                EXPECT_EQ(b.override, 1);
                EXPECT_EQ(b.element_cooldown, 1);
                EXPECT_EQ(b.x, c.x);
            }
        }
        EXPECT_EQ(award_frame, 5);
        EXPECT_EQ(p.score(), c.award);
        EXPECT_EQ(b.x, c.eject_x);
        EXPECT_EQ(b.y, c.eject_y);
        EXPECT_EQ(b.vx, c.vx);
        EXPECT_EQ(b.vy, c.vy);
        EXPECT_EQ(b.element_cooldown, c.cooldown);
        EXPECT_EQ(p.g.sound_request, 0x0B);
        if (c.lamp) {
            EXPECT_EQ(p.lamp(c.lamp), kUnlit);
        }
        EXPECT_EQ(p.r.kickout_timer[0].value | p.r.kickout_timer[1].value | p.r.kickout_timer[2].value | p.r.kickout_timer[3].value, 0);
    }
}

TEST(PlombarHoles, NoAwardWhileTilted) {
    Plombar p;
    p.g.tilted = 1;
    Ball b = ball_at(140, 175, 1);  // the junk heap hole is reached on the ramp level while tilted
    for (int n = 0; n < 89; ++n) p.frame(b, 0xC7);
    EXPECT_EQ(p.score(), 0u);
    EXPECT_EQ(p.f.junk_heap_level, 0);
}

TEST(PlombarHoles, TheJunkHeapHolesShareOneVisit) {
    Plombar p;
    Ball entry = ball_at(20, 150);
    Ball hole = ball_at(140, 175, 1);
    p.frame(entry, 0xBF);  // 90 -> 89
    p.hit(hole, 0xC7);     // the same visit: no new entry, the level is not reset
    EXPECT_EQ(p.r.kickout_timer[kJunkHeapTimer].value, 88);
    EXPECT_EQ(hole.level, 1);
    EXPECT_EQ(p.lamp(63), kUnlit);
    // Both count the timer down; the hole that reaches 0 ejects its ball, on the playfield.
    p.r.kickout_timer[kJunkHeapTimer].value = 1;
    hole.element_cooldown = 0;
    p.hit(hole, 0xC7);
    EXPECT_EQ(hole.x, 144);
    EXPECT_EQ(hole.level, 0);
}

TEST(PlombarHoles, JunkHeapEntrySendsTheBallIntoTheHeapWhenOpen) {
    Plombar p;
    p.f.junk_heap_open = 1;
    p.g.vars.set("junk_heap_open", 1);
    Ball b = ball_at(20, 150);
    p.frames_until_eject(b, 0xBF);
    EXPECT_EQ(b.x, 11);
    EXPECT_EQ(b.y, 162);
    EXPECT_EQ(b.vx, 0);
    EXPECT_EQ(b.vy, 150);
    EXPECT_EQ(p.r.shown.text, "INTO THE JUNK HEAP");
    EXPECT_EQ(p.r.shown.effect, 9);
    EXPECT_EQ(p.r.shown.colour, 0x22);
    EXPECT_EQ(p.f.junk_heap_open, 0);
    EXPECT_EQ(p.lamp(47), kUnlit);
    Ball again = ball_at(20, 150);
    p.frames_until_eject(again, 0xBF);
    EXPECT_EQ(again.x, 28);
    EXPECT_EQ(p.r.shown.text, "NOT READY FOR JUNK HEAP");
}

TEST(PlombarHoles, JunkHeapLevelsAndTheMillionsWindow) {
    Plombar p;
    const uint32_t awards[] = {5000000, 10000000, 15000000, 20000000, 20000000};
    uint32_t before = 0;
    for (int visit = 0; visit < 5; ++visit) {
        Ball b = ball_at(140, 175);
        p.frames_until_eject(b, 0xC7);
        EXPECT_EQ(p.score() - before, awards[visit] + 30000u);
        before = p.score();
        EXPECT_EQ(p.r.shown.text, JunkHeapTexts[std::min(visit, 3)]);
        EXPECT_EQ(p.r.shown.offset, 2240);
    }
    EXPECT_EQ(p.f.junk_heap_level, 4);
    EXPECT_EQ(p.lamp(2), kBlinking);
    EXPECT_GT(p.f.skateboard_millions_window, 390);

    // A level above 4 (set from outside) shows the last text.
    p.f.junk_heap_level = 9;
    Ball b = ball_at(140, 175);
    p.frames_until_eject(b, 0xC7);
    EXPECT_EQ(p.r.shown.text, JunkHeapTexts[3]);
}

TEST(PlombarHoles, DisplayToyAwardsAndTheExtraBall) {
    struct Case {
        uint16_t level;
        uint8_t extra_before;
        uint32_t award;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, 100000, "TEDDY BEAR - 100K"},      {2, 0, 1000000, "BASKETBALL - 1M"},
        {3, 0, 5000000, "TOY SWORD - 5M"},        {4, 0, 10000000, "CONTROLLER - 10M"},
        {5, 0, 1000000, "JOYSTICK - EXTRA BALL"}, {6, 0, 1000000, "JOYSTICK - EXTRA BALL"},
        {5, 1, 1000000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Plombar p;
        p.f.display_toy_level = c.level;
        p.g.extra_ball = c.extra_before;
        p.g.sound_request = 0xFFFF;
        Ball b = ball_at(140, 165, 1);
        for (int n = 0; n < 5; ++n) p.frame(b, 0xC6);
        EXPECT_EQ(b.level, 1);  // this hole leaves the level alone
        EXPECT_EQ(p.score(), c.award);
        EXPECT_EQ(p.f.display_toy_level, 1);
        EXPECT_EQ(p.f.assembly_line_level, 2);
        EXPECT_EQ(p.lamp(29), kBlinking);
        EXPECT_EQ(p.lamp(34), kUnlit);
        if (c.text)
            EXPECT_EQ(p.r.shown.text, c.text);
        else
            EXPECT_EQ(p.r.shown.count, 0u);
        if (c.level >= 5) {
            EXPECT_EQ(p.g.extra_ball, 1);
            EXPECT_EQ(p.lamp(61), kLit);
            EXPECT_EQ(p.g.sound_request, c.extra_before ? 0x0B : 0x0D);
            EXPECT_EQ(p.g.pitch_sweep_counter[engine::kFallingSweep], 1);
        } else {
            EXPECT_EQ(p.r.shown.offset, 1920);
            EXPECT_EQ(p.r.shown.effect, 7);
            EXPECT_EQ(p.g.pitch_sweep_counter[engine::kDoubleFallingSweep], 1);
        }
    }
}

TEST(PlombarHoles, UnlitSuperballHoleCountsOncePerVisit) {
    Plombar p;
    Ball b = ball_at(260, 140);
    p.frames_until_eject(b, 0xC5);
    EXPECT_EQ(p.g.bonus_counts[kBonusSuperball], 1);
    EXPECT_EQ(p.r.shown.text, "LEFT RAMP TO LIGHT SUPERBALL");
}

TEST(PlombarHoles, UnlitLockRaisesTheBumperValue) {
    Plombar p;
    Ball b = ball_at(138, 100);
    for (int n = 0; n < 5; ++n) p.frame(b, 0xC4);
    EXPECT_EQ(p.f.bumper_value, 20000u);
    EXPECT_EQ(p.g.sound_now, 0x0E);
    EXPECT_EQ(p.g.sample_rate, 3000);
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.r.shown.text, "BUMPERVALUE NOW");
    EXPECT_EQ(p.r.shown.appended, "      20000");
    EXPECT_EQ(p.r.shown.append_offset, 5500);
    EXPECT_EQ(p.f.bumper_value_shown, 20000);
}

// A hold that ends without its eject leaves no half-counted timer behind, nor its lamp.
TEST(PlombarHoles, TimerDoesNotOutliveItsBall) {
    Plombar p;
    Ball b = ball_at(140, 165);
    for (int n = 0; n < 20; ++n) p.frame(b, 0xC6);  // award given, held
    ASSERT_NE(p.r.kickout_timer[kDisplayToyTimer].value, 0);
    EXPECT_EQ(p.lamp(15), kLit);
    // A tilt: the hole colour is no longer handed on and the ball rolls away.
    p.away_frame(ball_at(200, 300));
    EXPECT_EQ(p.r.kickout_timer[kDisplayToyTimer].value, 0);
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.lamp(15), kUnlit);
    // The next visit is a whole visit with its entry sound and its award.
    p.f.display_toy_level = 2;
    Ball next = ball_at(140, 165);
    p.frame(next, 0xC6);
    EXPECT_EQ(p.g.sound_request, 0x0B);
    EXPECT_EQ(p.r.kickout_timer[kDisplayToyTimer].value, 89);
    const uint32_t before = p.score();
    for (int n = 0; n < 4; ++n) p.frame(next, 0xC6);
    EXPECT_EQ(p.score() - before, 1000000u);

    // The superball window opening while a ball is held in the superball hole: the lit
    // lane kicks the ball away, and the hole starts afresh later.
    Ball s = ball_at(260, 140);
    for (int n = 0; n < 10; ++n) p.frame(s, 0xC5);
    p.f.superball_window = 360;
    p.frame(s, 0xC5);
    EXPECT_EQ(s.vy, 400);
    p.away_frame(ball_at(200, 300));
    EXPECT_EQ(p.r.kickout_timer[kSuperballTimer].value, 0);
}

TEST(PlombarLock, TwoLocksThenMultiballAndJackpot) {
    Plombar p;
    for (int lock = 1; lock <= 2; ++lock) {
        p.f.lock_lit = 1;
        Ball b = ball_at(138, 100, 0, 10, 10);
        for (int n = 0; n < 5; ++n) p.frame(b, 0xC4);
        EXPECT_EQ(p.f.locks_made, lock);
        EXPECT_EQ(b.x, 284);
        EXPECT_EQ(b.y, 336);
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.vy, 0);
        EXPECT_EQ(b.element_cooldown, 30);
        EXPECT_EQ(p.r.kickout_timer[kLockTimer].value, 0);
        EXPECT_EQ(p.r.shown.text, "BALL LOCKED");
        EXPECT_EQ(p.g.sound_request, 0x0D);
        EXPECT_EQ(p.f.assembly_line_level, 2);
        EXPECT_EQ(p.f.lock_lit, 0);
        // Relaunched: the launch resets the level.
        p.r.launch_rules(p.g);
        EXPECT_EQ(p.f.assembly_line_level, 1);
        EXPECT_EQ(p.g.ball_save_timer, 240);
    }
    // The third lit entry readies the multiball; the ball is held and ejected.
    p.f.lock_lit = 1;
    Ball b = ball_at(138, 100);
    p.frames_until_eject(b, 0xC4);
    EXPECT_EQ(p.f.multiball_ready, 1);
    EXPECT_EQ(p.lamp(17), kBlinking);
    EXPECT_EQ(p.lamp(16), kUnlit);
    EXPECT_EQ(b.x, 140);
    // The next award releases three balls (the ball in the hole is slot 0).
    Ball c = ball_at(138, 100);
    for (int n = 0; n < 5; ++n) p.frame(c, 0xC4);
    EXPECT_EQ(p.g.extra_balls_in_play, 2);
    for (int s = 1; s < 3; ++s) {
        EXPECT_EQ(p.g.BallSlot.active[s], 1);
        EXPECT_EQ(p.g.BallSlot.x[s], 291);
    }
    EXPECT_EQ(p.g.BallSlot.y[1], 296);
    EXPECT_EQ(p.g.BallSlot.vy[2], -800);
    EXPECT_EQ(p.f.multiball_ready, 0);
    EXPECT_EQ(p.f.locks_made, 0);
    EXPECT_EQ(p.f.jackpot_lit, 1);
    EXPECT_EQ(p.lamp(1), kBlinking);
    EXPECT_EQ(p.lamp(17), kUnlit);
    EXPECT_EQ(p.r.shown.text, "BALLS RELEASED");
    EXPECT_EQ(p.r.shown.offset, 2240);
    EXPECT_EQ(p.score(), 50000u);
    // The end of the multiball puts the jackpot out.
    p.r.drain_rules(p.g, 0, true);
    EXPECT_EQ(p.f.jackpot_lit, 0);
    EXPECT_EQ(p.lamp(1), kUnlit);
}

TEST(PlombarLock, NoLockWhileExtraBallsAreInPlay) {
    Plombar p;
    p.f.lock_lit = 1;
    p.g.extra_balls_in_play = 1;
    Ball b = ball_at(138, 100);
    for (int n = 0; n < 5; ++n) p.frame(b, 0xC4);
    EXPECT_EQ(p.f.locks_made, 0);
    EXPECT_EQ(p.f.lock_lit, 1);
    EXPECT_EQ(p.f.bumper_value, 20000u);
}

// A ball locked from another slot than 0 goes to slot 0, the one the plunger launches.
TEST(PlombarLock, LockedBallIsAlwaysLaunchable) {
    Plombar p;
    engine::BallSlotBlock& s = p.g.BallSlot;
    s.active[0] = 0;
    s.active[2] = 1;
    s.x[2] = 284;
    s.y[2] = 336;
    s.element_cooldown[2] = 30;
    p.r.frame_rules(p.g);
    EXPECT_EQ(s.active[2], 0);
    EXPECT_EQ(s.active[0], 1);
    EXPECT_EQ(s.x[0], 284);
    EXPECT_EQ(s.y[0], 336);
    EXPECT_EQ(s.element_cooldown[0], 30);
    // With slot 0 in play the other ball stays where it is.
    s.active[1] = 1;
    s.x[1] = 284;
    s.y[1] = 336;
    p.r.frame_rules(p.g);
    EXPECT_EQ(s.active[1], 1);
}

}  // namespace
