// A whole game of MURREL through the launcher and a harness script: the launch, the five
// targets to a multiplier, the target pairs to level 4, the sink hole, ten lane pairs, the
// three switches, both kickbacks, the spinner, the deflectors, the extra ball lit,
// collected and played, the m² bonus, and the end of the game without "PRESS ENTER". The
// script puts the ball on the elements where the table's picture has them.
#include <gtest/gtest.h>

#include <string>

#include "../engine/script_run.h"

namespace {

using rztest::Dump;
using rztest::Script;
using rztest::ScriptRun;

std::string game_script() {
    Script s;
    s.at(300, "tap space");
    s.frame = 400;
    s.launch(1);
    // The deflectors on the arch: FEh turns a ball moving right, FDh one moving left.
    s.ball(276, 41, 200, 0, 2);
    s.dump(2);
    s.ball(64, 12, -200, 0, 2);
    s.dump(3);
    s.frame += 20;
    // The five targets twice: multiplier 3.
    for (int k = 0; k < 2; ++k)
        for (int x : {104, 130, 155, 180, 205}) s.ball(x, 176, 0, -200);
    s.dump(4);
    // Three target pairs: pair level 4.
    for (int k = 0; k < 3; ++k) {
        s.ball(70, 180, -150, 0, 10);
        s.ball(232, 180, 150, 0, 10);
    }
    s.dump(5);
    // The sink hole holds, pays and ejects the ball.
    s.ball(72, 114, 0, 0, 20);
    s.dump(6);
    s.frame += 50;
    s.dump(7);
    // The three switches and the spinner.
    s.ball(35, 186, 0, 100, 4);
    s.dump(8);
    s.ball(35, 112, 0, 100, 4);
    s.dump(9);
    s.frame += 20;
    s.ball(266, 112, 0, -300, 8, 1);  // up the ramp, off its end and over the upper switch
    s.dump(10);
    s.frame += 20;
    s.ball(35, 140, 0, 350, 4);
    s.dump(11);
    s.frame += 60;
    // The kickbacks: an inlane arms, the outlane kicks the ball back up.
    s.ball(64, 282, 0, 100);
    s.dump(12);
    s.ball(8, 310, 0, 250, 3);
    s.dump(13);
    s.frame += 30;
    s.ball(242, 282, 0, 100);
    s.ball(272, 310, 0, 250, 3);
    s.dump(14);
    s.frame += 30;
    // Ten lane pairs: the second lane pays 10,000 and the extra ball is lit.
    for (int k = 0; k < 10; ++k) {
        s.ball(124, 34, 0, 100, 20);
        s.ball(184, 34, 0, 100, 20);
    }
    s.dump(15);
    s.ball(124, 34, 0, 100, 20);  // the first lane gives the extra ball
    s.dump(16);
    s.drain();
    s.frame += 60;
    s.dump(17);  // "SHOOT AGAIN", the bonus paid
    // The extra ball, then balls 2 and 3: a lane, then the drain.
    for (int ball = 0; ball < 3; ++ball) {
        s.launch();
        s.ball(184, 34, 0, 100, 30);
        s.drain();
        s.frame += 40;
        s.dump(18 + ball);
    }
    // "GAME OVER" in the exit's fade-out, a key, the scores, a key.
    s.frame += 100;
    s.dump(21);
    s.at(s.frame + 300, "tap enter");
    s.at(s.frame + 700, "tap enter");
    return s.text;
}

TEST(MurrelWholeGame, PlayedThroughTheHarness) {
    const ScriptRun run("murrel_game", "murrel", "--players 1 --balls 3", game_script());
    ASSERT_TRUE(run.ok) << run.out;
    auto dump = [&](int n) { return run.dump(n); };
    // The launch: the ball leaves the lane, the chases run down from the top.
    EXPECT_LT(dump(1).ball(0, "vy"), -300);
    EXPECT_GE(dump(1).num("chase_step[0]"), 10);
    EXPECT_GT(dump(2).ball(0, "vx"), -300);
    EXPECT_LT(dump(2).ball(0, "vx"), 0);
    EXPECT_GT(dump(3).ball(0, "vx"), 0);
    EXPECT_EQ(dump(4).num("bonus_multiplier"), 3);
    EXPECT_EQ(dump(5).num("pair_level"), 4);
    EXPECT_GE(dump(5).num("sink_hole_value"), 4000);
    // The sink hole holds the ball, pays its value at the award and ejects it.
    const Dump held = dump(6), out = dump(7);
    EXPECT_GT(held.num("kickout_timer"), 0);
    EXPECT_EQ(held.ball(0, "vx"), 0);
    EXPECT_EQ(held.score() - dump(5).score(), dump(5).num("sink_hole_value"));
    EXPECT_EQ(out.num("kickout_timer"), 0);
    EXPECT_EQ(out.num("lane_hole_bits") & 4, 4);
    // The switches: lower, middle, upper (above the ramp's end) with its window; the spinner.
    EXPECT_GT(dump(8).num("switch_repeat_timer[0]"), 40);
    EXPECT_GT(dump(9).num("switch_repeat_timer[1]"), 40);
    EXPECT_GT(dump(10).num("upper_switch_window"), 990);
    EXPECT_GT(dump(11).num("spin_count"), 300);
    EXPECT_EQ(dump(12).num("kickback_left_armed"), 1);
    EXPECT_EQ(dump(13).num("kickback_left_armed"), 0);
    EXPECT_LT(dump(13).ball(0, "vy"), -200);
    EXPECT_EQ(dump(14).num("kickback_right_armed"), 0);
    EXPECT_LT(dump(14).ball(0, "vy"), -200);
    EXPECT_EQ(dump(15).num("lane_f6_value"), 10000);
    EXPECT_EQ(dump(15).num("extra_ball_conditions"), 3);
    EXPECT_EQ(dump(15).num("lane_f5_value"), 0);
    EXPECT_EQ(dump(16).num("extra_ball"), 1);
    // The bonus: the hits of the ball times 3², then "SHOOT AGAIN" for the same ball.
    const Dump before = dump(16), shoot = dump(17);
    EXPECT_EQ(shoot.score() - before.score(), before.num("hit_count") * 9 * 1000);
    EXPECT_EQ(shoot.message(), "SHOOT AGAIN");
    EXPECT_EQ(shoot.num("ball_number"), 1);
    EXPECT_EQ(shoot.num("extra_ball"), 0);
    EXPECT_EQ(dump(18).num("ball_number"), 2);
    EXPECT_EQ(dump(19).num("ball_number"), 3);
    const Dump end = dump(21);
    EXPECT_EQ(end.num("game_over"), 1);
    EXPECT_EQ(end.message(), "GAME OVER");
    EXPECT_EQ(run.out.find("PRESS ENTER"), std::string::npos);
    EXPECT_EQ(run.out, "Player 1: " + std::to_string(end.score()) + "\n");
}

}  // namespace
