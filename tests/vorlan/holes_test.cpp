// The kick-out holes: the abyss with its letters, the lower lock's ladder, the lock hole with
// its virtual locks, the multiball, the super jackpot and the rail gate; a hole's timer and
// lamp never outlive its ball.
#include <gtest/gtest.h>

#include "engine/dispatch.h"
#include "engine/sound.h"
#include "support.h"

namespace {

using namespace tables::vorlan;
using vtest::Ball;
using vtest::bench_ball;
using vtest::Vorlan;

// The three kick-out hole colours. Their lamps are 55 for the lock hole, 56 for the lower lock and
// 57 for the abyss.
constexpr uint8_t kLockHole = 0xC4, kLowerLock = 0xC6, kAbyss = 0xC7;

TEST(VorlanHoles, EachHoleHoldsPaysOnceAndEjects) {
    struct Case {
        uint8_t colour;
        int x, y, vx, vy;
        uint8_t cooldown;
        int lamp;
        uint8_t level;  // the abyss is reached from the ramp level too
        uint32_t award;
    };
    // On a fresh table the abyss pays 30,000, the lower lock pays its level-0 25,000, and the lock
    // hole pays nothing while the lock is unlit.
    const Case cases[] = {
        {kAbyss, 23, 294, 150, -100, 25, 57, 1, 30000},
        {kLowerLock, 84, 236, 80, 200, 15, 56, 0, 25000},
        {kLockHole, 204, 95, -30, 100, 15, 55, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.colour));
        Vorlan v;
        // The ball arrives moving, with vx 30 and vy 60, on the level the case gives.
        Ball b = bench_ball(100, 100, 30, 60, c.level);
        // The first contact stops the ball's x motion, drops it to the playfield level, lights the
        // hole's lamp and requests sound 0x0B.
        v.frame(b, c.colour);
        EXPECT_EQ(v.g.sound_request, 0x0B);
        EXPECT_EQ(v.lamp(c.lamp), kLit);
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.level, 0);
        // frames_until_eject counts the frames after the first contact, so every hole holds its
        // ball for 89 frames in all.
        const int n = 1 + v.frames_until_eject(b, c.colour);
        EXPECT_EQ(n, 89);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.vx, c.vx);
        EXPECT_EQ(b.vy, c.vy);
        EXPECT_EQ(b.element_cooldown, c.cooldown);
        EXPECT_EQ(v.lamp(c.lamp), kUnlit);
        EXPECT_EQ(v.score(), c.award);
        // All three kickout timers are back to 0, so no hole stays busy after its ball has left.
        EXPECT_EQ(v.r.kickout_timer[0].value + v.r.kickout_timer[1].value + v.r.kickout_timer[2].value, 0);
    }
}

TEST(VorlanHoles, AbyssLettersRaiseTheLowerLockLevelUpToThree) {
    Vorlan v;
    // Four rounds of five visits each. Letters 1-4 blink lamps 36-39 and show A, B, Y and S.
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        for (int letter = 1; letter <= 4; ++letter) {
            v.visit(kAbyss);
            EXPECT_EQ(v.f.abyss_letters, letter);
            EXPECT_EQ(v.lamp(35 + letter), kBlinking);
            EXPECT_EQ(v.text(), std::string(1, "ABYS"[letter - 1]));
            EXPECT_EQ(v.r.shown.colour, 0x30);
            EXPECT_EQ(v.appended(), "SPELL ABYSS TO ADVANCE");
            EXPECT_EQ(v.r.shown.append_offset, 5479);
        }
        const uint32_t before = v.score();
        // The fifth visit pays 2,000,000, clears the letters and raises lower_lock_level, which
        // stops at 3.
        v.visit(kAbyss);
        EXPECT_EQ(v.score() - before, 2000000u);
        EXPECT_EQ(v.text(), "INTO THE ABYSS");
        EXPECT_EQ(v.appended(), "2 MILLION AND ADVANCE");
        EXPECT_EQ(v.f.abyss_letters, 0);
        for (int n = 36; n <= 40; ++n) EXPECT_EQ(v.lamp(n), kUnlit);
        const int level = std::min(round, 3);
        EXPECT_EQ(v.f.lower_lock_level, level);
        // Below 3, the next level's lamp 51-level blinks and the reached level's lamp 52-level is
        // lit; level 1, for example, blinks 50 and lights 51. At 3, lamps 49-51 are lit and 52
        // blinks.
        if (level < 3) {
            EXPECT_EQ(v.lamp(51 - level), kBlinking);
            EXPECT_EQ(v.lamp(52 - level), kLit);
        } else {
            for (int n = 49; n <= 51; ++n) EXPECT_EQ(v.lamp(n), kLit);
            EXPECT_EQ(v.lamp(52), kBlinking);
        }
    }
}

