// TEMLOW's five holes: hold, award in the fifth contact frame, eject in the 89th; the pairs
// that share a timer told apart by x; the saucers', pit's, curve's and blow-out hole's
// awards; the lock and two-ball play with both jackpots; the service modes and the mystery.
#include <gtest/gtest.h>

#include "engine/sound.h"
#include "support.h"

namespace {

using namespace tables::temlow;
using ttest::Ball;
using ttest::ball_at;
using ttest::Temlow;

// Each row describes one hole: where the ball enters, where it is held, where and how fast it
// leaves, its lamp, its lap bit, its bonus counter and the award paid in frame 5.
struct HoleCase {
    const char* name;
    uint8_t colour;
    int x, y;          // where the ball comes in
    // While held the ball is pinned here, which may differ from the entry point; for example, the
    // finish line moves it from 30,180 to 27,187.
    int held_x, held_y;
    int eject_x, eject_y, vx, vy;
    int lamp;
    uint8_t lap_bit;
    int bonus;         // bonus_counts index (-1 none)
    uint32_t award;
};

// The first frame sets sound 0Bh, puts the hole's lamp out, sets its lap bit and counts its bonus.
// Until frame 89 the ball is held with override 1 and cooldown 1. Frame 89 ejects it, sets
// cooldown 15 and relights the lamp, and leaves every kickout timer at 0.
TEST(TemlowHoles, AwardInTheFifthContactFrameAndEjectInThe89th) {
    const HoleCase cases[] = {
        {"extra ball", 0xCC, 236, 30, 236, 30, 234, 27, -80, 0, 50, 0x01, -1, 0},
        {"finish line", 0xCC, 30, 180, 27, 187, 28, 191, 0, 30, 52, 0x02, kBonusFinishLines, 500000},
        {"pit", 0xCD, 170, 150, 170, 150, 133, 110, 25, 150, 51, 0x04, kBonusPitStops, 500000},
        {"curve", 0xCD, 230, 70, 230, 70, 133, 110, 25, 150, 53, 0x08, kBonusCurves, 100000},
        {"blow-out", 0xCE, 180, 25, 180, 25, 197, 18, 150, -100, 49, 0x10, kBonusBlowouts, 100000},
    };
    for (const HoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Temlow t;
        // The ball enters moving. The loop takes any non-zero velocity as the eject, so holding
        // must stop the ball from the first frame.
        Ball b = ball_at(c.x, c.y, 0, 30, 60);
        int award_frame = 0, eject_frame = 0;
        uint32_t score = 0;
        // Running up to 95 frames lets a late eject show as a wrong frame number instead of
        // passing.
        for (int n = 1; n <= 95 && !eject_frame; ++n) {
            t.frame(b, c.colour);
            if (n == 1) {
                EXPECT_EQ(t.g.sound_request, 0x0B);
                EXPECT_EQ(t.lamp(c.lamp), kUnlit);
                EXPECT_EQ(t.f.lap_bits, c.lap_bit);
                if (c.bonus >= 0) {
                    EXPECT_EQ(t.g.bonus_counts[size_t(c.bonus)], 1);
                }
            }
            // Any change of score marks the award frame, and a second change fails the test.
            if (t.score() != score) {
                EXPECT_EQ(award_frame, 0) << "a second award";
                award_frame = n;
                score = t.score();
            }
            if (b.vx != 0 || b.vy != 0) {
                eject_frame = n;
                break;
            }
            EXPECT_EQ(b.override, 1);
            EXPECT_EQ(b.x, c.held_x);
            EXPECT_EQ(b.y, c.held_y);
            EXPECT_EQ(t.g.element_cooldown, 1);
        }
        // The extra-ball saucer's first visit pays nothing ("1 OF 8"), so its award frame stays 0.
        EXPECT_EQ(award_frame, c.award ? 5 : 0);
        EXPECT_EQ(score, c.award);
        EXPECT_EQ(eject_frame, 89);
        EXPECT_EQ(b.x, c.eject_x);
        EXPECT_EQ(b.y, c.eject_y);
        EXPECT_EQ(b.vx, c.vx);
        EXPECT_EQ(b.vy, c.vy);
        EXPECT_EQ(t.g.element_cooldown, 15);
        EXPECT_EQ(t.g.sound_request, 0x0B);
        EXPECT_EQ(t.lamp(c.lamp), kLit);
        // The pit and the curve share CDh, and either eject leaves both lamps 51 and 53 lit.
        if (c.colour == 0xCD) {
            EXPECT_EQ(t.lamp(51), kLit);
            EXPECT_EQ(t.lamp(53), kLit);
        }
        for (const engine::KickoutTimer& k : t.r.kickout_timer) EXPECT_EQ(k.value, 0);
    }
}

// The pairs are told apart by x, with >= for the first contact and > for the award and the
// eject: a ball held at exactly 140 (200) gets the right-hand first contact and the
// left-hand award and eject.
TEST(TemlowHoles, ThePairsAtExactly140And200) {
    {
        Temlow t;
        // At exactly 140, the first contact counts as the extra-ball saucer's lap bit, but
        // extra_ball_hits is never raised.
        Ball b = ball_at(140, 100);
        for (int n = 1; n <= 89; ++n) t.frame(b, 0xCC);
        EXPECT_EQ(t.f.lap_bits, 0x01);     // the extra-ball saucer's first contact
        EXPECT_EQ(t.f.extra_ball_hits, 0);
        EXPECT_EQ(t.score(), 500000u);     // the finish line's award
        EXPECT_EQ(b.x, 28);                // and its eject
        EXPECT_EQ(b.y, 191);
    }
    {
        Temlow t;
        Ball b = ball_at(200, 100);
        for (int n = 1; n <= 5; ++n) t.frame(b, 0xCD);
        EXPECT_EQ(t.f.lap_bits, 0x08);     // the curve's first contact
        EXPECT_EQ(t.g.bonus_counts[kBonusCurves], 1);
        EXPECT_EQ(t.r.shown.text, "NOT READY FOR PIT STOP");  // the pit's award
    }
    {
        // One column right, x 141 and 201 fall on the right-hand hole for every step.
        Temlow t;
        Ball b = ball_at(141, 100);
        for (int n = 1; n <= 5; ++n) t.frame(b, 0xCC);
        EXPECT_EQ(t.f.extra_ball_hits, 1);
        Temlow u;
        Ball c = ball_at(201, 100);
        for (int n = 1; n <= 5; ++n) u.frame(c, 0xCD);
        EXPECT_EQ(u.r.shown.text, "CAR 1 ENTERS THE CURVES");
    }
}

// The tilt blocks the award but not the lap bit or the eject. x 230 lies right of both 140 and
// 200.
TEST(TemlowHoles, NoAwardWhileTiltedButTheLapBitIsSet) {
    for (uint8_t colour : {uint8_t(0xCC), uint8_t(0xCD)}) {
        Temlow t;
        t.g.tilted = 1;
        Ball b = ball_at(230, 70);
        for (int n = 1; n <= 89; ++n) t.frame(b, colour);
        EXPECT_EQ(t.score(), 0u);
        EXPECT_NE(t.f.lap_bits, 0);
        EXPECT_EQ(b.vx != 0 || b.vy != 0, true);  // ejected all the same
    }
}

// The extra-ball saucer: visits 1-7 count, the 8th gives the extra ball, then each group
// of eight pays its millions.
TEST(TemlowHoles, ExtraBallSaucerCountsTowardsEight) {
    // Each case gives a visit number, the text it shows and what it pays.
    struct Case {
        uint16_t visit;
        const char* text;
        uint32_t pays;
    };
    const Case cases[] = {
        {1, "1 OF 8 FOR EXTRABALL", 0},  {7, "7 OF 8 FOR EXTRABALL", 0},
        {8, "EXTRA BALL", 0},            {9, "1 OF 8 FOR 10 MIL", 0},
        {16, "TEN MILLION", 10000000},   {17, "1 OF 8 FOR 15 MIL", 0},
        {24, "FIFTEEN MILLION", 15000000}, {40, "TWENTY FIVE MILLION", 25000000},
        {41, "1 OF 8 FOR 30 MIL", 0},    {48, "THIRTY MILLION", 30000000},
        {96, "THIRTY MILLION", 30000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visit);
        Temlow t;
        // The count is preset to one less, so five frames of a single visit land on that visit.
        // For example, preset 15 becomes 16 and pays "TEN MILLION". Each later group pays
        // 5,000,000 more, up to 30,000,000, so visit 96 still pays 30,000,000.
        t.f.extra_ball_hits = uint16_t(c.visit - 1);
        Ball b = ball_at(236, 30);
        for (int n = 1; n <= 5; ++n) t.frame(b, 0xCC);
        EXPECT_EQ(t.f.extra_ball_hits, c.visit);
        EXPECT_EQ(t.r.shown.text, c.text);
        EXPECT_EQ(t.score(), c.pays);
        // Only the eighth visit gives the extra ball.
        EXPECT_EQ(t.g.extra_ball, c.visit == 8 ? 1 : 0);
        if (c.visit == 8) {
            EXPECT_EQ(t.lamp(46), kBlinking);
            EXPECT_EQ(t.r.shown.font, kLarge);
            // The fast sweep's final word 0 is the slow sweep's replayed word: it replays 0.
            EXPECT_EQ(t.g.pitch_sweep_counter[engine::kSlowRisingSweep], 1);
            EXPECT_EQ(t.g.pitch_sweep_counter[engine::kRisingSweep], 1);
            EXPECT_EQ(t.g.pitch_sweep_words[engine::sweep_word::kRisingFinal], 0);
            EXPECT_EQ(t.g.pitch_sweep_words[engine::sweep_word::kRisingReplay], 0x0D);
        }
    }
}

// Each lit visit pays the next place: third, then second, then first, with first repeating. Each
// visit puts out that place's lamp, sets lamps 9-12 lit, clears finish_line_lit and race_bits, and
// counts finish_places.
TEST(TemlowHoles, FinishLineSaucerPaysThePlacesWhenLit) {
    Temlow t;
    const char* texts[] = {"THIRD PLACE-3M", "SECOND PLACE-10M", "FIRST PLACE-35M", "FIRST PLACE-35M"};
    const uint32_t pays[] = {3000000, 10000000, 35000000, 35000000};
    const int lamps[] = {15, 14, 13, 13};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Both are set again each round because every award clears them.
        t.f.finish_line_lit = 1;
        t.f.race_bits = 7;
        const uint32_t before = t.score();
        // x 30 is left of 140, so colour CCh here is the finish line.
        Ball b = ball_at(30, 180);
        for (int n = 1; n <= 89; ++n) t.frame(b, 0xCC);
        EXPECT_EQ(t.score() - before, pays[k]);
        EXPECT_EQ(t.r.shown.text, texts[k]);
        EXPECT_EQ(t.r.shown.effect, 3);  // the endless wave: it stays until replaced
        EXPECT_EQ(t.lamp(lamps[k]), kUnlit);
        for (int n = 9; n <= 12; ++n) EXPECT_EQ(t.lamp(n), kLit);
        EXPECT_EQ(t.f.finish_line_lit, 0);
        EXPECT_EQ(t.f.race_bits, 0);
        EXPECT_EQ(t.f.finish_places, k + 1);
    }
}

