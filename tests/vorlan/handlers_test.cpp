// The element handlers: S-T-A-R lanes, bullseyes, the asteroid/comet ramp with the planet
// awards, hyperspace, the station flyby, the windows, the outlanes and the bumper hook.
#include <gtest/gtest.h>

#include "engine/end_of_ball.h"
#include "engine/sound.h"
#include "support.h"

namespace {

using namespace tables::vorlan;
using vtest::Ball;
using vtest::bench_ball;
using vtest::Vorlan;

// Colours of the elements under test. The lane handler picks a lane from the ball's x rather than
// from the colour, which is why one colour, 0xC1, serves all four S-T-A-R lanes.
constexpr uint8_t kLanes = 0xC1, kRamp = 0xC2, kHyperspace = 0xC3, kFlyby = 0xC5, kOutlanes = 0xCC;

TEST(VorlanLanes, LanesByXScoreOnceAndAllFourLightTheMultiplierAdvance) {
    Vorlan v;
    // Each pair of x values sits on either side of a lane boundary, and lanes[] gives the lane
    // each one must land in. For example, 111 falls in lane 0 and 112 in lane 1, and 156 in lane 2
    // and 157 in lane 3.
    const int xs[] = {111, 112, 134, 135, 156, 157};
    const int lanes[] = {0, 1, 1, 2, 2, 3};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(xs[i]);
        // A fresh table for each x, so every hit here is the first hit on its lane and no earlier
        // lane state carries over.
        Vorlan t;
        Ball b = bench_ball(xs[i], 40);
        t.hit(b, kLanes);
        EXPECT_EQ(t.lamp(3 + lanes[i]), kLit);
        EXPECT_EQ(t.f.multiplier_lane_flags[size_t(lanes[i])], 1);
        EXPECT_EQ(t.score(), 10000u);
        EXPECT_EQ(t.g.sound_request, 9);
        EXPECT_EQ(b.element_cooldown, 10);
        t.hit(b, kLanes);  // made already
        EXPECT_EQ(t.score(), 10000u);
        // A made lane pays nothing on a repeat hit, but it sets the longer cooldown of 15 instead
        // of a first hit's 10.
        EXPECT_EQ(b.element_cooldown, 15);
    }
    // On the shared table v, x 100, 120 and 140 make lanes 0, 1 and 2, one lane short of the set.
    for (int x : {100, 120, 140}) {
        Ball b = bench_ball(x, 40);
        v.hit(b, kLanes);
    }
    EXPECT_EQ(v.f.multiplier_advance_lit, 0);
    Ball b = bench_ball(170, 40);
    // x 170 makes lane 3 and completes the set. Four first hits at 10,000 each come to 40,000, so
    // the completing hit adds 20,000 more to reach 60,000.
    v.hit(b, kLanes);
    EXPECT_EQ(v.score(), 60000u);
    EXPECT_EQ(v.f.multiplier_advance_lit, 1);
    EXPECT_EQ(v.lamp(34), kLit);
    // Completion sets every flag to 2 and puts lamps 3-6 out, so a flag of 2 marks a lane as
    // spent, not as made.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(v.f.multiplier_lane_flags[i], 2);
    for (int n = 3; n <= 6; ++n) EXPECT_EQ(v.lamp(n), kUnlit);
    EXPECT_EQ(v.text(), "MULTIPLIER ADVANCE LIT");
    EXPECT_EQ(v.r.shown.colour, 0x0A);
    EXPECT_EQ(v.f.bonus_multiplier, 1);  // raised only at the flyby
    // Completion also starts one falling pitch sweep alongside the text.
    EXPECT_EQ(v.g.pitch_sweep_counter[engine::kFallingSweep], 1);
}