TEST(VorlanHoles, AFifthAbyssLetterAtLevelTwoWithAnExtraBallPendingDoesNotRaise) {
    Vorlan v;
    v.f.lower_lock_level = 2;
    v.f.abyss_letters = 4;
    // With an extra ball already pending at level 2, the level is not raised to 3, though the
    // 2,000,000 is still paid.
    v.g.extra_ball = 1;
    v.visit(kAbyss);
    EXPECT_EQ(v.score(), 2000000u);
    EXPECT_EQ(v.f.lower_lock_level, 2);
}

TEST(VorlanHoles, ATiltedAbyssHoldsAndEjectsWithoutAnAward) {
    Vorlan v;
    v.g.tilted = 1;
    int frames = 0;
    // visit returns the ejected ball. Entering from level 1, the tilted abyss still holds for 89
    // frames and ejects at x 23, but gives no letter, points or rising sweep.
    const Ball out = v.visit(kAbyss, 100, 100, 1, &frames);
    EXPECT_EQ(frames, 89);
    EXPECT_EQ(out.x, 23);
    EXPECT_EQ(v.f.abyss_letters, 0);
    EXPECT_EQ(v.score(), 0u);
    EXPECT_EQ(v.g.pitch_sweep_counter[engine::kRisingSweep], 0);
    // The other holes refuse a tilted ball.
    Ball b = bench_ball(100, 100);
    v.hit(b, kLockHole);
    v.hit(b, kLowerLock);
    EXPECT_EQ(v.r.kickout_timer[kLockHoleTimer].value, 0);
    EXPECT_EQ(v.r.kickout_timer[kLowerLockTimer].value, 0);
}

TEST(VorlanHoles, TheLowerLockPaysByLevelAndLevelThreeGivesTheExtraBall) {
    const char* texts[] = {"25,000", "1 MILLION", "5 MILLION"};
    const uint32_t values[] = {25000, 1000000, 5000000};
    // Levels 0, 1 and 2 pay 25,000, 1,000,000 and 5,000,000, all on the same text offset and
    // effect, and leave the level unchanged.
    for (uint16_t level = 0; level < 3; ++level) {
        Vorlan v;
        v.f.lower_lock_level = level;
        v.visit(kLowerLock);
        EXPECT_EQ(v.score(), values[level]);
        EXPECT_EQ(v.text(), texts[level]);
        EXPECT_EQ(v.r.shown.offset, 1920);
        EXPECT_EQ(v.r.shown.effect, 7);
        EXPECT_EQ(v.f.lower_lock_level, level);
    }
    Vorlan v;
    v.f.lower_lock_level = 3;
    // Level 3 pays 1,000,000 and awards the extra ball. It then drops to level 2, with lamp 52 out
    // and lamp 49 blinking.
    v.visit(kLowerLock);
    EXPECT_EQ(v.score(), 1000000u);
    EXPECT_EQ(v.text(), "EXTRA BALL");
    EXPECT_EQ(v.r.shown.colour, 0x01);
    EXPECT_EQ(v.g.extra_ball, 1);
    EXPECT_EQ(v.f.lower_lock_level, 2);
    EXPECT_EQ(v.lamp(52), kUnlit);
    EXPECT_EQ(v.lamp(49), kBlinking);
    // Level 3 again with the extra ball pending: the million only.
    v.f.lower_lock_level = 3;
    const uint32_t shown = v.r.shown.count;
    v.visit(kLowerLock);
    EXPECT_EQ(v.score(), 2000000u);
    // shown.count is unchanged, so no text was shown for this visit.
    EXPECT_EQ(v.r.shown.count, shown);
    EXPECT_EQ(v.f.lower_lock_level, 2);
}

// Five frames from the first contact to the award frame of a hole.
void to_award(Vorlan& v, Ball& b, uint8_t colour) {
    // The fifth frame of contact is the award frame, as the lock test checks right after.
    for (int n = 0; n < 5; ++n) v.frame(b, colour);
}

