// A whole game of VORLAN through the launcher and a harness script: the launch, S-T-A-R and
// the multiplier advance at the flyby, the bullseyes and three locks, the multiball and the
// jackpot, a comet window with 10 MILLION and a planet advance, an ASTEROID planet award, the
// rail gate opened at the lock hole and the hyperspace ramp down into the abyss, the lower
// lock's extra ball, the bonus tally, "GAME OVER" and the score back in rizurov. The script
// puts the balls on the elements where the table's picture has them.
#include <gtest/gtest.h>

#include <string>

#include "../engine/script_run.h"

namespace {

using rztest::Dump;
using rztest::Script;
using rztest::ScriptRun;

// Ball placements: slot 0 over an element (the ramps' on the ramp level).
struct Place {
    int x, y, vx = 0, vy = 0, level = 0;
};
constexpr Place kLanes[4] = {{100, 46, 0, -300}, {124, 46, 0, -300}, {148, 46, 0, -300}, {172, 46, 0, -300}};
constexpr Place kBullseyes[3] = {{208, 126}, {208, 148}, {208, 170}};
constexpr Place kLockHole{205, 66}, kLowerLock{102, 238}, kAbyss{2, 306};
constexpr Place kAsteroidRamp{216, 186, 0, 150, 1}, kStation{94, 178, 0, 150, 1}, kHyperspace{6, 210, 0, 100, 1};
// The hyperspace ramp shot from its mouth: up the lane, over the top, down to the rail gate.
constexpr Place kHyperspaceShot{70, 236, 0, -800};
constexpr Place kPark{284, 336}, kDrain{150, 392, 0, 400};

void put(Script& s, const Place& p, int wait = 0, int slot = 0) { s.ball(p.x, p.y, p.vx, p.vy, wait, p.level, slot); }
int dump_after(Script& s, int frames) {
    s.frame += frames;
    return s.dump_next();
}
// An element passed (the ball then parked in the shooter lane); the dump after it.
int pass(Script& s, const Place& where, int frames = 4) {
    put(s, where, frames);
    const int d = s.dump_next();
    put(s, kPark, 25);
    return d;
}
// A hole visited until it has paid (the award comes 5 frames after the first contact).
int hole(Script& s, const Place& where) { return pass(s, where, 8); }
void bullseyes(Script& s) {
    for (const Place& b : kBullseyes) {
        put(s, b, 8);
        put(s, kPark, 4);
    }
}

TEST(VorlanWholeGame, PlayedThroughTheHarness) {
    Script s;
    s.frame = 300;
    s.now("tap space");
    s.frame += 20;
    s.launch();
    const int launched = dump_after(s, 0);
    // S-T-A-R lights the multiplier advance, the flyby raises the multiplier.
    for (const Place& lane : kLanes) put(s, lane, 20);
    const int star = s.dump_next();
    put(s, kPark, 25);
    const int flyby = pass(s, kStation);
    // Three bullseyes light the lock; three locks, each sending the ball back to the lane.
    int locks[3] = {};
    for (int& l : locks) {
        bullseyes(s);
        l = hole(s, kLockHole);
        s.launch();
    }
    // A fourth lit entry readies the multiball; the ball is held and ejected.
    bullseyes(s);
    const int ready = hole(s, kLockHole);
    s.frame += 90;
    // Hyperspace releases three balls and lights the jackpot at the asteroid/comet ramp.
    const int released = pass(s, kHyperspace);
    const int jackpot = pass(s, kAsteroidRamp);
    // The two released balls drain: the multiball ends.
    put(s, kDrain, 0, 1);
    put(s, kDrain, 30, 2);
    const int single = s.dump_next();
    // COMET: the planet-advance window, then the 10 million window at hyperspace; the flyby
    // advances the planet.
    s.now("set comet_mode 1");
    s.frame += 1;
    const int comet = pass(s, kAsteroidRamp, 20);
    const int ten_window = pass(s, kAsteroidRamp, 20);
    const int ten_million = pass(s, kHyperspace, 20);
    const int planet = pass(s, kStation, 20);
    // ASTEROID: eight ramp passes give VENUS's award, the outlanes' extra ball lit.
    s.now("set comet_mode 0");
    s.frame += 1;
    for (int k = 0; k < 7; ++k) pass(s, kAsteroidRamp, 20);
    const int venus = pass(s, kAsteroidRamp, 20);
    s.now("set outlane_extra_ball_lit 0");  // left unused: the extra ball comes from the lower lock
    // The unlit lock hole opens the rail gate; the hyperspace ramp then ends in the abyss.
    const int gate = hole(s, kLockHole);
    s.frame += 90;
    put(s, kHyperspaceShot, 130);
    const int abyss = s.dump_next();
    s.frame += 60;
    put(s, kPark, 25);
    // The fifth letter at level 2 raises the lower lock to its extra ball.
    s.now("set abyss_letters 4");
    s.now("set lower_lock_level 2");
    s.frame += 1;
    const int into = hole(s, kAbyss);
    s.frame += 90;
    const int extra = hole(s, kLowerLock);
    s.frame += 90;
    // Every ball drains: the bonus tally, then the extra ball.
    const int before_drain = s.dump_next();
    s.now("set ball_save_timer 0");
    for (int slot = 0; slot < 3; ++slot) put(s, kDrain, 0, slot);
    const int paid = dump_after(s, 10);
    const int tally = dump_after(s, 590);
    // The extra ball, then balls 2 and 3: a lane scores, the ball drains.
    int balls[3] = {};
    for (int k = 0; k < 3; ++k) {
        int& b = balls[k];
        s.frame += 100;
        s.launch();
        put(s, kLanes[k], 25);  // a new lane: the ball scores
        s.now("set ball_save_timer 0");
        put(s, kDrain, 20);
        b = s.dump_next();
        if (k < 2) s.frame += 200;
    }
    const int over = dump_after(s, 400);
    s.frame += 60;
    s.now("tap enter");
    s.frame += 190;
    const int last = s.dump_next();
    s.now("tap enter");

    const ScriptRun run("vorlan_game", "vorlan", "--players 1 --balls 3", s.text);
    ASSERT_TRUE(run.ok) << run.out;
    auto dump = [&](int n) { return run.dump(n); };
    EXPECT_GT(dump(launched).num("ball_save_timer"), 100);
    EXPECT_EQ(dump(star).num("multiplier_advance_lit"), 1);
    EXPECT_EQ(dump(star).message(), "MULTIPLIER ADVANCE LIT");
    EXPECT_EQ(dump(flyby).num("bonus_multiplier"), 2);
    EXPECT_EQ(dump(flyby).message(), "MULTIPLIER ADVANCE");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dump(locks[i]).num("locks_made"), i + 1);
        EXPECT_EQ(dump(locks[i]).message(), "BALL LOCKED");
        EXPECT_GE(dump(locks[i]).ball(0, "x"), 280);
    }
    EXPECT_EQ(dump(ready).num("multiball_ready"), 1);
    EXPECT_EQ(dump(ready).message(), "SHOOT MULTI-BALL");
    EXPECT_EQ(dump(released).num("extra_balls_in_play"), 2);
    EXPECT_EQ(dump(released).num("jackpot_lit"), 1);
    EXPECT_EQ(dump(released).message(), "BALLS RELEASED");
    EXPECT_EQ(dump(jackpot).score() - dump(released).score(), 30000000);
    EXPECT_EQ(dump(jackpot).num("jackpot_lit"), 0);
    EXPECT_EQ(dump(single).num("extra_balls_in_play"), 0);
    EXPECT_EQ(dump(comet).num("planet_advance_window"), 360 - 19);
    EXPECT_GT(dump(ten_window).num("ten_million_window"), 0);
    EXPECT_EQ(dump(ten_million).message(), "10 MILLION");
    EXPECT_EQ(dump(ten_million).score() - dump(ten_window).score(), 10000000);
    EXPECT_EQ(dump(planet).num("planet_index"), 1);
    EXPECT_EQ(dump(venus).num("outlane_extra_ball_lit"), 3);
    EXPECT_EQ(dump(venus).message(), "VENUS\\nEXTRA BALL IS LIT");
    EXPECT_EQ(dump(gate).num("abyss_accessible"), 1);
    EXPECT_EQ(dump(gate).message(), "ABYSS IS NOW ACCESSIBLE");
    EXPECT_EQ(dump(abyss).num("abyss_letters"), 1);
    EXPECT_EQ(dump(into).num("lower_lock_level"), 3);
    EXPECT_EQ(dump(into).message(), "INTO THE ABYSS\\n2 MILLION AND ADVANCE");
    EXPECT_EQ(dump(extra).num("extra_ball"), 1);
    EXPECT_EQ(dump(extra).message(), "EXTRA BALL");
    // The bonus: 1 multiplier-2 tally of the hyperspace passes, ramp passes and flybys.
    const Dump b = dump(before_drain);
    const int64_t bonus = 50000 * b.num("bonus_counts[0]") + 250000 * b.num("bonus_counts[1]") +
                          300000 * b.num("bonus_counts[2]");
    EXPECT_GT(bonus, 0);
    EXPECT_EQ(dump(paid).score() - b.score(), 2 * bonus);
    EXPECT_EQ(dump(tally).num("ball_number"), 1);  // the extra ball
    EXPECT_EQ(dump(balls[0]).num("ball_number"), 2);
    EXPECT_EQ(dump(balls[1]).num("ball_number"), 3);
    EXPECT_EQ(dump(balls[2]).num("game_over"), 1);
    EXPECT_EQ(dump(over).message(), "GAME OVER");
    EXPECT_EQ(run.out, "Player 1: " + std::to_string(dump(last).score()) + "\n");
}