TEST(VorlanLanes, AFlipperPressRotatesTheLanesTowardsTheFirstOnce) {
    Vorlan v;
    const uint8_t made[4] = {1, 2, 2, 1};
    // Worked rotation: shifting {1,2,2,1} one place towards lane 0 gives {2,2,1,1}, with the first
    // flag moving to the end.
    for (size_t i = 0; i < 4; ++i) v.f.multiplier_lane_flags[i] = made[i];
    v.g.KeyState.left_flipper = 1;
    v.r.lane_change(v.g);
    v.r.lane_change(v.g);  // held: no second move
    const uint8_t want[4] = {2, 2, 1, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v.f.multiplier_lane_flags[i], want[i]);
        // After the move, each lane lamp holds the same value as its lane flag.
        EXPECT_EQ(v.lamp(3 + int(i)), want[i]);
    }
    // Releasing the left flipper re-arms the move. The right press that follows rotates the same
    // way, turning {2,2,1,1} into {2,1,1,2}.
    v.g.KeyState.left_flipper = 0;
    v.r.lane_change(v.g);
    v.g.KeyState.right_flipper = 1;
    v.r.lane_change(v.g);
    EXPECT_EQ(v.f.multiplier_lane_flags[0], 2);
    EXPECT_EQ(v.f.multiplier_lane_flags[1], 1);
    EXPECT_EQ(v.f.multiplier_lane_flags[3], 2);
}

TEST(VorlanBullseyes, EachNewBullseyeTogglesCometAndAllThreeLightTheLock) {
    Vorlan v;
    EXPECT_EQ(v.lamp(16), kBlinking);  // ASTEROID at the start
    Ball b = bench_ball(200, 150);
    // 0xCD, 0xCE and 0xCF are the three bullseyes. A first hit on any of them flips comet_mode,
    // here from 0 to 1, and swaps the ASTEROID lamp 16 for the COMET lamp 17. It also lights that
    // bullseye's own lamp among 19-21.
    v.hit(b, 0xCD);
    EXPECT_EQ(v.f.comet_mode, 1);
    EXPECT_EQ(v.lamp(17), kLit);
    EXPECT_EQ(v.lamp(16), kUnlit);
    EXPECT_EQ(v.lamp(19), kLit);
    EXPECT_EQ(v.text(), "COMET IS LIT");
    EXPECT_EQ(v.score(), 20000u);
    EXPECT_EQ(v.g.sound_request, 1);
    v.hit(b, 0xCD);  // hit already: only its lamp, sound and cooldown
    EXPECT_EQ(v.f.comet_mode, 1);
    EXPECT_EQ(v.score(), 20000u);
    EXPECT_EQ(b.element_cooldown, 5);
    v.hit(b, 0xCE);
    EXPECT_EQ(v.f.comet_mode, 0);
    EXPECT_EQ(v.text(), "ASTEROID IS LIT");
    EXPECT_EQ(v.lamp(16), kLit);
    // The third new bullseye flips comet_mode back to 1 and also lights the lock. Lamp 18 blinks,
    // and a direct sound 0x08 plays at sample_rate 10000. The total after three new bullseyes is
    // 100,000.
    v.hit(b, 0xCF);
    EXPECT_EQ(v.f.comet_mode, 1);
    EXPECT_EQ(v.f.lock_lit, 1);
    EXPECT_EQ(v.lamp(18), kBlinking);
    EXPECT_EQ(v.text(), "SHOOT FOR BALL LOCK");
    EXPECT_EQ(v.g.sound_now, 0x08);
    EXPECT_EQ(v.g.sample_rate, 10000);
    EXPECT_EQ(v.score(), 100000u);
    for (int n = 19; n <= 21; ++n) EXPECT_EQ(v.lamp(n), kLit);
}