TEST(VorlanLock, ThreeVirtualLocksThenTheMultiballIsReadied) {
    Vorlan v;
    for (int lock = 1; lock <= 3; ++lock) {
        SCOPED_TRACE(lock);
        v.f.lock_lit = 1;
        // Each lock needs the lock lit and all three bullseye flags set, the state the bullseyes
        // leave behind.
        for (size_t i = 0; i < 3; ++i) v.f.bullseye_flags[i] = 1;
        v.g.PlayerState.lamp_list()[18] = kBlinking;
        Ball b = bench_ball(200, 90, 20, 50);
        // A lit lock hole does not eject. The ball goes to the serve point at 284,336, standing
        // still with cooldown 30. The hole's timer is cleared, and lamps 18-21 and 55 go out.
        to_award(v, b, kLockHole);
        EXPECT_EQ(v.f.locks_made, lock);
        EXPECT_EQ(v.f.lock_lit, 0);
        EXPECT_EQ(b.x, 284);
        EXPECT_EQ(b.y, 336);
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.vy, 0);
        EXPECT_EQ(b.element_cooldown, 30);
        EXPECT_EQ(v.text(), "BALL LOCKED");
        EXPECT_EQ(v.g.sound_request, 0x0D);
        EXPECT_EQ(v.r.kickout_timer[kLockHoleTimer].value, 0);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(v.f.bullseye_flags[i], 0);
        for (int n = 18; n <= 21; ++n) EXPECT_EQ(v.lamp(n), kUnlit);
        EXPECT_EQ(v.lamp(55), kUnlit);
        // The next visit is a first contact.
        Ball again = bench_ball(200, 90, 20, 50);
        v.g.sound_request = 0;
        // Another ball entering starts the 89-frame timer afresh with sound 0x0B. The reset below
        // keeps that timer from running into the next round.
        v.hit(again, kLockHole);
        EXPECT_EQ(v.g.sound_request, 0x0B);
        EXPECT_EQ(v.r.kickout_timer[kLockHoleTimer].value, 89);
        v.r.kickout_timer[kLockHoleTimer].reset();
    }
    v.f.lock_lit = 1;
    const uint32_t before = v.score();
    int frames = 0;
    // A fourth lit lock with three already made is held and ejected as usual. It readies the
    // multiball with lamp 31 blinking and pays 50,000.
    const Ball out = v.visit(kLockHole, 200, 90, 0, &frames);
    EXPECT_EQ(frames, 89);  // held and ejected as usual
    EXPECT_EQ(out.x, 204);
    EXPECT_EQ(v.f.multiball_ready, 1);
    EXPECT_EQ(v.f.locks_made, 3);
    EXPECT_EQ(v.lamp(31), kBlinking);
    EXPECT_EQ(v.text(), "SHOOT MULTI-BALL");
    EXPECT_EQ(v.score() - before, 50000u);
}

TEST(VorlanLock, ALockedBallFromAnotherSlotWaitsInSlotZero) {
    Vorlan v;
    // Slot 0 is empty while slot 2 rests at the serve point. One frame moves that ball into slot 0
    // and frees slot 2.
    v.g.BallSlot.active[0] = 0;
    v.g.BallSlot.active[2] = 1;
    v.g.BallSlot.x[2] = 284;
    v.g.BallSlot.y[2] = 336;
    v.g.BallSlot.level[2] = 0;
    v.frames(1);
    EXPECT_EQ(v.g.BallSlot.active[0], 1);
    EXPECT_EQ(v.g.BallSlot.active[2], 0);
    EXPECT_EQ(v.g.BallSlot.x[0], 284);
    EXPECT_EQ(v.g.BallSlot.y[0], 336);
}

TEST(VorlanLock, WithExtraBallsInPlayTheLitLockTogglesTheGate) {
    Vorlan v;
    v.f.lock_lit = 1;
    v.g.extra_balls_in_play = 2;
    // With extra balls in play, the lit lock is not used: locks_made stays 0 and the visit toggles
    // the gate open.
    v.visit(kLockHole);
    EXPECT_EQ(v.f.lock_lit, 1);
    EXPECT_EQ(v.f.locks_made, 0);
    EXPECT_EQ(v.f.abyss_accessible, 1);
}