// A set left_ramp_flag makes the finish line skip its award for one visit and clears the flag; the
// hold, the counting and the eject still happen. The next visit pays the unlit 500,000.
TEST(TemlowHoles, AfterTheLeftRampTheFinishLineSkipsItsAwardOnce) {
    Temlow t;
    t.r.left_ramp_flag = 1;
    Ball b = ball_at(30, 180);
    for (int n = 1; n <= 89; ++n) t.frame(b, 0xCC);
    EXPECT_EQ(t.score(), 0u);
    EXPECT_EQ(t.r.left_ramp_flag, 0);
    EXPECT_EQ(t.f.lap_bits, 0x02);  // held, counted and ejected
    EXPECT_EQ(t.g.bonus_counts[kBonusFinishLines], 1);
    EXPECT_EQ(b.y, 191);
    // The eject left cooldown 15. Clearing it lets the second visit count at once.
    t.g.element_cooldown = 0;
    Ball again = ball_at(30, 180);
    for (int n = 1; n <= 5; ++n) t.frame(again, 0xCC);
    EXPECT_EQ(t.score(), 500000u);
}

// Each row gives the pit's state before a visit and the text, pay and timed mode expected after.
struct PitCase {
    const char* name;
    uint8_t jackpot_lit;
    uint8_t timed_mode;
    uint16_t pit_level;
    uint8_t pit_stop_lit;
    const char* text;
    uint32_t pays;
    uint8_t mode_after;
    uint16_t seconds_after;
};