TEST(VorlanBullseyes, WhileTiltedOnlyTheFirstBullseyeAndTheOutlanesWork) {
    Vorlan v;
    v.g.tilted = 1;
    Ball b = bench_ball(200, 150);
    v.hit(b, 0xCE);
    v.hit(b, 0xCF);
    EXPECT_EQ(v.f.bullseye_flags[1], 0);
    EXPECT_EQ(v.f.bullseye_flags[2], 0);
    // Under tilt, only the first bullseye records its flag and pays. Its 20,000 plus the unlit
    // outlane's 500,000 gives the 520,000 checked below.
    v.hit(b, 0xCD);
    EXPECT_EQ(v.f.bullseye_flags[0], 1);
    Ball o = bench_ball(20, 330);
    v.hit(o, kOutlanes);
    EXPECT_EQ(v.score(), 520000u);
    Ball lane = bench_ball(120, 40);
    v.hit(lane, kLanes);
    EXPECT_EQ(v.f.multiplier_lane_flags[1], 2);
    // On the ramp level the ramps still score.
    v.f.hyperspace_bonus_lit = 1;
    // 1,020,000 is the earlier 520,000 plus the lit hyperspace 500,000. Ramp-level passes are not
    // blocked by the tilt.
    v.pass(kHyperspace);
    EXPECT_EQ(v.score(), 1020000u);
}

TEST(VorlanRamps, APlayfieldBallOnlyGetsACooldown) {
    for (uint8_t c : {kRamp, kHyperspace, kFlyby}) {
        Vorlan v;
        Ball b = bench_ball(150, 100);
        // On the playfield level, a ramp, hyperspace or flyby colour only sets cooldown 1. It adds
        // no bonus count and shows no text.
        v.hit(b, c);
        EXPECT_EQ(b.element_cooldown, 1);
        EXPECT_EQ(v.g.bonus_counts[0] + v.g.bonus_counts[1] + v.g.bonus_counts[2], 0);
        EXPECT_EQ(v.r.shown.count, 0u);
    }
}

// Eight asteroid passes: letters 1-7 blink their lamps, the eighth gives the planet's award.
TEST(VorlanRamps, EightAsteroidLettersGiveTheCurrentPlanetsAward) {
    struct Case {
        uint16_t planet;
        const char* name;
        const char* appended;
        uint16_t at;
    };
    const Case cases[] = {{0, "PLUTO", "1 MIL PERMANENTLY LIT", 5150},
                          {1, "VENUS", "EXTRA BALL IS LIT", 5150},
                          {2, "MERCURY", "INSTANT MULTIPLE BALL", 5150},
                          {3, "JUPITER", "JACKPOTS LIT", 5208},
                          {4, "MARS", "MYSTERY LIT", 5214}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vorlan v;
        // planet_index selects the award. 0 (PLUTO) makes the flyby million permanent. 1 (VENUS)
        // sets the outlane extra ball to 3 with lamp 47 blinking. 2 (MERCURY) puts two extra balls
        // in play and lights the jackpot. 3 (JUPITER) lights both jackpots. 4 (MARS) lights the
        // super jackpot with lamp 15.
        v.f.planet_index = c.planet;
        // Passes 1-7 each add one letter and blink lamp 6+n, which covers lamps 7-13.
        for (int n = 1; n <= 7; ++n) {
            v.pass(kRamp);
            EXPECT_EQ(v.f.asteroid_letters, n);
            EXPECT_EQ(v.lamp(6 + n), kBlinking);
            EXPECT_EQ(v.text(), "ASTEROID RAMP");
        }
        EXPECT_EQ(v.g.pitch_sweep_counter[engine::kSlowRisingSweep], 1);
        // The eighth pass resets the letters to 0, puts lamps 7-14 out, and shows the planet's
        // name with effect 9 and the award text appended at its offset.
        v.pass(kRamp);
        EXPECT_EQ(v.f.asteroid_letters, 0);
        for (int n = 7; n <= 14; ++n) EXPECT_EQ(v.lamp(n), kUnlit);
        EXPECT_EQ(v.text(), c.name);
        EXPECT_EQ(v.r.shown.effect, 9);
        EXPECT_EQ(v.appended(), c.appended);
        EXPECT_EQ(v.r.shown.append_offset, c.at);
        // The award itself pays no points, yet the bonus still counts all eight passes.
        EXPECT_EQ(v.score(), 0u);
        EXPECT_EQ(v.g.bonus_counts[kBonusAsteroidRamps], 8);
        // The planet index stays where it was. Only a flyby inside the planet window advances it.
        EXPECT_EQ(v.f.planet_index, c.planet);
        EXPECT_EQ(v.f.flyby_million_permanent, c.planet == 0 ? 1 : 0);
        EXPECT_EQ(v.f.outlane_extra_ball_lit, c.planet == 1 ? 3 : 0);
        EXPECT_EQ(v.lamp(47), c.planet == 1 ? kBlinking : kUnlit);
        EXPECT_EQ(v.g.extra_balls_in_play, c.planet == 2 ? 2 : 0);
        EXPECT_EQ(v.g.BallSlot.active[2], c.planet == 2 ? 1 : 0);
        EXPECT_EQ(v.f.jackpot_lit, c.planet == 2 || c.planet == 3 ? 1 : 0);
        EXPECT_EQ(v.f.hyperspace_jackpot_lit, c.planet == 3 ? 1 : 0);
        EXPECT_EQ(v.f.super_jackpot_lit, c.planet == 4 ? 1 : 0);
        EXPECT_EQ(v.lamp(15), c.planet == 4 ? kBlinking : kUnlit);
    }
}

