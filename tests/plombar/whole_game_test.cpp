// A whole game of PLOMBAR through the launcher and a harness script: launch, the lanes, two
// locks and the multiball, the jackpot, the multiplier, the extra ball, the bonus tally with
// its multiplier, "GAME OVER" and the score back in rizurov. The script puts the balls on
// the elements where the table's picture has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/script_run.h"
#include "../engine/spots.h"
#include "display/table_data.h"
#include "table_data/plombar_data.h"

namespace {

using rztest::Dump;
using rztest::ScriptRun;

// Where the balls go: PLOMBAR's picture.
rztest::Spots plombar_spots() { return rztest::Spots(display::art_of(display::plombar_table_data()).picture); }

// The game, frame by frame (one player, three balls).
std::string game_script() {
    const rztest::Spots s = plombar_spots();
    const std::string lanes[4] = {s.at(0xB7), s.at(0xB8), s.at(0xB9), s.at(0xBA)};
    const std::string lock = s.at(0xC4), drain = "150 392 0 400";
    std::string t;
    auto at = [&](int frame, const std::string& what) { t += "at " + std::to_string(frame) + " " + what + "\n"; };
    auto launch = [&](int frame) {
        at(frame, "press space");
        at(frame + 40, "release space");
    };
    // A lit lock needs the four G-A-M-E lanes.
    auto lanes_then_lock = [&](int frame) {
        for (int i = 0; i < 4; ++i) at(frame + 10 * i, "ball 0 " + lanes[i] + " 0 0");
        at(frame + 50, "ball 0 " + lock + " 0 0");
    };
    at(300, "tap space");
    launch(320);
    lanes_then_lock(420);  // locked: the ball waits in the shooter lane again
    at(480, "dump d1.json");
    launch(500);
    lanes_then_lock(600);
    at(660, "dump d2.json");
    launch(680);
    lanes_then_lock(780);  // the multiball is ready, the ball is held and ejected
    at(840, "dump d3.json");
    at(960, "ball 0 " + lock + " 0 0");  // the next award releases three balls
    at(970, "dump d4.json");
    at(980, "ball 1 " + s.at(0xC2, 1) + " 0 0 1");  // the jackpot at the skateboard ramp
    at(985, "dump d5.json");
    const int lane_x[5] = {0, 126, 152, 177, 319};
    for (int i = 0; i < 4; ++i)
        at(1000 + 20 * i, "ball 2 " + s.at(0xC1, 0, lane_x[i], lane_x[i + 1] - 1) + " 0 -300");
    at(1062, "dump d6.json");
    at(1070, "ball 2 " + s.at(0xC3, 1) + " 0 0 1");  // paint shop
    at(1080, "ball 1 " + s.at(0xC5) + " 0 0");      // the superball lane, lit by the ramp
    at(1100, "ball 2 " + s.at(0xB5) + " 0 0");      // both ends of the toy express
    at(1110, "ball 2 " + s.at(0xB6) + " 0 0");
    at(1120, "ball 1 " + s.at(0xC0) + " 0 0");      // a clown target
    at(1130, "set display_toy_level 5");            // the display toy gives the extra ball
    at(1140, "ball 2 " + s.at(0xC6) + " 0 0");
    at(1150, "ball 1 " + s.at(0xBF) + " 0 0");      // into the junk heap, opened by the lanes
    at(1160, "dump d7.json");
    at(1450, "dump d8.json");
    for (int slot = 0; slot < 3; ++slot) at(1500, "ball " + std::to_string(slot) + " " + drain);
    at(1510, "dump d9.json");
    at(2150, "dump d10.json");
    // The extra ball, then balls 2 and 3: a multiplier lane scores, the ball drains.
    for (int ball = 0; ball < 3; ++ball) {
        const int f = 2400 + 400 * ball;
        launch(f);
        // Twice: the first time may come while the ball ignores the elements after an eject.
        for (int k = 0; k < 2; ++k)
            at(f + 100 + 30 * k, "ball 0 " + s.at(0xC1, 0, lane_x[ball], lane_x[ball + 1] - 1) + " 0 -300");
        at(f + 132, "set ball_save_timer 0");
        at(f + 132, "ball 0 " + drain);
        at(f + 150, "dump d" + std::to_string(11 + ball) + ".json");
    }
    at(3480, "dump d14.json");
    // A key ends the wait of "GAME OVER", another the score cycle.
    at(3600, "tap enter");
    at(3790, "dump d15.json");
    at(3800, "tap enter");
    return t;
}

TEST(PlombarWholeGame, PlayedThroughTheHarness) {
    const ScriptRun run("plombar_game", "plombar", "--players 1 --balls 3", game_script());
    ASSERT_TRUE(run.ok) << run.out;
    auto dump = [&](int n) { return run.dump(n); };
    // Three lit lock-hole entries: two locks (the ball back in the shooter lane), then the
    // multiball is ready.
    EXPECT_EQ(dump(1).num("locks_made"), 1);
    EXPECT_EQ(dump(1).message(), "BALL LOCKED");
    EXPECT_EQ(dump(2).num("locks_made"), 2);
    EXPECT_EQ(dump(3).num("multiball_ready"), 1);
    // The next award releases three balls and lights the jackpot.
    const Dump released = dump(4);
    EXPECT_EQ(released.num("extra_balls_in_play"), 2);
    EXPECT_EQ(released.num("jackpot_lit"), 1);
    EXPECT_EQ(released.message(), "BALLS RELEASED");
    // The jackpot at the skateboard ramp.
    const Dump jackpot = dump(5);
    EXPECT_EQ(jackpot.score() - released.score(), 30000000);
    EXPECT_EQ(jackpot.num("jackpot_lit"), 0);
    // Four multiplier lanes, the extra ball, the junk heap.
    EXPECT_EQ(dump(6).num("bonus_multiplier"), 2);
    EXPECT_EQ(dump(6).message(), "MULTIPLIER ADVANCE");
    EXPECT_EQ(dump(7).num("extra_ball"), 1);
    EXPECT_EQ(dump(8).num("junk_heap_level"), 1);
    // The bonus is paid twice (multiplier 2) and the tally shows it; the extra ball keeps
    // the ball number.
    EXPECT_EQ(dump(9).score() - dump(8).score(), 2 * 650000);
    EXPECT_EQ(dump(10).message(), "TOTAL BONUS X2\\n     650000");
    EXPECT_EQ(dump(10).num("ball_number"), 1);
    EXPECT_EQ(dump(11).num("ball_number"), 2);
    EXPECT_EQ(dump(12).num("ball_number"), 3);
    // The end of the game, and the score back in the launcher.
    EXPECT_EQ(dump(13).num("game_over"), 1);
    EXPECT_EQ(dump(14).message(), "GAME OVER");
    EXPECT_EQ(run.out, "Player 1: " + std::to_string(dump(15).score()) + "\n");
}

// The ball left over from a multiball, in another slot than 0, is locked: it waits in the
// shooter lane and the plunger launches it.
TEST(PlombarWholeGame, LockedBallOfAnotherSlotIsLaunched) {
    const rztest::Spots s = plombar_spots();
    std::string t;
    auto at = [&](int frame, const std::string& what) { t += "at " + std::to_string(frame) + " " + what + "\n"; };
    at(300, "tap space");
    at(320, "press space");
    at(360, "release space");
    at(400, "ball 1 " + s.at(0xC1) + " 0 -300");  // a second ball, then the first one drains
    at(400, "ball 0 150 392 0 400");
    at(420, "set lock_lit 1");
    at(420, "ball 1 " + s.at(0xC4) + " 0 0");
    at(430, "dump d1.json");
    at(450, "press space");
    at(490, "release space");
    at(492, "dump d2.json");
    at(493, "quit");
    const ScriptRun run("plombar_lock", "plombar", "--players 1 --balls 3", t);
    ASSERT_TRUE(run.ok) << run.out;
    const Dump locked = run.dump(1);
    EXPECT_EQ(locked.num("locks_made"), 1);
    EXPECT_EQ(locked.ball(1, "active"), 0);
    EXPECT_EQ(locked.ball(0, "active"), 1);
    EXPECT_GE(locked.ball(0, "x"), 280);
    EXPECT_GE(locked.ball(0, "y"), 336);
    const Dump launched = run.dump(2);
    EXPECT_EQ(launched.ball(0, "active"), 1);
    EXPECT_LT(launched.ball(0, "vy"), -500);
    EXPECT_EQ(launched.num("assembly_line_level"), 1);  // the launch's rules ran
    EXPECT_GT(launched.num("ball_save_timer"), 230);
}

}  // namespace