// The ball left over from a multiball, in another slot than 0, is locked: it waits in the
// shooter lane in slot 0 and the plunger launches it.
TEST(VorlanWholeGame, LockedBallOfAnotherSlotIsLaunched) {
    Script s;
    s.frame = 300;
    s.now("tap space");
    s.frame += 20;
    s.launch();
    put(s, kLanes[0], 0, 1);  // a second ball, then the first one drains
    put(s, kDrain, 20);
    s.now("set lock_lit 1");
    put(s, kLockHole, 10, 1);
    const int locked = s.dump_next();
    s.now("press space");
    s.frame += 40;
    s.now("release space");
    s.frame += 2;
    const int launched = s.dump_next();
    s.now("quit");
    const ScriptRun run("vorlan_lock", "vorlan", "--players 1 --balls 3", s.text);
    ASSERT_TRUE(run.ok) << run.out;
    const Dump l = run.dump(locked);
    EXPECT_EQ(l.num("locks_made"), 1);
    EXPECT_EQ(l.ball(1, "active"), 0);
    EXPECT_EQ(l.ball(0, "active"), 1);
    EXPECT_EQ(l.ball(0, "x"), 284);
    EXPECT_GE(l.ball(0, "y"), 336);
    const Dump up = run.dump(launched);
    EXPECT_LT(up.ball(0, "vy"), -500);
    EXPECT_GE(up.num("ball_save_timer"), 238);  // the launch's rules ran
}