// MERCURY while the lock is lit: the lock, its bullseyes and their lamps are cleared, so the
// bullseyes can light the lock again; the multiball-ready lamp keeps showing its flag.
TEST(VorlanRamps, MercuryWhileTheLockIsLitLeavesTheLockLightableAgain) {
    Vorlan v;
    v.f.planet_index = 2;
    // Seven letters are already made, so the single ramp pass below is the eighth and gives
    // MERCURY's award.
    v.f.asteroid_letters = 7;
    Ball b = bench_ball(200, 150);
    // Hitting all three bullseyes lights the lock. This also toggles comet_mode three times,
    // leaving it at 1.
    for (uint8_t c : {0xCD, 0xCE, 0xCF}) v.hit(b, c);
    ASSERT_EQ(v.f.lock_lit, 1);
    v.f.multiball_ready = 1;
    // comet_mode is put back to 0 so the ramp pass counts as an asteroid letter. With comet_mode
    // at 1 it would open the planet window instead.
    v.f.comet_mode = 0;
    v.pass(kRamp);
    EXPECT_EQ(v.f.lock_lit, 0);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(v.f.bullseye_flags[i], 0);
    for (int n = 18; n <= 21; ++n) EXPECT_EQ(v.lamp(n), kUnlit);
    EXPECT_EQ(v.lamp(31), kBlinking);
    EXPECT_EQ(v.f.multiball_ready, 1);
    EXPECT_EQ(v.text(), "MERCURY");  // the planet's text, not the endless "BALLS RELEASED"
    // The planet display effect is still running after the award.
    EXPECT_NE(v.g.dmd_effect, 0);
    // Once MERCURY has cleared the bullseye flags, three new hits light the lock again with lamp
    // 18 blinking.
    for (uint8_t c : {0xCD, 0xCE, 0xCF}) {
        Ball t = bench_ball(200, 150);
        v.hit(t, c);
    }
    EXPECT_EQ(v.f.lock_lit, 1);
    EXPECT_EQ(v.lamp(18), kBlinking);
}

