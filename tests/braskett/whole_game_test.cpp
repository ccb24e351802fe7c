// A whole game of BRASKETT through the launcher and a harness script: the launch up the
// upper-level lane onto the top lanes with the skill shot, the top lanes to 2X, three sky
// ramps each followed by the leprechaun's bullseye (a set), both banks, the green bullseye
// to BLUE, the purple bullseye, the cave's rabbit foot and lock 1, the treasure's random
// award, the outlanes to GREEN and YELLOW with locks 2 and 3, the multiball, two rainbow
// lanes to the jackpot and the treasure paying it, the kickback, the extra ball, the bonus
// tally and the end of the game. The script puts the ball on the elements where the
// picture has them (the trigger cooldown cleared before each placement).
#include <gtest/gtest.h>

#include <string>

#include "../engine/script_run.h"

namespace {

using rztest::Dump;
using rztest::Script;
using rztest::ScriptRun;

// The ball of `slot` put at (x, y) with a speed and level, then `wait` frames.
void put(Script& s, int x, int y, int vx, int vy, int wait, int level = 0, int slot = 0) {
    s.at(s.frame, "set element_cooldown 0");
    s.at(s.frame, "ball " + std::to_string(slot) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                      std::to_string(vx) + " " + std::to_string(vy) + " " + std::to_string(level));
    s.frame += wait;
}

void set_each_frame(Script& s, const std::string& name, int value, int frames) {
    for (int k = 0; k < frames; ++k) s.at(s.frame + k, "set " + name + " " + std::to_string(value));
}

std::string game_script() {
    Script s;
    s.at(300, "tap space");
    s.frame = 400;
    s.at(s.frame, "set skill_lane 0");
    s.launch();
    s.dump(1);
    for (int x : {145, 172, 198}) put(s, x, 80, 0, 100, 25);
    s.dump(2);
    // A sky ramp, then the bullseye its leprechaun went to: green, purple, third.
    put(s, 32, 150, 0, 200, 40, 1);
    put(s, 88, 133, 300, 0, 20);
    s.dump(3);
    put(s, 32, 150, 0, 200, 40, 1);
    put(s, 34, 188, -300, 0, 20);
    put(s, 32, 150, 0, 200, 40, 1);
    put(s, 205, 188, 300, 0, 20);
    s.dump(4);
    for (int x : {116, 129, 170, 192}) put(s, x, 245, 0, -300, 20);
    s.dump(5);
    put(s, 88, 133, 300, 0, 20);  // the lit green bullseye: BLUE
    s.dump(6);
    // The purple bullseye lights the cave; the cave finds the rabbit foot, then locks.
    put(s, 34, 188, -300, 0, 20);
    put(s, 2, 262, 0, 100, 300);
    s.dump(7);
    s.launch();
    // The treasure hole: the leprechaun set, then the random award (1 MILLION).
    put(s, 160, 192, 0, -150, 0);
    set_each_frame(s, "award_counter", 35, 40);
    s.frame += 40;
    s.dump(8);
    s.frame += 90;
    // The left outlane meets every condition: GREEN, lock 2 lit; the cave locks.
    put(s, 4, 300, 0, 200, 8);
    put(s, 100, 250, 0, 0, 20);
    put(s, 2, 262, 0, 100, 10);
    s.dump(9);
    s.launch();
    // YELLOW lights the multiball; the cave starts it.
    put(s, 4, 300, 0, 200, 8);
    put(s, 100, 250, 0, 0, 20);
    put(s, 2, 262, 0, 100, 10);
    s.dump(10);
    // Two rainbow lanes light the jackpot (and the top-left half collects the extra ball).
    for (int k = 0; k < 2; ++k) {
        put(s, 205, 38, 0, 0, 8);
        put(s, 3, 105, 0, 100, 8);
    }
    s.dump(11);
    put(s, 150, 396, 0, 200, 1, 0, 1);
    put(s, 150, 396, 0, 200, 30, 0, 2);
    put(s, 160, 192, 0, -150, 30);
    s.dump(12);
    s.frame += 150;
    // The kickback (lit by three inlanes during the sky ramps).
    put(s, 262, 300, 0, 200, 30);
    s.dump(13);
    s.drain();
    s.frame += 300;
    s.dump(14);  // the tally shown, "SHOOT AGAIN"
    for (int ball = 0; ball < 3; ++ball) {
        s.launch();
        put(s, 172, 80, 0, 100, 30);
        s.drain();
        s.frame += 300;
    }
    s.dump(15);
    return s.text;
}

TEST(BraskettWholeGame, FromTheIntroToTheResults) {
    const ScriptRun run("braskett_game", "braskett", "--players 1 --balls 3", game_script());
    ASSERT_TRUE(run.ok) << run.out;

    const Dump d1 = run.dump(1);
    EXPECT_EQ(d1.message(), "SKILL SHOT");
    EXPECT_EQ(d1.num("skill_value"), 1000000);
    EXPECT_EQ(d1.num("top_lane_flags[0]"), 1);
    const Dump d2 = run.dump(2);
    EXPECT_EQ(d2.num("bonus_multiplier"), 2);
    EXPECT_EQ(d2.message(), "2X");
    const Dump d3 = run.dump(3);
    EXPECT_EQ(d3.message(), "YOU CAUGHT A LEPRECHAUN!");
    EXPECT_EQ(d3.num("leprechaun_bits"), 1);
    const Dump d4 = run.dump(4);
    EXPECT_EQ(d4.message(), "LEPRECHAUNS - SHOOT TREASURE");
    EXPECT_EQ(d4.num("leprechaun_sets"), 1);
    EXPECT_EQ(d4.num("advance_ramps"), 3);
    EXPECT_EQ(d4.num("kickback_lit"), 1);
    const Dump d5 = run.dump(5);
    EXPECT_EQ(d5.num("advance_banks"), 3);
    EXPECT_EQ(d5.num("green_bullseye_state"), 1);
    const Dump d6 = run.dump(6);
    EXPECT_EQ(d6.message(), "ADVANCING TO BLUE MODE");
    EXPECT_EQ(d6.num("colour_mode"), 1);
    EXPECT_EQ(d6.num("lock_lit"), 1);
    const Dump d7 = run.dump(7);
    EXPECT_EQ(d7.message(), "BALL 1 LOCKED");
    EXPECT_EQ(d7.num("treasure_lit"), 1);
    EXPECT_EQ(d7.ball(0, "x"), 284);
    EXPECT_EQ(d7.ball(0, "y"), 338);
    EXPECT_EQ(d7.ball(0, "level"), 1);
    const Dump d8 = run.dump(8);
    EXPECT_EQ(d8.message(), R"(LUCKY RABBIT FOOT\n1 MILLION)");
    EXPECT_EQ(d8.num("leprechaun_sets"), 0);
    EXPECT_EQ(d8.score(), d7.score() + 100000 + 4000000 + 1000000);
    const Dump d9 = run.dump(9);
    EXPECT_EQ(d9.message(), "BALL 2 LOCKED");
    EXPECT_EQ(d9.num("colour_mode"), 2);
    const Dump d10 = run.dump(10);
    EXPECT_EQ(d10.message(), "SHOOT RAINBOW LANE");
    EXPECT_EQ(d10.num("colour_mode"), 3);
    EXPECT_EQ(d10.num("jackpot_mode"), 1);
    EXPECT_EQ(d10.ball(1, "active"), 1);
    EXPECT_EQ(d10.ball(2, "active"), 1);
    const Dump d11 = run.dump(11);
    EXPECT_EQ(d11.message(), "SHOOT TREASURE FOR JACKPOT");
    EXPECT_EQ(d11.num("jackpot_lit"), 1);
    EXPECT_EQ(d11.num("extra_ball"), 1);
    const Dump d12 = run.dump(12);
    EXPECT_EQ(d12.num("jackpot_mode"), 0);
    EXPECT_EQ(d12.num("jackpot_lit"), 0);
    EXPECT_EQ(d12.score(), d11.score() + 7000000);
    const Dump d13 = run.dump(13);
    EXPECT_EQ(d13.num("kickback_lit"), 0);
    EXPECT_EQ(d13.num("ball_number"), 1);
    const Dump d14 = run.dump(14);
    EXPECT_EQ(d14.num("ball_number"), 1);  // the extra ball
    EXPECT_EQ(d14.num("bonus_multiplier"), 1);
    EXPECT_EQ(d14.num("extra_ball"), 0);
    // Bonus: 3 colour advances, 2 banks, 3 sky ramps, 2 rainbow lanes, times 2.
    EXPECT_EQ(d14.score(), d13.score() + 2 * (3 * 250000 + 2 * 100000 + 3 * 25000 + 2 * 50000));
    const Dump d15 = run.dump(15);
    EXPECT_EQ(d15.num("game_over"), 1);
    EXPECT_NE(run.out.find("Player 1: " + std::to_string(d15.score())), std::string::npos) << run.out;
}

}  // namespace
