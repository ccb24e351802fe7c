// TEMLOW's element handlers that hold no ball, and the common exit: green lights, gates,
// speed trap, ramp exit, targets and MphMultiplier, ramps and speed awards, outlanes, laps,
// the pit stop and the finish line lighting; what the filter lets through while tilted.
#include <gtest/gtest.h>

#include "engine/dispatch.h"
#include "engine/sound.h"
#include "support.h"

namespace {

using namespace tables::temlow;
using ttest::Ball;
using ttest::ball_at;
using ttest::Temlow;

// Each of the first ten C7h hits lights one more lamp, 35 plus the hit number (hit 3 lights lamp
// 38), and scores nothing. The eleventh hit resets green_light_count, puts lamps 36-45 out and
// pays 5,000,000.
TEST(TemlowHandlers, GreenLightsOneByOneThenFiveMillion) {
    Temlow t;
    Ball b = ball_at(100, 300);
    for (int n = 1; n <= 10; ++n) {
        t.hit(b, 0xC7);
        EXPECT_EQ(t.lamp(35 + n), kLit);
        EXPECT_EQ(t.r.shown.text, "GO - GREEN LIGHT");
        EXPECT_EQ(t.g.sound_now, 0x0C);
        EXPECT_EQ(t.g.sample_rate, 9000);
        // Every hit of the ten repeats the same sound 0Ch, rate 9000 and cooldown 15, whichever
        // lamp it lights.
        EXPECT_EQ(t.g.element_cooldown, 15);
    }
    EXPECT_EQ(t.score(), 0u);
    // The eleventh hit, with all ten lamps lit, is the one that pays.
    t.hit(b, 0xC7);
    EXPECT_EQ(t.f.green_light_count, 0);
    for (int n = 36; n <= 45; ++n) EXPECT_EQ(t.lamp(n), kUnlit);
    EXPECT_EQ(t.r.shown.text, "ALL GREEN LIGHTS - 5M");
    EXPECT_EQ(t.score(), 5000000u);
    // The rising sweep's counter is set while the sample rate still reads the 9000 left by the
    // lights' sound.
    EXPECT_EQ(t.g.pitch_sweep_counter[engine::kRisingSweep], 1);
    EXPECT_EQ(t.g.sample_rate, 9000);
}

// Colour C8h is split by y. Row 199 is the race-track gate, whose text depends on vx: negative
// gives "ONTO", zero gives "SHOOTING OFF". From row 200 down it is the one-way gate. That gate
// turns back a ball with vx of 0 or more by moving it one left and one up and negating vx, and
// lets a leftward ball through unchanged.
TEST(TemlowHandlers, RaceTrackGateAndTheOneWayGate) {
    struct Case {
        int y, vx;
        // The text also selects which branch of the checks below applies.
        const char* text;  // nullptr: the one-way gate
        int x_after, vx_after;
        uint8_t lock;
    };
    const Case cases[] = {
        {199, -50, "ONTO THE RACE TRACK", 60, -50, 10},
        {199, 0, "SHOOTING OFF THE RACE TRACK", 60, 0, 10},
        {200, 40, nullptr, 59, -40, 2},
        {200, 0, nullptr, 59, 0, 2},  // vx 0 is turned back too (moved up and left)
        {250, -40, nullptr, 60, -40, 2},
    };
    for (const Case& c : cases) {
        // The key tells the cases apart in failure output; for example, y 200 and vx 40 give
        // 200040.
        SCOPED_TRACE(c.y * 1000 + c.vx);
        Temlow t;
        Ball b = ball_at(60, c.y, 0, c.vx, -100);
        t.hit(b, 0xC8);
        EXPECT_EQ(b.x, c.x_after);
        EXPECT_EQ(b.vx, c.vx_after);
        EXPECT_EQ(t.g.dispatch_lock, c.lock);
        if (c.text) {
            EXPECT_EQ(t.r.shown.text, c.text);
            // The race-track gate sets bit 0 of race_bits. Only the left ramp adds 04h later, and
            // the right ramp adds 02h.
            EXPECT_EQ(t.f.race_bits, 1);
            EXPECT_EQ(t.g.element_cooldown, 10);
            EXPECT_EQ(t.g.sound_now, 0x0F);
            EXPECT_EQ(t.g.sample_rate, 15000);
        } else {
            EXPECT_EQ(t.f.race_bits, 0);
            // Only a turned-back ball, recognised by x_after 59, is moved up a row.
            EXPECT_EQ(b.y, c.x_after == 59 ? c.y - 1 : c.y);
        }
    }
}

// The speed trap measures only at x 200 or less and with vy of -20 or less. Either boundary
// crossed by one (x 201, vy -19) leaves no measurement and cooldown 1. A measured vy of -480
// stores 480 and shows 240, half of it.
TEST(TemlowHandlers, SpeedTrapMeasuresAtTheLeftMouthGoingUpFastEnough) {
    struct Case {
        int x, vy;
        bool measured;
    };
    for (const Case& c : {Case{200, -480, true}, Case{150, -20, true}, Case{201, -480, false}, Case{150, -19, false}}) {
        // The key is x*1000 - vy; for example, 200 and -480 give 200480.
        SCOPED_TRACE(c.x * 1000 - c.vy);
        Temlow t;
        Ball b = ball_at(c.x, 250, 0, 0, c.vy);
        t.hit(b, 0xC9);
        // The ball is put on level 1 whether or not the speed was measured.
        EXPECT_EQ(b.level, 1);
        EXPECT_EQ(t.g.element_cooldown, c.measured ? 15 : 1);
        EXPECT_EQ(t.r.measured_speed, c.measured ? -c.vy : 0);
        EXPECT_EQ(t.r.speedometer_shown, c.measured ? -c.vy / 2 : 0);
    }
}

// The ramp exit only acts on a ball at level 1. A level-0 ball leaves left_ramp_flag and the
// cooldown untouched. A level-1 ball is dropped to level 0 and the flag is cleared.
TEST(TemlowHandlers, RampExitOnlyForABallOnTheRamp) {
    Temlow t;
    t.r.left_ramp_flag = 1;
    Ball on_field = ball_at(40, 250, 0, 10, 20);
    t.hit(on_field, 0xCA);
    EXPECT_EQ(t.r.left_ramp_flag, 1);
    EXPECT_EQ(t.g.element_cooldown, 0);
    Ball high = ball_at(40, 150, 1, 10, 20);
    t.hit(high, 0xCA);
    EXPECT_EQ(high.level, 0);
    EXPECT_EQ(t.r.left_ramp_flag, 0);
    EXPECT_EQ(high.vy, 20);  // above row 200 it rolls on
    Ball low = ball_at(40, 200, 1, 10, 20);
    t.hit(low, 0xCA);
    // At row 200 both velocity components are zeroed, unlike the ball at 150.
    EXPECT_EQ(low.vx, 0);
    EXPECT_EQ(low.vy, 0);
}

// Five targets each set their flag and pay 10,000 once, and a repeat hit changes nothing. The
// sixth completes the bank: it clears all six flags, sets lamps 16-21 blinking and 22-27 lit, sets
// lap bit 80h and raises MphMultiplier by one, up to 6.
TEST(TemlowHandlers, TargetsByHeightAndTheMultiplierUpToSix) {
    Temlow t;
    const int heights[6] = {154, 155, 168, 181, 194, 207};  // targets 1-6 (the first at 154)
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        const uint32_t before = t.score();
        for (int k = 0; k < 6; ++k) {
            // x stays at 270, so the target is picked by the ball's y alone.
            Ball b = ball_at(270, heights[k]);
            t.hit(b, 0xCB);
            if (k < 5) {
                EXPECT_EQ(t.f.target_flags[size_t(k)], 1);
                EXPECT_EQ(t.lamp(16 + k), kUnlit);
                EXPECT_EQ(t.lamp(22 + k), kUnlit);
                // The same target again: nothing.
                t.hit(b, 0xCB);
            }
            // The sound request and cooldown 1 follow every hit, repeat hits included.
            EXPECT_EQ(t.g.sound_request, 1);
            EXPECT_EQ(t.g.element_cooldown, 1);
        }
        // Each round pays 1,050,000 whatever the multiplier, so the multiplier is not applied to
        // the targets.
        EXPECT_EQ(t.score() - before, 5u * 10000u + 1000000u);
        for (size_t k = 0; k < 6; ++k) EXPECT_EQ(t.f.target_flags[k], 0);
        for (int n = 16; n <= 21; ++n) EXPECT_EQ(t.lamp(n), kBlinking);
        for (int n = 22; n <= 27; ++n) EXPECT_EQ(t.lamp(n), kLit);
        EXPECT_EQ(t.f.lap_bits & 0x80, 0x80);
        // The lap bit is cleared so the next round's check sees it set again by that round.
        t.f.lap_bits = 0;
        // The cap holds: round 5 and round 6 both expect 6. Because of this, the text is checked
        // only while round < 6.
        EXPECT_EQ(t.f.MphMultiplier, std::min(round + 1, 6));
        if (round < 6) {
            EXPECT_EQ(t.r.shown.text, std::to_string(round + 1) + "X");
            EXPECT_EQ(t.r.shown.font, kLarge);
            EXPECT_EQ(t.r.shown.appended, "MPH MULTIPLIER INCREASE");
            EXPECT_EQ(t.r.shown.append_offset, 8982);
        }
    }
}