TEST(VorlanRamps, CometOpensThePlanetWindowThenTheTenMillionWindow) {
    Vorlan v;
    v.f.comet_mode = 1;
    // With comet_mode at 1, a ramp pass opens the 360-frame planet advance window and blinks lamp
    // 35.
    v.pass(kRamp);
    EXPECT_EQ(v.r.planet_advance_window, 360);
    EXPECT_EQ(v.lamp(35), kBlinking);
    EXPECT_EQ(v.text(), "COMET");
    EXPECT_EQ(v.r.shown.colour, 0x35);
    EXPECT_EQ(v.appended(), "SHOOT PLANET ADVANCE");
    EXPECT_EQ(v.r.shown.append_offset, 5480);
    v.frames(100);
    // After 100 frames the planet window reads 260. A second comet pass then opens the 420-frame
    // ten-million window without restarting the planet window.
    v.pass(kRamp);
    EXPECT_EQ(v.r.ten_million_window, 420);
    EXPECT_EQ(v.lamp(32), kBlinking);
    EXPECT_EQ(v.appended(), "SHOOT 10 MIL");
    EXPECT_EQ(v.r.shown.append_offset, 5528);
    EXPECT_EQ(v.r.planet_advance_window, 260);  // left running
    // Opening either window pays no points.
    EXPECT_EQ(v.score(), 0u);
    // Every hyperspace pass inside the window pays 10 million.
    for (int n = 1; n <= 3; ++n) {
        v.pass(kHyperspace);
        EXPECT_EQ(v.score(), uint32_t(n) * 10000000u);
        EXPECT_EQ(v.text(), "10 MILLION");
    }
    // Still 420, because no frame has run since the window opened.
    EXPECT_EQ(v.r.ten_million_window, 420);
    // A flyby inside the planet window advances the planet and closes the window.
    v.pass(kFlyby);
    EXPECT_EQ(v.f.planet_index, 1);
    EXPECT_EQ(v.lamp(22), kLit);
    EXPECT_EQ(v.lamp(23), kBlinking);
    EXPECT_EQ(v.r.planet_advance_window, 0);
    EXPECT_EQ(v.lamp(35), kUnlit);
}

TEST(VorlanRamps, ThePlanetStopsAtMars) {
    Vorlan v;
    v.f.planet_index = 4;
    // Any nonzero window counts as open. At planet_index 4 (MARS), the flyby closes the window
    // without advancing or showing PLANET ADVANCED.
    v.r.planet_advance_window = 10;
    v.pass(kFlyby);
    EXPECT_EQ(v.f.planet_index, 4);
    EXPECT_EQ(v.r.planet_advance_window, 0);
    EXPECT_NE(v.text(), "PLANET ADVANCED");
}

TEST(VorlanWindows, EachWindowEndsOnItsLastFrameWithItsLamp) {
    Vorlan v;
    v.r.ten_million_window = 3;
    v.r.planet_advance_window = 2;
    v.r.flyby_million_window = 1;
    // Lamps 32, 33 and 35 go with the ten-million, flyby-million and planet windows. Each window
    // counts down one per frame and puts its lamp out on the frame it reaches 0. So the window set
    // to 1 ends after the first frame, the one at 2 after the second, and the one at 3 after the
    // third.
    for (int n : {32, 33, 35}) v.g.PlayerState.lamp_list()[n] = kBlinking;
    v.frames(1);
    EXPECT_EQ(v.lamp(33), kUnlit);
    EXPECT_EQ(v.lamp(35), kBlinking);
    v.frames(1);
    EXPECT_EQ(v.lamp(35), kUnlit);
    EXPECT_EQ(v.lamp(32), kBlinking);
    v.frames(1);
    EXPECT_EQ(v.lamp(32), kUnlit);
    // A window at 0 leaves its lamp alone.
    v.g.PlayerState.lamp_list()[32] = kBlinking;
    v.frames(5);
    EXPECT_EQ(v.lamp(32), kBlinking);
    // The permanent flyby million keeps lamp 33 lit.
    v.f.flyby_million_permanent = 1;
    v.g.PlayerState.lamp_list()[33] = kLit;
    v.r.flyby_million_window = 1;
    v.frames(1);
    EXPECT_EQ(v.lamp(33), kLit);
}

