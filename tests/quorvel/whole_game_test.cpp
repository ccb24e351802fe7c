// A whole game of QUORVEL through the launcher and a harness script: two players of two
// balls; the launch, "TRY AGAIN", level 1 to its end, level 2's bank three times with the
// lock, gold bear, lolly pop, ouch and the gem, a mine on level 3 and the locked ball given
// back, the four ramp rides each paid once, level 3's chain with the gravity target, the
// spring, the spiked pit that ends the first player's ball, the "2,000,000", brains and
// hand, level 4's four gems and the teddy, the final sequence's 100M, level 5's cycle, the
// scores between the players' balls, the end without "PRESS ENTER" and the scores printed
// by the launcher against the dumps.
#include <gtest/gtest.h>

#include "../engine/script_run.h"

namespace {

using rztest::Dump;
using rztest::Script;
using rztest::ScriptRun;

// Lamp n's state in a dump, 5 and 6 (to be redrawn) read as 1 and 2.
int lamp(const Dump& d, int n) {
    std::smatch m;
    if (!std::regex_search(d.json, m, std::regex(R"("lamps":\[([0-9,]*)\])"))) return -1;
    std::stringstream list(m[1].str());
    std::string v;
    for (int k = 1; std::getline(list, v, ','); ++k)
        if (k == n) return std::stoi(v) > 4 ? std::stoi(v) - 4 : std::stoi(v);
    return -1;
}

struct Game : Script {
    // The ball over a 4 × 4 target at (x, y), at rest.
    void target(int x, int y, int wait = 12) { ball(x - 5, y - 5, 0, 0, wait); }
    // The ball put onto a lamp-record point of a shape-1 target (26 × 9).
    void wide(int x, int y, int wait = 12) { ball(x + 6, y - 4, 0, 0, wait); }
    // Launch from the bottom: Space held, then let go; the ball flies only a few frames before
    // the next command places it.
    void go(int n = 0, int wait = 14) {
        at(frame, "press space");
        at(frame + 10, "release space");
        if (n) at(frame + 12, "dump d" + std::to_string(n) + ".json");
        frame += wait;
    }
    void lose(int wait = 60) { ball(150, 396, 0, 300, wait); }
    // A ball that scores a little and is lost after its ball save.
    void short_ball() {
        go();
        target(233, 12);
        now("set ball_save_timer 0");
        lose();
    }
};

TEST(QuorvelGame, TwoPlayersFromTheLaunchThroughEveryLevelToTheScores) {
    Game s;
    s.frame = 300;
    s.go(1, 13);                    // d1: the launch
    s.lose();
    s.dump(2);                      // d2: TRY AGAIN
    s.go();
    // Level 1: three gems, then the shoes.
    s.target(233, 12);
    s.target(77, 96);
    s.target(51, 66);
    s.dump(3);                      // d3: SHOOT SHOES TO ADVANCE
    s.wide(208, 309, 20);
    s.dump(4);                      // d4: level 2
    // Level 2: the bank three times, the lock after the first; gold bear, lolly pop, ouch and
    // the gem.
    for (int bank = 1; bank <= 3; ++bank) {
        for (int t = 0; t < 5; ++t) s.ball(116 + 20 * t, 186, 0, -120, 20);
        if (bank == 1) {
            s.dump(5);              // d5: the bank is back, the lock lit
            s.ball(242, 44, 0, 0, 220);
            s.dump(6);              // d6: the locked ball fell out (a free drain)
            s.go();
        }
    }
    s.target(178, 100);
    s.dump(26);                     // d26: gold bear
    s.target(281, 143);
    s.dump(27);                     // d27: lolly pop
    s.ball(12, 306, 0, 0, 12);
    s.dump(7);                      // d7: ouch
    s.target(124, 85, 20);
    s.dump(8);                      // d8: level 3
    // Level 3: the first step lights a mine, which takes the ball; the locked ball comes back.
    s.target(37, 32);
    s.wide(206, 280, 90);
    s.dump(9);                      // d9: BALL UNLOCKED AND READY
    s.go();
    // The four ramp rides, each dumped as it has carried the ball out.
    s.ball(112, 4, 0, 300, 90);
    s.dump(10);                     // d10: after ALPHA
    s.ball(155, 140, 0, -400, 90);
    s.dump(21);                     // d21: after BETA
    s.ball(267, 4, 0, 300, 90);
    s.dump(22);                     // d22: after DELTA
    s.ball(261, 126, 0, -400, 120);
    s.dump(11);                     // d11: after GAMMA
    // Level 3 on: gravity, the spring, then the spiked pit takes the first player's ball.
    s.target(62, 48);               // step 2: gravity lit
    s.target(95, 12, 20);
    s.dump(14);                     // d14: GRAVITY INCREASED
    for (auto [x, y] : {std::pair{95, 62}, {205, 25}, {81, 164}}) s.target(x, y);  // steps 3-5
    s.ball(288, 74, 0, 0, 60);      // the spring
    s.dump(15);                     // d15: SPRING - 15M
    s.wide(222, 133, 30);
    s.dump(23);                     // d23: held in the spiked pit
    s.frame += 150;
    s.dump(12);                     // d12: the ball was lost; SCORES, the second player's turn
    s.short_ball();                 // player 2, ball 1
    s.dump(24);                     // d24: SCORES, the first player's second ball
    s.go();
    // Level 3 to its end: the "2,000,000", brains and hand; level 4's gems, the teddy, the
    // final sequence and level 5.
    s.target(61, 260);              // step 6: the "2,000,000" lit
    s.target(159, 64, 20);
    s.dump(25);                     // d25: "2,000,000"
    s.target(46, 345);              // step 7: brains lit
    s.target(200, 44);
    s.dump(28);                     // d28: brains
    s.target(263, 337);             // step 8: hand lit
    s.target(130, 112);
    s.dump(29);                     // d29: hand
    s.target(25, 113, 20);          // step 9
    s.dump(16);                     // d16: level 4
    s.target(124, 85);
    s.target(236, 343);
    s.target(296, 116);
    for (int i = 0; i < 12; ++i) s.target(25, 113, 10);
    s.dump(17);                     // d17: NOW SHOOT TEDDY
    s.target(16, 84, 20);
    s.dump(30);                     // d30: the teddy
    s.wide(100, 150);
    s.wide(153, 165);
    s.wide(190, 241, 20);
    s.dump(18);                     // d18: the final hole lit
    s.target(58, 271, 520);
    s.dump(19);                     // d19: level 5 and the super jackpot
    for (auto [x, y] : {std::pair{233, 12}, {77, 96}, {51, 66}}) s.target(x, y);
    s.dump(20);                     // d20: level 5's cycle
    s.now("set ball_save_timer 0");
    s.lose();                       // the first player's last ball
    s.go();                         // player 2, ball 2
    s.target(233, 12);
    s.now("set ball_save_timer 0");
    s.dump(13);                     // d13: the last ball of the game, as it is lost
    s.lose(400);
    ScriptRun run("quorvel_game", "quorvel", "--players 2 --balls 2", s.text);
    ASSERT_TRUE(run.ok) << run.out;

    const Dump d1 = run.dump(1);
    EXPECT_EQ(d1.message(), "QUORVEL");
    EXPECT_EQ(d1.ball(0, "active"), 1);
    EXPECT_GT(d1.num("ball_save_timer"), 140);
    const Dump d2 = run.dump(2);
    EXPECT_EQ(d2.message(), "TRY AGAIN");
    EXPECT_EQ(d2.num("ball_number"), 1);
    EXPECT_EQ(d2.num("current_player"), 1);
    EXPECT_EQ(run.dump(3).message(), "SHOOT SHOES TO ADVANCE");
    const Dump d4 = run.dump(4);
    EXPECT_EQ(d4.num("current_level"), 2);
    EXPECT_EQ(d4.message(), "LEVEL 1 COMPLETE");
    EXPECT_GE(d4.score(), 3180000);
    const Dump d5 = run.dump(5);
    EXPECT_EQ(d5.num("bank_count"), 1);
    EXPECT_EQ(d5.message(), "SHOOT TARGETS AGAIN");
    const Dump d6 = run.dump(6);
    EXPECT_EQ(d6.num("locked_balls"), 1);
    EXPECT_EQ(d6.num("ball_number"), 1);
    EXPECT_EQ(d6.ball(0, "active"), 0);
    EXPECT_EQ(d6.num("wall_colour_bottom"), 0xEB);
    EXPECT_EQ(run.dump(7).message(), "OUCH - 5,000,000");
    EXPECT_EQ(run.dump(26).message(), "GOLD BEAR 3M");
    EXPECT_EQ(run.dump(27).message(), "LOLLY POP 2M");
    const Dump d8 = run.dump(8);
    EXPECT_EQ(d8.message(), "LEVEL 2 COMPLETE");
    EXPECT_EQ(d8.num("current_level"), 3);
    EXPECT_EQ(d8.num("bank_count"), 10);
    const Dump d9 = run.dump(9);
    EXPECT_EQ(d9.message().rfind("BALL UNLOCKED AND READY", 0), 0u);
    EXPECT_EQ(d9.num("current_player"), 1);
    EXPECT_EQ(d9.num("locked_balls"), 0);
    // Each ride pays its ramp's value × 5 on level 3 and leaves the ball in play at its exit.
    const struct {
        int dump, path, value;
    } rides[] = {{10, 1, 250000}, {21, 2, 500000}, {22, 3, 750000}, {11, 4, 1000000}};
    int64_t before = d9.score();
    for (const auto& r : rides) {
        const Dump d = run.dump(r.dump);
        EXPECT_EQ(d.num("ride_path"), r.path);
        EXPECT_EQ(d.num("ramp_value"), r.value);
        EXPECT_EQ(d.score() - before, r.value) << "path " << r.path;
        if (r.path <= 2) {
            EXPECT_EQ(d.num("ride_phase"), 0);
        }
        EXPECT_EQ(d.num("wall_colour_bottom"), 0xEB) << "path " << r.path;
        EXPECT_EQ(d.ball(0, "active"), 1) << "path " << r.path;
        before = d.score();
    }
    const Dump d14 = run.dump(14);
    EXPECT_EQ(d14.message(), "GRAVITY INCREASED");
    EXPECT_EQ(d14.num("gravity"), 5);
    EXPECT_EQ(run.dump(15).message(), "SPRING - 15M");
    const Dump d23 = run.dump(23);
    EXPECT_EQ(d23.message(), "BALL LOST IN SPIKED PIT");
    EXPECT_EQ(lamp(d23, 60), 1);
    const Dump d12 = run.dump(12);
    EXPECT_EQ(d12.message().rfind("SCORES", 0), 0u);
    EXPECT_NE(d12.message().find("GO PLAYER 2"), std::string::npos);
    EXPECT_EQ(d12.num("current_player"), 2);
    EXPECT_EQ(d12.num("ball_number"), 1);
    EXPECT_EQ(d12.num("current_level"), 1);  // player 2's own level
    EXPECT_EQ(lamp(d12, 60), 2);
    const Dump d24 = run.dump(24);
    EXPECT_NE(d24.message().find("GO PLAYER 1"), std::string::npos);
    EXPECT_EQ(d24.num("current_player"), 1);
    EXPECT_EQ(d24.num("ball_number"), 2);
    EXPECT_EQ(d24.num("current_level"), 3);  // the first player's level again
    EXPECT_EQ(d24.num("level_three_step"), 5);
    const Dump d25 = run.dump(25);
    EXPECT_EQ(d25.message(), "2,000,000");
    EXPECT_EQ(run.dump(28).message(), "BRAINS!! - 12M");
    EXPECT_EQ(run.dump(29).message(), "A HAND FOR 12M");
    const Dump d16 = run.dump(16);
    EXPECT_EQ(d16.message(), "LEVEL 3 COMPLETE");
    EXPECT_EQ(d16.num("current_level"), 4);
    EXPECT_EQ(run.dump(17).message(), "NOW SHOOT TEDDY");
    const Dump d30 = run.dump(30);
    EXPECT_EQ(d30.message(), "TEDDY WAS RUN OVER 15M");
    EXPECT_EQ(d30.num("level_four_count"), 0);
    EXPECT_EQ(run.dump(18).message(), "LOCK THE BALL!!!");
    const Dump d19 = run.dump(19);
    EXPECT_EQ(d19.num("current_level"), 5);
    EXPECT_EQ(d19.message(), "FINAL BONUS ROUND BEGINS");
    EXPECT_GE(d19.score() - d16.score(), 100000000);
    const Dump d20 = run.dump(20);
    EXPECT_EQ(d20.score() - d19.score(), 3000000);
    EXPECT_EQ(d20.num("level_five_step"), 0);
    const Dump d13 = run.dump(13);
    EXPECT_EQ(d13.num("ball_number"), 2);
    EXPECT_EQ(d13.num("current_player"), 2);
    // The game ended without "PRESS ENTER"; the launcher printed the scores of the dumps.
    EXPECT_EQ(run.out.find("PRESS ENTER"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(d13.json, m, std::regex(R"("scores":\[(\d+),(\d+))")));
    EXPECT_NE(run.out.find("Player 1: " + m[1].str() + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Player 2: " + m[2].str() + "\n"), std::string::npos) << run.out;
}

}  // namespace