// The pit's awards are tried in order. A lit jackpot wins even over a lit pit at level 2, and a
// running refuel mode wins over starting a new mode. Next comes the pit stop's lighting and level:
// lit at level 0 is "not ready", unlit is "shoot ramps", levels 1-3 start modes 2-4 with 15
// seconds, and level 4 pays the mystery. Every case leaves jackpot_lit at 0.
TEST(TemlowHoles, PitAwardsInTheirOrder) {
    const PitCase cases[] = {
        {"jackpot", 1, 1, 2, 1, "JACKPOT!!", 40000000, 0, 0},
        {"refuel", 0, 4, 3, 1, "REFUELED-15M", 15000000, 0, 0},
        {"not ready", 0, 0, 0, 1, "NOT READY FOR PIT STOP", 500000, 0, 0},
        {"not lit", 0, 0, 1, 0, "SHOOT RAMPS TO LIGHT PITSTOP", 0, 0, 0},
        {"tune-up", 0, 0, 1, 1, "PIT STOP", 0, 2, 15},
        {"tyres", 0, 0, 2, 1, "PIT STOP", 0, 3, 15},
        {"refuel mode", 0, 0, 3, 1, "PIT STOP", 0, 4, 15},
        {"mystery", 0, 0, 4, 1, "MYSTERY BONUS", 12000000, 0, 0},
    };
    for (const PitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Temlow t;
        t.r.jackpot_lit = c.jackpot_lit;
        t.g.timed_mode = c.timed_mode;
        // A running mode gets 10 seconds. The pays that end it are expected to leave 0 seconds.
        t.g.mode_seconds = c.timed_mode ? 10 : 0;
        t.f.pit_level = c.pit_level;
        t.r.pit_stop_lit = c.pit_stop_lit;
        t.f.pit_level_ready = 0;
        // The preset mystery value is what the level-4 case must pay.
        t.f.mystery_value = 12000000;
        // x 170 is left of 200, so colour CDh here is the pit.
        Ball b = ball_at(170, 150);
        for (int n = 1; n <= 5; ++n) t.frame(b, 0xCD);
        EXPECT_EQ(t.r.shown.text, c.text);
        EXPECT_EQ(t.score(), c.pays);
        EXPECT_EQ(t.g.timed_mode, c.mode_after);
        EXPECT_EQ(t.g.mode_seconds, c.seconds_after);
        EXPECT_EQ(t.r.jackpot_lit, 0);
        const std::string name = c.name;
        if (name == "jackpot") {
            EXPECT_EQ(t.r.shown.appended, "   40000000");
            EXPECT_EQ(t.r.shown.append_offset, 10630);
        }
        if (name == "refuel" || name == "mystery") {
            EXPECT_EQ(t.f.pit_level_ready, 1);
        }
        if (name == "tune-up" || name == "mystery") {
            EXPECT_EQ(t.lamp(5), kLit);
            EXPECT_EQ(t.r.pit_stop_lit, 0);
            // The tune-up and the mystery both leave mode_tick at -40.
            EXPECT_EQ(t.g.mode_tick, -40);
        }
        if (name == "mystery") {
            // The mystery puts the level back to 0 and relights stage lamps 6-8.
            EXPECT_EQ(t.f.pit_level, 0);
            for (int n = 6; n <= 8; ++n) EXPECT_EQ(t.lamp(n), kLit);
            EXPECT_EQ(t.r.shown.appended, "   12000000");
            EXPECT_EQ(t.r.shown.append_offset, 10607);
        }
        if (name == "not ready" || name == "not lit") {
            EXPECT_EQ(t.g.sound_now, 0x0D);
            EXPECT_EQ(t.g.sample_rate, 6000);
        }
    }
}