// Colour CFh at x 140 on level 1 is taken as the right ramp. The left-ramp tests use x 139 and
// less. It sets lap bit 20h, race bit 02h and ramp bit 01h, scores nothing and leaves the preset
// rate as it was.
TEST(TemlowHandlers, RightRampScoresNothingAndSweepsFromTheSharedRate) {
    Temlow t;
    t.g.sample_rate = 15000;  // left by the last immediate sound
    Ball b = ball_at(140, 60, 1);
    t.hit(b, 0xCF);
    EXPECT_EQ(t.score(), 0u);
    EXPECT_EQ(t.f.lap_bits, 0x20);
    EXPECT_EQ(t.f.race_bits, 0x02);
    EXPECT_EQ(t.f.ramp_bits, 0x01);
    EXPECT_EQ(t.g.pitch_sweep_counter[engine::kDoubleFallingSweep], 1);
    EXPECT_EQ(t.g.sample_rate, 15000);
    EXPECT_EQ(t.g.element_cooldown, 3);
}

// The left ramp's text and rate come from measured_speed. The pairs 199/200 and 479/480 pin the
// band edges. The score is MphMultiplier times half the speed, rounded down, times 10,000: for
// example, 3 × 99 × 10,000 = 2,970,000 at speed 199.
TEST(TemlowHandlers, LeftRampTextBySpeedAndTheSpeedAwardTimesTheMultiplier) {
    struct Case {
        uint16_t speed;
        const char* text;
        uint16_t rate;
        uint8_t font;
    };
    const Case cases[] = {
        {0, "GET THAT CAR MOVING!", 14000, kMedium},
        {199, "GET THAT CAR MOVING!", 14000, kMedium},
        {200, "SPEED UP!!", 14000, kMedium},
        {300, "240MPH WILL LIGHT BALL LOCK", 13000, kMedium},
        {400, "DOWN THE STRAIGHT AWAY!", 12000, kMedium},
        {440, "RACING THROUGH TURN 1", 10000, kMedium},
        {460, "240MPH WILL LIGHT BALL LOCK", 9000, kMedium},
        {479, "240MPH WILL LIGHT BALL LOCK", 9000, kMedium},
        {480, "DEAD MAN CURVE = LOCK BALL", 6000, kMedium},
        {2001, "DEAD MAN CURVE = LOCK BALL", 6000, kMedium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Temlow t;
        t.r.measured_speed = c.speed;
        t.f.MphMultiplier = 3;
        // x 139 is the right-most of the left ramp, one left of the right ramp's 140.
        Ball b = ball_at(139, 60, 1);
        t.hit(b, 0xCF);
        EXPECT_EQ(t.r.shown.text, c.text);
        EXPECT_EQ(t.r.shown.offset, 9600);
        EXPECT_EQ(t.r.shown.effect, 11);
        EXPECT_EQ(t.r.shown.font, c.font);
        EXPECT_EQ(t.g.sample_rate, c.rate);
        EXPECT_EQ(t.g.pitch_sweep_counter[engine::kSlowRisingSweep], 1);
        // 2001 halves to 1000, which pays 30,000,000 with multiplier 3.
        EXPECT_EQ(t.score(), 3u * (c.speed / 2u) * 10000u);
        EXPECT_EQ(t.f.race_bits, 0x04);
        EXPECT_EQ(t.f.lap_bits, 0x40);
        EXPECT_EQ(t.f.ramp_bits, 0x02);
        EXPECT_EQ(t.r.left_ramp_flag, 1);
        EXPECT_EQ(t.g.element_cooldown, 15);
        // Speeds of 480 and above light the lock and set lamp 3 blinking.
        EXPECT_EQ(t.f.lock_lit, c.speed >= 480 ? 1 : 0);
        if (c.speed >= 480) {
            EXPECT_EQ(t.lamp(3), kBlinking);
        }
    }
}

// At speed 500, the text chosen depends on the lock being lit, on a second ball being active or on
// ball one being locked. When two balls play, the lock stays out; in the other two cases it ends
// up lit. All three pay 2,500,000, which is half of 500 times 10,000.
TEST(TemlowHandlers, LeftRampAtLockSpeedWhenTheLockIsLitOrTwoBallsPlay) {
    struct Case {
        bool lock_lit, two_balls, locked;
        const char* text;
        uint8_t font;
        uint16_t rate;
    };
    const Case cases[] = {
        // Too wide for the medium font: shown in the small font.
        {true, false, false, "BURNING DOWN THE FINAL STRETCH", kSmall, 8000},
        {false, true, false, "BURNING DOWN THE FINAL STRETCH", kSmall, 6000},
        {false, false, true, "DEAD MAN = RELEASE BALLS", kMedium, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Temlow t;
        t.r.measured_speed = 500;
        t.f.lock_lit = c.lock_lit;
        t.f.ball_one_locked = c.locked;
        // Slot 1 active stands for a second ball in play.
        t.g.BallSlot.active[1] = c.two_balls;
        Ball b = ball_at(100, 60, 1);
        t.hit(b, 0xCF);
        EXPECT_EQ(t.r.shown.text, c.text);
        EXPECT_EQ(t.r.shown.font, c.font);
        // The chosen text is also what goes into the message buffer.
        EXPECT_EQ(t.g.message_text.substr(0, t.r.shown.text.size()), c.text) << "the message is shown";
        EXPECT_EQ(t.g.sample_rate, c.rate);
        EXPECT_EQ(t.f.lock_lit, c.two_balls ? 0 : 1);
        EXPECT_EQ(t.score(), 250u * 10000u);
    }
}

// A left-ramp shot during timed mode 2, the tune-up that the pit starts at level 1, pays 5,000,000
// plus the speed award of 150 × 10,000. It ends the mode and readies the pit level.
TEST(TemlowHandlers, TuneUpPaysFiveMillionAndTheSpeedAward) {
    Temlow t;
    t.g.timed_mode = 2;
    t.g.mode_seconds = 9;
    t.f.pit_level_ready = 0;
    t.r.measured_speed = 300;
    Ball b = ball_at(100, 60, 1);
    t.hit(b, 0xCF);
    EXPECT_EQ(t.r.shown.text, "TUNE UP-5M");
    EXPECT_EQ(t.score(), 5000000u + 150u * 10000u);
    EXPECT_EQ(t.g.timed_mode, 0);
    EXPECT_EQ(t.g.mode_seconds, 0);
    EXPECT_EQ(t.f.pit_level_ready, 1);
    EXPECT_EQ(t.g.pitch_sweep_counter[engine::kRisingSweep], 1);
    EXPECT_EQ(t.g.pitch_sweep_counter[engine::kSlowRisingSweep], 1);
    EXPECT_EQ(t.g.pitch_sweep_words[engine::sweep_word::kRisingReplay], 0x0F);
    EXPECT_EQ(t.g.pitch_sweep_words[engine::sweep_word::kRisingFinal], 6);
    EXPECT_EQ(t.g.sample_rate, 20000);
}

// The outlane pays a flat 500,000, with no speed or multiplier applied.
TEST(TemlowHandlers, Outlanes) {
    Temlow t;
    Ball b = ball_at(10, 330);
    t.hit(b, 0xD0);
    EXPECT_EQ(t.r.shown.text, "500,000");
    EXPECT_EQ(t.r.shown.font, kLarge);
    EXPECT_EQ(t.score(), 500000u);
    EXPECT_EQ(t.g.sound_now, 0x0F);
    EXPECT_EQ(t.g.sample_rate, 9000);
    EXPECT_EQ(t.g.element_cooldown, 15);
}

// rules_tail counts a lap only when all eight lap bits are set, then clears them. A lap pays
// 10,000,000 times the lap count, capped at three, so the fourth lap also pays 30,000,000. It also
// puts out lamp 28 plus the lap index capped at 2.
TEST(TemlowTail, LapsPayTenMillionTimesTheLapCappedAtThree) {
    Temlow t;
    const uint32_t pays[] = {10000000, 20000000, 30000000, 30000000};
    const char* texts[] = {"LAP 1 COMPLETE, 10 MIL", "LAP 2 COMPLETE, 20 MIL", "LAP 3 COMPLETE, 30 MIL",
                           "LAP 3 COMPLETE, 30 MIL"};
    for (int lap = 0; lap < 4; ++lap) {
        SCOPED_TRACE(lap);
        const uint32_t before = t.score();
        t.f.lap_bits = 0xFF;
        t.r.rules_tail(t.g);
        EXPECT_EQ(t.f.lap_bits, 0);
        EXPECT_EQ(t.f.lap_count, lap + 1);
        EXPECT_EQ(t.score() - before, pays[lap]);
        EXPECT_EQ(t.lamp(28 + std::min(lap, 2)), kUnlit);
        // Shown in the medium font, which fits the line.
        EXPECT_EQ(t.r.shown.text, texts[lap]);
        EXPECT_EQ(t.r.shown.font, kMedium);
        EXPECT_EQ(t.r.shown.offset, 4800);
        // 22 characters is the length of each lap text.
        EXPECT_EQ(t.g.message_text.substr(0, 22), texts[lap]);
    }
    // Seven bits are no lap.
    t.f.lap_bits = 0x7F;
    t.r.rules_tail(t.g);
    // With 7Fh the count stays at the 4 reached by the loop.
    EXPECT_EQ(t.f.lap_count, 4);
}

// When both ramp bits (3) are set, rules_tail lights the pit stop, clears the bits and sets lamp 5
// blinking. The level rises by one only if pit_level_ready was 1, so level 2 with ready 0 stays 2.
// The lamp put out is 6 plus the old level, no higher than 9 in these cases.
TEST(TemlowTail, BothRampsLightThePitStopAndRaiseItsLevelOnce) {
    struct Case {
        uint16_t level;
        uint8_t ready;
        uint16_t level_after;
        int stage_lamp;
    };
    for (const Case& c : {Case{0, 1, 1, 6}, Case{2, 0, 2, 8}, Case{3, 1, 4, 9}, Case{5, 1, 6, 9}}) {
        SCOPED_TRACE(c.level);
        Temlow t;
        t.f.pit_level = c.level;
        t.f.pit_level_ready = c.ready;
        t.f.ramp_bits = 3;
        t.r.rules_tail(t.g);
        EXPECT_EQ(t.r.pit_stop_lit, 1);
        EXPECT_EQ(t.f.ramp_bits, 0);
        EXPECT_EQ(t.lamp(5), kBlinking);
        EXPECT_EQ(t.lamp(c.stage_lamp), kUnlit);  // level 3: lamp 9, a finish-line lamp
        EXPECT_EQ(t.f.pit_level, c.level_after);
        EXPECT_EQ(t.f.pit_level_ready, 0);
    }
}

// race_bits 3 comes from the gate and the right ramp. The left ramp's 04h completes the race, and
// the finish-line text replaces the speed text.
TEST(TemlowTail, GateAndBothRampsLightTheFinishLineAndReplaceTheRampText) {
    Temlow t;
    t.f.race_bits = 3;
    t.r.measured_speed = 100;
    Ball b = ball_at(100, 60, 1);
    t.hit(b, 0xCF);  // the left ramp completes the race
    EXPECT_EQ(t.f.finish_line_lit, 1);
    for (int n = 9; n <= 12; ++n) EXPECT_EQ(t.lamp(n), kBlinking);
    EXPECT_EQ(t.r.shown.text, "GO FOR THE FINISH LINE");
    EXPECT_EQ(t.g.message_text.substr(0, 22), "GO FOR THE FINISH LINE");
    // Already lit: nothing more.
    const uint32_t count = t.r.shown.count;
    t.r.rules_tail(t.g);
    EXPECT_EQ(t.r.shown.count, count);
}

// At level 1, only CFh, CAh and CCh pass, tilted or not. Tilted at level 0, only C9h, CCh and CDh
// pass. The untilted level-0 case is not checked here.
TEST(TemlowFilter, WhatPassesOnTheRampAndWhileTilted) {
    Temlow t;
    for (int c = 0xAA; c <= 0xD0; ++c) {
        SCOPED_TRACE(c);
        const uint8_t colour = uint8_t(c);
        EXPECT_EQ(engine::trigger_passes(t.g, colour, 1), colour == 0xCF || colour == 0xCA || colour == 0xCC);
        // Tilt is set and cleared inside each step, so the first check always runs untilted.
        t.g.tilted = 1;
        EXPECT_EQ(engine::trigger_passes(t.g, colour, 0), colour == 0xC9 || colour == 0xCC || colour == 0xCD);
        EXPECT_EQ(engine::trigger_passes(t.g, colour, 1), colour == 0xCF || colour == 0xCA || colour == 0xCC);
        t.g.tilted = 0;
    }
}

// While tilted, the left ramp still pays half of 400 times 10,000. Its bit also completes the lap,
// which pays 10,000,000.
TEST(TemlowFilter, TheRampAndTheLapsStillPayWhileTilted) {
    Temlow t;
    t.g.tilted = 1;
    t.r.measured_speed = 400;
    t.f.lap_bits = 0xBF;  // the left ramp's bit completes a lap
    t.g.CurrentBall = {100, 60, 0, 0, 1};
    engine::dispatch_element(t.g, 0xCF);
    EXPECT_EQ(t.f.lap_count, 1);
    EXPECT_EQ(t.score(), 200u * 10000u + 10000000u);
}

}  // namespace