TEST(VorlanWindows, TheHyperspaceFiveHundredThousandTogglesEvery1200Frames) {
    Vorlan v;
    // hyperspace_bonus_counter counts frames. On the 1200th it returns to 0 and flips
    // hyperspace_bonus_lit together with lamp 30.
    v.frames(1199);
    EXPECT_EQ(v.f.hyperspace_bonus_lit, 0);
    v.frames(1);
    EXPECT_EQ(v.f.hyperspace_bonus_lit, 1);
    EXPECT_EQ(v.lamp(30), kLit);
    EXPECT_EQ(v.r.hyperspace_bonus_counter, 0);
    v.pass(kHyperspace);
    EXPECT_EQ(v.score(), 500000u);
    EXPECT_EQ(v.text(), "500,000");  // the second of the two texts shows
    // Another 1200 frames flip it off again. An unlit hyperspace pass then pays nothing and shows
    // plain HYPERSPACE.
    v.frames(1200);
    EXPECT_EQ(v.f.hyperspace_bonus_lit, 0);
    EXPECT_EQ(v.lamp(30), kUnlit);
    v.pass(kHyperspace);
    EXPECT_EQ(v.score(), 500000u);
    EXPECT_EQ(v.text(), "HYPERSPACE");
    EXPECT_EQ(v.r.shown.colour, 0x54);
}

TEST(VorlanWindows, HyperspaceLightsTheFlybyMillionFor600Frames) {
    Vorlan v;
    // Without an open window, a flyby shows its text but pays nothing.
    v.pass(kFlyby);
    EXPECT_EQ(v.score(), 0u);
    EXPECT_EQ(v.text(), "SPACE STATION FLYBY");
    // Hyperspace opens the 600-frame flyby million window with lamp 33 blinking. Each flyby inside
    // it pays 1,000,000, so two flybys make 2,000,000.
    v.pass(kHyperspace);
    EXPECT_EQ(v.r.flyby_million_window, 600);
    EXPECT_EQ(v.lamp(33), kBlinking);
    v.pass(kFlyby);
    v.pass(kFlyby);
    EXPECT_EQ(v.score(), 2000000u);
    EXPECT_EQ(v.text(), "1 MILLION!");
    EXPECT_EQ(v.g.sound_now, 0x0F);
    EXPECT_EQ(v.g.sample_rate, 9000);
    // Once 600 frames have run, the window is closed and a flyby pays nothing again.
    // flyby_million_permanent then lets it pay with no window open.
    v.frames(600);
    EXPECT_EQ(v.lamp(33), kUnlit);
    v.pass(kFlyby);
    EXPECT_EQ(v.score(), 2000000u);
    v.f.flyby_million_permanent = 1;
    v.pass(kFlyby);
    EXPECT_EQ(v.score(), 3000000u);
    // All five flybys count toward the bonus, whether they paid or not.
    EXPECT_EQ(v.g.bonus_counts[kBonusFlybys], 5);
    EXPECT_EQ(v.g.bonus_counts[kBonusHyperspace], 1);
}

TEST(VorlanFlyby, TheMultiplierAdvanceRaisesTheIndexUpToSeven) {
    Vorlan v;
    // Starting from 1, each lit flyby raises bonus_multiplier by one, lights lamp 39+index and
    // blinks the next lamp, 40+index. At index 7 there is no next lamp to blink.
    for (int index = 2; index <= 7; ++index) {
        SCOPED_TRACE(index);
        v.f.multiplier_advance_lit = 1;
        v.g.PlayerState.lamp_list()[34] = kLit;
        v.pass(kFlyby);
        EXPECT_EQ(v.f.bonus_multiplier, index);
        EXPECT_EQ(v.f.multiplier_advance_lit, 0);
        EXPECT_EQ(v.lamp(34), kUnlit);
        EXPECT_EQ(v.lamp(39 + index), kLit);
        if (index < 7) {
            EXPECT_EQ(v.lamp(40 + index), kBlinking);
        }
        EXPECT_EQ(v.text(), "MULTIPLIER ADVANCE");
        EXPECT_EQ(v.r.shown.offset, 1600);
    }
    // At 7, a lit advance is used up without raising the index, and the plain flyby text shows.
    v.f.multiplier_advance_lit = 1;
    v.pass(kFlyby);
    EXPECT_EQ(v.f.bonus_multiplier, 7);
    EXPECT_EQ(v.f.multiplier_advance_lit, 0);
    EXPECT_EQ(v.text(), "SPACE STATION FLYBY");
}