// A lit jackpot in mode 1 pays double jackpot_value and ends the mode. Mode 3 pays 10,000,000 for
// new tyres and readies the pit level. Otherwise visit n pays n × 100,000 and the text adds
// 1,000,000 to the mystery.
TEST(TemlowHoles, BlowOutHoleAwardsInTheirOrder) {
    {
        Temlow t;
        t.r.jackpot_lit = 1;
        t.g.timed_mode = 1;
        t.g.mode_seconds = 20;
        t.f.jackpot_value = 45000000;
        Ball b = ball_at(180, 25);
        for (int n = 1; n <= 5; ++n) t.frame(b, 0xCE);
        EXPECT_EQ(t.r.shown.text, "DOUBLE JACKPOT");
        EXPECT_EQ(t.score(), 90000000u);
        EXPECT_EQ(t.r.jackpot_lit, 0);
        EXPECT_EQ(t.g.timed_mode, 0);
        EXPECT_EQ(t.r.shown.appended, "   45000000");
    }
    {
        Temlow t;
        t.g.timed_mode = 3;
        t.g.mode_seconds = 5;
        t.f.pit_level_ready = 0;
        Ball b = ball_at(180, 25);
        for (int n = 1; n <= 5; ++n) t.frame(b, 0xCE);
        EXPECT_EQ(t.r.shown.text, "NEW TIRES-10M");
        EXPECT_EQ(t.score(), 10000000u);
        EXPECT_EQ(t.g.timed_mode, 0);
        EXPECT_EQ(t.f.pit_level_ready, 1);
    }
    {
        Temlow t;
        for (uint32_t visit = 1; visit <= 3; ++visit) {
            const uint32_t before = t.score();
            Ball b = ball_at(180, 25);
            for (int n = 1; n <= 89; ++n) t.frame(b, 0xCE);
            // Cleared so the next visit is counted at once instead of waiting out the eject's
            // cooldown 15.
            t.g.element_cooldown = 0;
            EXPECT_EQ(t.score() - before, visit * 100000u);
            EXPECT_EQ(t.r.shown.text, "1M ADDED TO MYSTERY BONUS");
            EXPECT_EQ(t.r.shown.append_offset, 10590);
        }
        EXPECT_EQ(t.f.blowout_hits, 3);
        // After three visits, mystery_value and blowout_hits agree with one step per visit.
        EXPECT_EQ(t.f.mystery_value, 13000000u);
    }
}