// Where the ball meets the flipper sets the shot: dropped on the right flipper's tip it goes
// across into hyperspace, on its middle straight up. The asteroid/comet ramp and the space
// station take a ball over their tops and down their wires to the inlanes.
TEST(VorlanWholeGame, FlipperShotsAndTheRampsWaysBack) {
    Script s;
    s.frame = 300;
    s.now("tap space");
    s.frame += 20;
    s.launch();
    auto flip = [&](int x, int wait_frames, int after) {
        s.ball(x, 300, 0, 300, wait_frames);
        s.now("press rshift");
        s.frame += 12;
        s.now("release rshift");
        s.frame += after - 12;
        return s.dump_next();
    };
    const int tip = flip(158, 6, 90);
    const int middle = flip(166, 5, 25);
    s.ball(246, 250, 0, -800, 45);
    const int wire_end = s.dump_next();
    s.frame += 30;
    const int flipper = s.dump_next();
    s.frame += 30;
    s.ball(122, 245, 0, -700, 30);
    const int station_wire_end = s.dump_next();
    s.frame += 60;
    const int left_flipper = s.dump_next();
    s.now("quit");
    const ScriptRun run("vorlan_shots", "vorlan", "--players 1 --balls 3", s.text);
    ASSERT_TRUE(run.ok) << run.out;
    EXPECT_EQ(run.dump(tip).num("bonus_counts[0]"), 1);  // a hyperspace pass
    const Dump up = run.dump(middle);
    EXPECT_GE(up.ball(0, "x"), 150);
    EXPECT_LT(up.ball(0, "y"), 200);
    const Dump end = run.dump(wire_end);
    EXPECT_EQ(end.num("bonus_counts[1]"), 1);  // an asteroid/comet ramp pass
    EXPECT_EQ(end.ball(0, "level"), 0);
    EXPECT_GE(end.ball(0, "x"), 229);
    EXPECT_LE(end.ball(0, "x") + 14, 253);
    const Dump down = run.dump(flipper);
    EXPECT_GE(down.ball(0, "y"), 320);
    EXPECT_GE(down.ball(0, "x"), 150);
    // The station's wire drops the ball over the left inlane, which leads it to the left
    // flipper.
    const Dump station = run.dump(station_wire_end);
    EXPECT_EQ(station.num("bonus_counts[2]"), 1);  // a flyby
    EXPECT_EQ(station.ball(0, "level"), 0);
    EXPECT_GE(station.ball(0, "x"), 55);
    EXPECT_LE(station.ball(0, "x") + 14, 74);
    const Dump left = run.dump(left_flipper);
    EXPECT_GE(left.ball(0, "y"), 340);
    EXPECT_LE(left.ball(0, "x"), 140);
}

}  // namespace