TEST(VorlanFlyby, TheBonusFactorsByMultiplierIndex) {
    Vorlan v;
    // The factor skips 5 and 7: index 5 gives 6, index 6 gives 8 and index 7 gives 9.
    const uint16_t factors[] = {1, 2, 3, 4, 6, 8, 9};
    for (uint16_t m = 1; m <= 7; ++m) {
        v.f.bonus_multiplier = m;
        EXPECT_EQ(engine::bonus_factor(v.g), factors[m - 1]) << m;
    }
}

TEST(VorlanJackpots, EitherJackpotPays30MillionAndClearsBoth) {
    // A ramp pass and a hyperspace pass behave alike here. Either one makes a single 30,000,000
    // payment that clears both jackpot flags and puts lamps 1 and 2 out.
    for (uint8_t c : {kRamp, kHyperspace}) {
        Vorlan v;
        v.f.jackpot_lit = 1;
        v.f.hyperspace_jackpot_lit = 1;
        v.g.PlayerState.lamp_list()[1] = kBlinking;
        v.g.PlayerState.lamp_list()[2] = kBlinking;
        v.pass(c);
        EXPECT_EQ(v.score(), 30000000u);
        EXPECT_EQ(v.text(), "JACKPOT  JACKPOT");
        EXPECT_EQ(v.f.jackpot_lit, 0);
        EXPECT_EQ(v.f.hyperspace_jackpot_lit, 0);
        EXPECT_EQ(v.lamp(1), kUnlit);
        EXPECT_EQ(v.lamp(2), kUnlit);
        v.pass(c);  // not lit any more
        EXPECT_EQ(v.score(), 30000000u);
    }
    // The ramp's jackpot does not light at hyperspace.
    Vorlan v;
    // With only jackpot_lit set, hyperspace pays nothing and leaves the flag lit. Hyperspace pays
    // only on hyperspace_jackpot_lit.
    v.f.jackpot_lit = 1;
    v.pass(kHyperspace);
    EXPECT_EQ(v.score(), 0u);
    EXPECT_EQ(v.f.jackpot_lit, 1);
}

TEST(VorlanMultiball, HyperspaceReleasesTheReadiedMultiball) {
    Vorlan v;
    v.f.multiball_ready = 1;
    // Three locks made and two bullseye flags set, so the release can be seen clearing them.
    v.f.locks_made = 3;
    v.f.bullseye_flags[0] = 1;
    v.f.bullseye_flags[2] = 1;
    v.g.PlayerState.lamp_list()[31] = kBlinking;
    // The double falling sweep is set in advance, so the release can be seen stopping it by
    // returning its counter to 0.
    v.g.pitch_sweep_counter[engine::kDoubleFallingSweep] = 5;
    // The hyperspace pass launches slots 1 and 2 from x 284, with slot 1 at y 316 and slot 2
    // moving up at vy -700. It lights the ramp jackpot with lamp 1 and pays 50,000.
    v.pass(kHyperspace);
    EXPECT_EQ(v.g.extra_balls_in_play, 2);
    for (int s = 1; s < 3; ++s) {
        EXPECT_EQ(v.g.BallSlot.active[s], 1);
        EXPECT_EQ(v.g.BallSlot.x[s], 284);
    }
    EXPECT_EQ(v.g.BallSlot.y[1], 316);
    EXPECT_EQ(v.g.BallSlot.vy[2], -700);
    EXPECT_EQ(v.f.multiball_ready, 0);
    EXPECT_EQ(v.f.locks_made, 0);
    EXPECT_EQ(v.f.bullseye_flags[0], 0);
    EXPECT_EQ(v.f.bullseye_flags[2], 0);
    EXPECT_EQ(v.lamp(31), kUnlit);
    EXPECT_EQ(v.f.jackpot_lit, 1);
    EXPECT_EQ(v.lamp(1), kBlinking);
    EXPECT_EQ(v.text(), "BALLS RELEASED");
    EXPECT_EQ(v.r.shown.offset, 2240);
    EXPECT_EQ(v.g.pitch_sweep_counter[engine::kDoubleFallingSweep], 0);
    EXPECT_EQ(v.score(), 50000u);
    // The ramp's jackpot follows.
    v.pass(kRamp);
    // 30,050,000 is the release's 50,000 plus the 30,000,000 jackpot.
    EXPECT_EQ(v.score(), 30050000u);
}