// With upper_kick_window non-zero, the curve pays 2,000,000 with a rising sweep instead of its
// plain text.
TEST(TemlowHoles, CurvePaysTwoMillionInTheUpperKickWindow) {
    Temlow t;
    t.g.upper_kick_window = 10;
    Ball b = ball_at(230, 70);
    for (int n = 1; n <= 5; ++n) t.frame(b, 0xCD);
    EXPECT_EQ(t.r.shown.text, "2,000,000");
    EXPECT_EQ(t.score(), 2000000u);
    EXPECT_EQ(t.g.pitch_sweep_counter[engine::kRisingSweep], 1);
}

// The lock, the two-ball launch and both jackpots, as the holes and the drain play them.
TEST(TemlowHoles, LockThenTwoBallPlayThenTheJackpots) {
    Temlow t;
    engine::BallSlotBlock& s = t.g.BallSlot;
    // The lit curve hole locks ball 1: it goes back to the shooter lane and rests there.
    t.f.lock_lit = 1;
    Ball b = ball_at(230, 70);
    for (int n = 1; n <= 5; ++n) t.frame(b, 0xCD);
    EXPECT_EQ(t.r.shown.text, "BALL 1 LOCKED");
    EXPECT_EQ(t.f.ball_one_locked, 1);
    EXPECT_EQ(t.f.lock_lit, 0);
    EXPECT_EQ(t.lamp(3), kLit);
    EXPECT_EQ(t.lamp(51), kLit);
    EXPECT_EQ(t.lamp(53), kLit);
    // The locked ball takes slot 0 and rests at the shooter lane's serve point, 284,336; slot 1
    // stays free.
    EXPECT_EQ(s.active[0], 1);
    EXPECT_EQ(s.active[1], 0);
    EXPECT_EQ(s.x[0], 284);
    EXPECT_EQ(s.y[0], 336);
    EXPECT_EQ(s.vx[0], 0);
    EXPECT_EQ(s.vy[0], 0);
    EXPECT_EQ(b.override, 0);  // the slot is not written back with the held ball
    // The timer is already 0 at the award frame, so the lock ends the hold there instead of at
    // frame 89.
    EXPECT_EQ(t.r.kickout_timer[kCurvePitTimer].value, 0);
    EXPECT_EQ(t.g.element_cooldown, 15);

    // The next curve visit is a first contact again, and plain without the lock lit.
    t.g.element_cooldown = 0;
    // 0xFFFF cannot be left over, so reading 0Bh proves this first frame wrote it.
    t.g.sound_request = 0xFFFF;
    Ball again = ball_at(230, 70);
    t.frame(again, 0xCD);
    EXPECT_EQ(t.g.sound_request, 0x0B);
    // The first contact puts lamp 53 out again, as for any hole.
    EXPECT_EQ(t.lamp(53), kUnlit);
    for (int n = 2; n <= 89; ++n) t.frame(again, 0xCD);
    EXPECT_EQ(t.r.shown.text, "CAR 1 ENTERS THE CURVES");

    // Lit again: the two-ball launch. Both balls move.
    t.f.lock_lit = 1;
    t.g.element_cooldown = 0;
    Ball third = ball_at(230, 70);
    for (int n = 1; n <= 5; ++n) t.frame(third, 0xCD);
    EXPECT_EQ(t.r.shown.text, "BALL LAUNCHED");
    EXPECT_EQ(t.f.ball_one_locked, 0);
    EXPECT_EQ(s.active[0], 1);
    EXPECT_EQ(s.active[1], 1);
    EXPECT_EQ(s.x[0], 284);
    // Ball 1 is fired from the lane at vy -300. Ball 2 starts from the blow-out hole's eject point
    // and velocity, the same as in the first test's blow-out row.
    EXPECT_EQ(s.vy[0], -300);
    EXPECT_EQ(s.x[1], 197);
    EXPECT_EQ(s.y[1], 18);
    EXPECT_EQ(s.vx[1], 150);
    EXPECT_EQ(s.vy[1], -100);
    EXPECT_EQ(t.g.timed_mode, 1);
    // The launch starts timed mode 1 with 45 seconds and lights the jackpot that the pit and the
    // blow-out hole pay.
    EXPECT_EQ(t.g.mode_seconds, 45);
    EXPECT_EQ(t.g.mode_tick, -40);
    EXPECT_EQ(t.r.jackpot_lit, 1);
    EXPECT_EQ(t.g.element_cooldown, 20);
    EXPECT_EQ(t.r.kickout_timer[kCurvePitTimer].value, 0);

    // With two balls in play a lit curve gives the plain award and puts the lock out.
    t.f.lock_lit = 1;
    t.g.element_cooldown = 0;
    Ball fourth = ball_at(230, 70);
    for (int n = 1; n <= 5; ++n) t.frame(fourth, 0xCD);
    EXPECT_EQ(t.r.shown.text, "CAR 1 ENTERS THE CURVES");
    EXPECT_EQ(t.f.lock_lit, 0);
    // The second ball stays in play, and the lock is put out instead of taken.
    EXPECT_EQ(s.active[1], 1);
}

}  // namespace
