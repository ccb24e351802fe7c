// A whole game of TEMLOW through the launcher and a harness script: the launch, the green
// lights, the race-track gate, both ramps (the speed trap lighting the lock), the finish
// line, a pit stop and its tune-up, the lock and two-ball play with the jackpot and the
// double jackpot, the targets to MphMultiplier 3, the extra ball, the bonus paid three
// times, "SHOOT AGAIN", and the end of the game. The script puts the ball on the elements
// where the table's picture has them.
#include <gtest/gtest.h>

#include <string>

#include "../engine/script_run.h"

namespace {

using rztest::Dump;
using rztest::ScriptRun;

using rztest::Script;

void fast_left_ramp(Script& s) { s.ball(88, 205, 0, -600, 100); }  // measured at 592
void right_ramp(Script& s) { s.ball(205, 205, 0, -500, 80); }
void curve(Script& s) { s.ball(240, 196, 0, 40, 30); }
void pit(Script& s) { s.ball(160, 152, 0, -60, 110); }
// The ball of slot 1 (two-ball play) drained, then 30 frames.
void drain_second(Script& s) { s.ball(150, 396, 0, 200, 30, 0, 1); }

std::string game_script() {
    Script s;
    s.frame = 400;
    s.at(300, "tap space");
    s.launch(1);
    for (int k = 0; k < 11; ++k) s.ball(124, 10, 0, 300, 20);  // green lights
    s.dump(2);
    s.ball(255, 30, -200, 0, 30);  // the race-track gate, moving left
    s.dump(3);
    fast_left_ramp(s);
    s.dump(4);
    right_ramp(s);
    s.dump(5);
    s.ball(30, 180, 0, 50, 110);  // the finish line, lit
    s.dump(6);
    pit(s);  // the pit stop: the tune-up
    s.dump(7);
    s.ball(88, 205, 0, -600, 90);  // the left ramp in the tune-up
    s.dump(8);
    fast_left_ramp(s);
    curve(s);  // the lock
    s.dump(9);
    s.frame += 60;
    s.launch(10);
    fast_left_ramp(s);
    curve(s);  // two balls
    s.dump(11);
    s.ball(160, 152, 0, -60, 40);  // the jackpot
    s.dump(12);
    s.frame += 69;
    drain_second(s);
    s.dump(13);
    fast_left_ramp(s);
    curve(s);
    s.frame += 60;
    s.launch();
    fast_left_ramp(s);
    curve(s);
    s.dump(14);
    s.ball(184, 40, 0, 20, 110);  // the double jackpot
    s.dump(15);
    drain_second(s);
    for (int y : {150, 160, 172, 185, 198, 212}) s.ball(119, y, -100, 0, 4);  // the targets
    s.dump(16);
    for (int k = 0; k < 8; ++k) s.ball(244, 44, 0, 30, 110);  // the extra-ball saucer
    s.dump(17);
    s.ball(150, 396, 0, 200, 160);  // the drain: bonus, "SHOOT AGAIN"
    s.dump(18);
    for (int b = 0; b < 3; ++b) {
        s.launch();
        s.frame += 40;
        s.ball(30, 316, 0, 60, 190);  // the outlane, then the drain
        s.dump(19 + b);
    }
    s.at(s.frame + 60, "tap enter");
    s.frame += 300;
    s.dump(22);
    s.at(s.frame + 400, "tap enter");
    s.at(s.frame + 800, "tap enter");
    return s.text;
}

TEST(TemlowWholeGame, PlayedThroughTheHarness) {
    const ScriptRun run("temlow_game", "temlow", "--players 1 --balls 3", game_script());
    ASSERT_TRUE(run.ok) << run.out;
    auto dump = [&](int n) { return run.dump(n); };
    EXPECT_EQ(dump(1).message(), "THE RACE BEGINS!");
    EXPECT_LT(dump(1).ball(0, "vy"), -200);
    EXPECT_EQ(dump(2).score(), 5000000);  // all green lights
    EXPECT_EQ(dump(2).message(), "ALL GREEN LIGHTS - 5M");
    EXPECT_EQ(dump(3).message(), "ONTO THE RACE TRACK");
    // The trap measures the left ramp's speed; the ramp lights the lock and pays the speed.
    const Dump left = dump(4);
    EXPECT_GE(left.num("measured_speed"), 480);
    EXPECT_EQ(left.num("speedometer_shown"), left.num("measured_speed") / 2);
    EXPECT_EQ(left.num("lock_lit"), 1);
    EXPECT_EQ(left.message(), "DEAD MAN CURVE = LOCK BALL");
    EXPECT_EQ(left.score() - dump(3).score(), left.num("measured_speed") / 2 * 10000);
    // The right ramp: the pit stop and the finish line lit.
    EXPECT_EQ(dump(5).num("pit_stop_lit"), 1);
    EXPECT_EQ(dump(5).num("pit_level"), 1);
    EXPECT_EQ(dump(5).num("finish_line_lit"), 1);
    EXPECT_EQ(dump(6).num("finish_places"), 1);
    EXPECT_EQ(dump(6).score() - dump(5).score(), 3000000);
    EXPECT_EQ(dump(7).num("timed_mode"), 2);
    EXPECT_EQ(dump(8).num("timed_mode"), 0);
    EXPECT_EQ(dump(8).message(), "TUNE UP-5M");
    // The lock, then two-ball play and the jackpot.
    EXPECT_EQ(dump(9).message(), "BALL 1 LOCKED");
    EXPECT_EQ(dump(9).num("ball_one_locked"), 1);
    EXPECT_EQ(dump(10).message(), "THE RACE BEGINS!");
    const Dump two = dump(11);
    EXPECT_EQ(two.num("jackpot_lit"), 1);
    EXPECT_EQ(two.num("timed_mode"), 1);
    EXPECT_EQ(two.ball(1, "active"), 1);
    EXPECT_EQ(dump(12).message().substr(0, 9), "JACKPOT!!");
    EXPECT_EQ(dump(12).num("jackpot_lit"), 0);
    EXPECT_GE(dump(12).score() - two.score(), 40000000);
    EXPECT_EQ(dump(14).num("jackpot_lit"), 1);
    const Dump twice = dump(15);
    EXPECT_EQ(twice.num("jackpot_lit"), 0);
    EXPECT_GE(twice.score() - dump(14).score(), 2 * dump(14).num("jackpot_value"));
    EXPECT_EQ(dump(16).num("MphMultiplier"), 3);
    EXPECT_EQ(dump(17).num("extra_ball"), 1);
    EXPECT_EQ(dump(17).num("extra_ball_hits"), 8);
    // The bonus, paid three times, then "SHOOT AGAIN" for the same ball.
    const Dump shoot = dump(18);
    EXPECT_EQ(shoot.num("ball_number"), 1);
    EXPECT_EQ(shoot.num("extra_ball"), 0);
    EXPECT_EQ(shoot.num("MphMultiplier"), 1);
    EXPECT_GT(shoot.score(), dump(17).score());
    EXPECT_NE(shoot.message().find("SHOOT AGAIN"), std::string::npos);
    EXPECT_EQ(dump(19).num("ball_number"), 2);
    EXPECT_EQ(dump(20).num("ball_number"), 3);
    const Dump end = dump(22);
    EXPECT_EQ(end.num("game_over"), 1);
    EXPECT_EQ(end.message(), "GAME OVER");
    EXPECT_EQ(run.out, "Player 1: " + std::to_string(end.score()) + "\n");
}

// Two balls of two-ball play resting in the shooter lane, ball 0 on the plunger and ball 1 on
// top of it (after the jackpot, so a drain moves no ball into slot 0): the plunger launches
// the upper one, and the lower one once the first has drained. Launching the lower one into
// the upper one stopped at it, and the two stayed in the lane for good.
TEST(TemlowWholeGame, TwoBallsInTheShooterLaneAreBothLaunched) {
    Script s;
    s.frame = 400;
    s.at(300, "tap space");
    s.ball(284, 336, 0, 0, 0);
    s.ball(284, 322, 0, 0, 60, 0, 1);
    s.dump(1);
    // Each launch: the dump just after the release, and one 30 frames later.
    auto launch = [&](int n) {
        s.launch(n);
        s.at(s.frame - 70, "dump d" + std::to_string(n + 1) + ".json");
    };
    launch(2);
    s.drain();
    s.dump(4);
    launch(5);
    const ScriptRun run("temlow_lane", "temlow", "--players 1 --balls 3", s.text);
    ASSERT_TRUE(run.ok) << run.out;
    auto in_lane = [](const Dump& d, int slot) {
        return d.ball(slot, "active") == 1 && d.ball(slot, "x") >= 280 && d.ball(slot, "y") >= 220;
    };
    const Dump stacked = run.dump(1);
    ASSERT_TRUE(in_lane(stacked, 0) && in_lane(stacked, 1));
    EXPECT_LT(run.dump(2).ball(0, "vy"), -200);
    const Dump first = run.dump(3);  // the upper ball is out of the lane, the lower one waits
    EXPECT_FALSE(in_lane(first, 0));
    EXPECT_TRUE(in_lane(first, 1));
    const Dump waiting = run.dump(4);  // the launched ball drained: the other one is ball 0
    EXPECT_TRUE(in_lane(waiting, 0));
    EXPECT_EQ(waiting.ball(1, "active"), 0);
    EXPECT_EQ(waiting.num("ball_number"), 1);
    EXPECT_LT(run.dump(5).ball(0, "vy"), -200);
    EXPECT_FALSE(in_lane(run.dump(6), 0));
}

}  // namespace