TEST(VorlanLock, TheSuperJackpotPaysFiftyMillionOnce) {
    Vorlan v;
    v.f.super_jackpot_lit = 1;
    v.g.PlayerState.lamp_list()[15] = kBlinking;
    // The super jackpot pays 50,000,000, clears its flag and lamp 15, and takes the place of the
    // visit's gate toggle.
    v.visit(kLockHole);
    EXPECT_EQ(v.score(), 50000000u);
    EXPECT_EQ(v.text(), "SUPER JACKPOT! 50MIL");
    EXPECT_EQ(v.f.super_jackpot_lit, 0);
    EXPECT_EQ(v.lamp(15), kUnlit);
    EXPECT_EQ(v.f.abyss_accessible, 0);  // the gate stays
}

TEST(VorlanRailGate, TheLockHoleTogglesTheGateInTheMap) {
    Vorlan v;
    // Both rows of every gate cell must carry the colour.
    auto gate_is = [&](uint8_t colour) {
        for (const auto& p : RailGateCells) {
            if (engine::map_colour(v.g, p.x, p.y) != colour || engine::map_colour(v.g, p.x, p.y + 1) != colour)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(gate_is(kRailGateClosed));  // written at the launch
    EXPECT_EQ(v.lamp(54), kBlinking);
    // Each visit to the unlit lock hole toggles abyss_accessible, rewrites every gate cell in the
    // map and swaps lamps 53 and 54. It pays nothing.
    v.visit(kLockHole);
    EXPECT_EQ(v.f.abyss_accessible, 1);
    EXPECT_TRUE(gate_is(kRailGateOpen));
    EXPECT_EQ(v.text(), "ABYSS IS NOW ACCESSIBLE");
    EXPECT_EQ(v.lamp(53), kLit);
    EXPECT_EQ(v.lamp(54), kUnlit);
    EXPECT_EQ(v.score(), 0u);
    v.visit(kLockHole);
    EXPECT_EQ(v.f.abyss_accessible, 0);
    EXPECT_TRUE(gate_is(kRailGateClosed));
    EXPECT_EQ(v.text(), "ABYSS IS NOT ACCESSIBLE");
    EXPECT_EQ(v.lamp(53), kUnlit);
    EXPECT_EQ(v.lamp(54), kLit);
    // The launch writes the current player's gate again.
    v.f.abyss_accessible = 1;
    // launch_rules writes the gate cells from the current abyss_accessible flag.
    v.r.launch_rules(v.g);
    EXPECT_TRUE(gate_is(kRailGateOpen));
    EXPECT_EQ(RailGateCells.size(), 22u);
    EXPECT_EQ(RailGateCells[11].x, 13);
    EXPECT_EQ(RailGateCells[11].y, 284);
}

TEST(VorlanHoles, ATiltDuringAHoldEmptiesTheHoleAndPutsItsLampOut) {
    for (auto [colour, lamp] : {std::pair{kLockHole, 55}, std::pair{kLowerLock, 56}}) {
        Vorlan v;
        Ball b = bench_ball(200, 90, 20, 50);
        // Ten frames take the hold past its fifth-frame award while the lamp is still lit.
        for (int n = 0; n < 10; ++n) v.frame(b, colour);  // past the award frame
        ASSERT_EQ(v.lamp(lamp), kLit);
        v.g.tilted = 1;
        v.frame(b, colour);  // refused: the ball rolls out
        v.frames(1);
        // One frame after the refusal, the hold's timer is 0 and its lamp is out.
        EXPECT_EQ(v.r.kickout_timer[colour == kLockHole ? kLockHoleTimer : kLowerLockTimer].value, 0);
        EXPECT_EQ(v.lamp(lamp), kUnlit);
        // The next visit, untilted, is a first contact with its award.
        v.g.tilted = 0;
        // Level 1, so the lower lock's next first contact pays 1,000,000. For the lock hole, this
        // visit toggles the gate back shut.
        v.f.lower_lock_level = 1;
        const uint32_t before = v.score();
        v.visit(colour);
        if (colour == kLowerLock) {
            EXPECT_EQ(v.score() - before, 1000000u);
        } else {
            EXPECT_EQ(v.f.abyss_accessible, 0);  // opened by the first visit, closed by this one
        }
    }
}

}  // namespace