TEST(VorlanOutlanes, LitSidesGiveTheExtraBallElse500000) {
    struct Case {
        uint8_t lit;
        int x;
        bool extra;
    };
    // Value 1 pays at x 270 but not at x 20, and value 2 pays at x 20 and x 144 but not at x 145.
    // So the sides split between x 144 and x 145, and each bit of the value lights one side.
    const Case cases[] = {{0, 20, false}, {1, 270, true}, {1, 20, false}, {2, 20, true}, {2, 144, true},
                          {2, 145, false}, {3, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.lit) << " " << c.x);
        Vorlan v;
        v.f.outlane_extra_ball_lit = c.lit;
        v.g.PlayerState.lamp_list()[47] = kBlinking;
        Ball b = bench_ball(c.x, 330);
        v.hit(b, kOutlanes);
        // Both outcomes set cooldown 15.
        EXPECT_EQ(b.element_cooldown, 15);
        if (c.extra) {
            EXPECT_EQ(v.g.extra_ball, 1);
            EXPECT_EQ(v.text(), "EXTRA BALL");
            EXPECT_EQ(v.r.shown.colour, 0x28);
            EXPECT_EQ(v.f.outlane_extra_ball_lit, 0);
            EXPECT_EQ(v.lamp(47), kBlinking);  // left as it was
            EXPECT_EQ(v.score(), 0u);
        } else {
            EXPECT_EQ(v.g.extra_ball, 0);
            EXPECT_EQ(v.text(), "500,000");
            EXPECT_EQ(v.score(), 500000u);
            EXPECT_EQ(v.g.sound_now, 0x0F);
            EXPECT_EQ(v.g.sample_rate, 9000);
            EXPECT_EQ(v.f.outlane_extra_ball_lit, c.lit);
        }
    }
}

TEST(VorlanBumpers, PopBumpersPayAFlat10000AndSlingshotsSoundTwo) {
    Vorlan v;
    // bumper_contact reads the ball's y from slot 0, so the slot is moved before each call.
    v.g.BallSlot.x[0] = 150;
    v.g.BallSlot.y[0] = 120;
    // 0xD1 at y 120 acts as a pop bumper. It pays a flat 10,000, sets lamp 28 to 1 and requests no
    // sound.
    v.r.bumper_contact(v.g, 0, 0xD1);
    EXPECT_EQ(v.score(), 10000u);
    EXPECT_EQ(v.lamp(28), 1);
    EXPECT_EQ(v.g.sound_request, 0);
    // At y 300, 0xD0 acts as a slingshot. It pays 5,000 (15,000 minus 10,000) and requests sound
    // 2.
    v.g.BallSlot.y[0] = 300;
    v.r.bumper_contact(v.g, 0, 0xD0);
    EXPECT_EQ(v.score(), 15000u);
    EXPECT_EQ(v.g.sound_request, 2);
    v.g.BallSlot.y[0] = 365;  // the kick alone
    v.r.bumper_contact(v.g, 0, 0xD0);
    EXPECT_EQ(v.score(), 15000u);
    // At y 365, past the slingshot rows, there are no points, only bumper_kick set to 3.
    EXPECT_EQ(v.g.bumper_kick, 3);
}

}  // namespace
