// A whole game of HESKETT through the launcher and a harness script: the launch, the sink
// hole lighting the bumpers, a lit bumper, the CLUES letters completed, the step target up to
// 100, the change arrow advanced by a slingshot, the two-lamp target, both outlanes, the
// ramp, the deflector, and three balls to the end of the game without "PRESS ENTER". The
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
    // The sink hole in the alley: held, the bumpers lit at its award, out at the top.
    s.ball(36, 118, 0, 0, 20);
    s.dump(2);
    s.frame += 50;  // the eject's cooldown has run out
    s.dump(3);
    // A lit street lamp pays 100.
    s.ball(152, 56, 0, 150, 8);
    s.dump(4);
    s.frame += 20;
    // C, L, U, E, then C again (50 again), then S completes CLUES.
    for (int x : {101, 123, 145, 166, 101}) s.ball(x, 178, 0, -200);
    s.dump(5);
    s.ball(187, 178, 0, -200);
    s.dump(6);
    // The step target four times: 50, 75, 100, 100.
    for (int k = 0; k < 4; ++k) s.ball(36, 186, 0, 100, 25);
    s.dump(7);
    // The change arrow (on the fire escape's side) at value 2, then a slingshot advances it to
    // 3, then it pays 300.
    s.ball(232, 124, 150, 0, 25);
    s.dump(8);
    s.ball(96, 300, -200, 0, 25);
    s.dump(9);
    s.ball(232, 124, 150, 0, 25);
    s.dump(10);
    // The two-lamp target, both outlanes.
    s.ball(72, 180, -150, 0, 25);
    s.dump(11);
    s.ball(30, 308, 0, 150, 25);
    s.ball(270, 308, 0, 150, 25);
    s.dump(12);
    // The ramp: a shot up and to the right (as the left flipper sends it) up through the mouth
    // right of the title onto the upper level, out at its top end.
    s.ball(190, 252, 120, -450, 8);
    s.dump(13);
    s.frame += 40;
    s.dump(14);
    // The deflector on the right arch turns back a ball moving right.
    s.ball(276, 41, 200, 0, 2);
    s.dump(15);
    s.frame += 20;
    // Balls 1, 2 and 3 drain.
    s.drain();
    s.frame += 40;
    s.dump(16);
    for (int ball = 0; ball < 2; ++ball) {
        s.launch();
        s.ball(232, 124, 150, 0, 25);
        s.drain();
        s.frame += 40;
        s.dump(17 + ball);
    }
    // "GAME OVER" in the exit's fade-out, a key, the scores, a key.
    s.frame += 100;
    s.dump(19);
    s.at(s.frame + 300, "tap enter");
    s.at(s.frame + 700, "tap enter");
    return s.text;
}

TEST(HeskettWholeGame, PlayedThroughTheHarness) {
    const ScriptRun run("heskett_game", "heskett", "--players 1 --balls 3", game_script());
    ASSERT_TRUE(run.ok) << run.out;
    auto dump = [&](int n) { return run.dump(n); };
    EXPECT_LT(dump(1).ball(0, "vy"), -300);
    EXPECT_EQ(dump(1).num("change_arrow_value"), 2);
    // The sink hole: held, the bumpers lit; then the ball is out at the top.
    const Dump held = dump(2), out = dump(3);
    EXPECT_GT(held.num("kickout_timer"), 0);
    EXPECT_EQ(held.num("bumpers_lit"), 1);
    EXPECT_EQ(out.num("kickout_timer"), 0);
    EXPECT_LT(out.ball(0, "y"), 120);
    EXPECT_EQ(dump(4).score() - out.score(), 100);
    // The letters: 50 each (C twice), then 10,000 for all five.
    EXPECT_EQ(dump(5).score() - dump(4).score(), 250);
    EXPECT_EQ(dump(5).num("letter_flags[0]"), 1);
    EXPECT_EQ(dump(6).score() - dump(5).score(), 10000);
    EXPECT_EQ(dump(6).num("letter_flags[0]"), 0);
    EXPECT_EQ(dump(7).score() - dump(6).score(), 325);
    EXPECT_EQ(dump(7).num("step_level"), 2);
    EXPECT_EQ(dump(8).score() - dump(7).score(), 200);
    EXPECT_EQ(dump(9).num("change_arrow_value"), 3);
    EXPECT_EQ(dump(9).score(), dump(8).score());
    EXPECT_EQ(dump(10).score() - dump(9).score(), 300);
    EXPECT_EQ(dump(11).num("two_lamp_flag"), 1);
    EXPECT_EQ(dump(11).score(), dump(10).score());
    EXPECT_EQ(dump(12).score() - dump(11).score(), 2000);
    EXPECT_EQ(dump(13).ball(0, "level"), 1);
    EXPECT_EQ(dump(14).ball(0, "level"), 0);
    EXPECT_LT(dump(15).ball(0, "vx"), 0);
    // Every new ball: the rules start again and the arrow moves on; no "TRY AGAIN".
    EXPECT_EQ(dump(16).num("ball_number"), 2);
    EXPECT_EQ(dump(16).num("bumpers_lit"), 0);
    EXPECT_EQ(dump(16).num("step_level"), 0);
    EXPECT_EQ(dump(16).num("two_lamp_flag"), 0);
    EXPECT_EQ(dump(16).num("change_arrow_value"), 4);
    EXPECT_EQ(dump(17).num("ball_number"), 3);
    EXPECT_EQ(dump(17).num("change_arrow_value"), 1);
    const Dump end = dump(19);
    EXPECT_EQ(end.num("game_over"), 1);
    EXPECT_EQ(end.message(), "GAME OVER");
    EXPECT_EQ(run.out.find("PRESS ENTER"), std::string::npos);
    EXPECT_EQ(run.out, "Player 1: " + std::to_string(end.score()) + "\n");
}

}  // namespace
