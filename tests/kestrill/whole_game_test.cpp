// A whole game of KESTRILL through the launcher and a harness script: the bullseye and the
// base camp (its trail and its day millions), two locks, the multiball and the jackpot at the
// snake pit, the cats and the zebra ramp, a bumper lighting the snake pit millions and the
// snake pit lighting the water hole, the relaunch from the shooter lane lighting the lion's
// den extra ball, the multiplier lanes, the bonus tally with its multiplier, "SHOOT AGAIN",
// "GAME OVER" and the score back in rizurov. The script puts the balls on the elements where
// the table's picture has them.
#include <gtest/gtest.h>

#include <string>

#include "../engine/script_run.h"
#include "../engine/spots.h"
#include "display/table_data.h"
#include "table_data/kestrill_data.h"

namespace {

using rztest::Dump;
using rztest::Script;
using rztest::ScriptRun;

rztest::Spots kestrill_spots() {
    rztest::SpotColours c;
    c.rail_first = 0xB2;
    c.rail_last = 0xB6;
    c.trigger_first = 0xB8;
    return rztest::Spots(display::art_of(display::kestrill_table_data()).picture, c);
}

struct Places {
    std::string bullseye, base_camp, lock, snake_pit, zebra, water, den, lanes[4];
};

Places places() {
    const rztest::Spots s = kestrill_spots();
    Places p;
    p.bullseye = s.at(0xC5);
    p.base_camp = s.at(0xBF);
    p.lock = s.at(0xC4);
    p.snake_pit = s.at(0xC2, 1);
    p.zebra = s.at(0xC3, 1);
    p.water = s.at(0xBC);
    p.den = s.at(0xC6);
    const int lane_x[5] = {0, 121, 144, 171, 319};
    for (int i = 0; i < 4; ++i) p.lanes[i] = s.at(0xC1, 0, lane_x[i], lane_x[i + 1] - 1);
    return p;
}

// The harness command that puts a ball into `slot` at a spot ("X Y") with a speed ("VX VY").
std::string ball(int slot, const std::string& at, const std::string& speed, int level = 0) {
    return "ball " + std::to_string(slot) + " " + at + " " + speed + " " + std::to_string(level);
}

std::string game_script() {
    const Places p = places();
    Script s;
    s.at(300, "tap space");
    s.frame = 400;
    s.launch(1);
    // Three rounds: the bullseye opens the base camp, the camp sends the ball up its trail
    // with the day millions and lights the lock; the lock hole locks the ball twice, then
    // readies the multiball.
    for (int round = 0; round < 3; ++round) {
        s.now(ball(0, p.bullseye, "0 -200"));
        s.frame += 20;
        s.dump(2 + 3 * round);
        s.now(ball(0, p.base_camp, "0 0"));
        s.frame += 100;
        s.dump(3 + 3 * round);
        s.now(ball(0, p.lock, "0 0"));
        s.frame += 30;
        s.dump(4 + 3 * round);
        if (round < 2) s.launch();
        else s.frame += 100;  // the multiball is ready; the ball is ejected
    }
    // The next lock-hole award releases three balls and lights the jackpot at the snake pit.
    s.now(ball(0, p.lock, "0 0"));
    s.frame += 10;
    s.dump(11);
    s.now(ball(1, p.snake_pit, "0 0", 1));
    s.frame += 5;
    s.dump(12);
    // In the multiball a ball at rest in the shooter lane goes up again and lights the
    // lion's den extra ball; the den pays the multiplier's millions and the extra ball.
    s.now("ball 0 286 340 0 0 0");
    s.frame += 3;
    s.dump(13);
    s.now(ball(1, p.den, "0 0"));
    s.frame += 20;
    s.dump(14);
    // The cats by their rows, then the zebra ramp pays the new level's award.
    for (int y : {212, 230, 244}) {
        s.now("ball 2 34 " + std::to_string(y) + " -100 0 0");
        s.frame += 25;
    }
    s.dump(15);
    s.now(ball(2, p.zebra, "0 0", 1));
    s.frame += 20;
    s.dump(16);
    // A pop bumper lights the snake pit millions; the snake pit lights the water hole.
    s.now("ball 2 183 76 0 250 0");
    s.frame += 6;
    s.dump(17);
    s.now(ball(2, p.snake_pit, "0 0", 1));
    s.frame += 20;
    s.dump(18);
    s.now(ball(2, p.water, "0 0"));
    s.frame += 20;
    s.dump(19);
    s.frame += 100;
    // The four multiplier lanes.
    for (const std::string& lane : p.lanes) {
        s.now(ball(2, lane, "0 -300"));
        s.frame += 20;
    }
    s.dump(20);
    // All three balls drain: the bonus is paid twice, then the extra ball is shot again.
    s.now("set ball_save_timer 0");
    for (int slot = 0; slot < 3; ++slot) s.now("ball " + std::to_string(slot) + " 150 396 0 200 0");
    s.frame += 7;  // the drain, then "SHOOT AGAIN" before the tally
    s.dump(21);
    s.frame += 640;
    s.dump(22);
    s.frame = 4200;
    // The extra ball, then balls 2 and 3: the bullseye scores, the ball drains.
    for (int n = 0; n < 3; ++n) {
        s.launch();
        // Twice: the first time may come while the ball ignores the elements after the launch.
        s.now(ball(0, p.bullseye, "0 -200"));
        s.frame += 30;
        s.now(ball(0, p.bullseye, "0 -200"));
        s.frame += 2;
        s.now("set ball_save_timer 0");
        s.drain();
        s.frame += 10;
        s.dump(24 + n);
        s.frame += n < 2 ? 400 : 200;
    }
    // "GAME OVER" after the last tally; a key ends its wait, another the score cycle.
    s.dump(27);
    s.at(s.frame + 100, "tap enter");
    s.frame += 190;
    s.dump(28);
    s.at(s.frame + 10, "tap enter");
    return s.text;
}

TEST(KestrillWholeGame, PlayedThroughTheHarness) {
    const ScriptRun run("kestrill_game", "kestrill", "--players 1 --balls 3", game_script());
    ASSERT_TRUE(run.ok) << run.out;
    auto dump = [&](int n) { return run.dump(n); };
    EXPECT_LT(dump(1).ball(0, "vy"), -500);
    // Three rounds of bullseye, base camp and lock hole: the bullseye opens the camp, the
    // day millions grow by one million each round (with the camp's 130,000), the lock is
    // lit, and the lock hole locks twice, then readies the multiball.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Dump target = dump(2 + 3 * round), camp = dump(3 + 3 * round), lock = dump(4 + 3 * round);
        EXPECT_EQ(target.message(), "GO FOR THE BASE CAMP");
        EXPECT_EQ(target.num("base_camp_open"), 1);
        EXPECT_EQ(camp.score() - target.score(), 130000 + 1000000 * (round + 1));
        EXPECT_EQ(camp.message(), "HEADING TO BASE CAMP");
        EXPECT_EQ(camp.num("day_millions_count"), round + 1);
        EXPECT_EQ(camp.num("base_camp_open"), 0);
        EXPECT_EQ(camp.num("lock_lit"), 1);
        EXPECT_EQ(lock.num("locks_made"), round < 2 ? round + 1 : 2);
        EXPECT_EQ(lock.num("multiball_ready"), round < 2 ? 0 : 1);
        if (round < 2) {
            EXPECT_EQ(lock.message(), "BALL LOCKED");
            EXPECT_GE(lock.ball(0, "x"), 280);
        }
    }
    // The lock hole's next award releases three balls and lights the jackpot at the snake pit.
    const Dump released = dump(11);
    EXPECT_EQ(released.message(), "BALLS RELEASED");
    EXPECT_EQ(released.num("extra_balls_in_play"), 2);
    EXPECT_EQ(released.num("jackpot_lit"), 1);
    EXPECT_EQ(dump(12).score() - released.score(), 30000000);
    EXPECT_EQ(dump(12).num("jackpot_lit"), 0);
    // The relaunch from the shooter lane, then the lion's den: 1,000,000 and the extra ball.
    const Dump relaunched = dump(13);
    EXPECT_EQ(relaunched.message(), "LION`S DEN FOR XTRA BALL");
    EXPECT_EQ(relaunched.num("lions_den_extra_ball_lit"), 1);
    EXPECT_LE(relaunched.ball(0, "vy"), -500);
    EXPECT_EQ(dump(14).score() - relaunched.score(), 1000000);
    EXPECT_EQ(dump(14).message(), "EXTRA BALL");
    EXPECT_EQ(dump(14).num("extra_ball"), 1);
    // Three cats raise the zebra level; the zebra ramp pays level 2's award.
    EXPECT_EQ(dump(15).num("zebra_level"), 2);
    EXPECT_EQ(dump(15).message(), "SHOOT THE ZEBRA RAMP");
    EXPECT_EQ(dump(16).message(), "AVALANCHE-1M");
    EXPECT_EQ(dump(16).num("zebra_level"), 1);
    // The bumper, the snake pit millions, the water hole lit by it.
    EXPECT_GT(dump(17).num("snake_pit_millions_window"), 470);
    EXPECT_EQ(dump(18).message(), "SNAKE PIT MILLIONS");
    EXPECT_EQ(dump(18).num("snake_pit_millions_window"), 0);
    EXPECT_GT(dump(18).num("water_hole_window"), 1100);
    EXPECT_EQ(dump(19).message(), "WATER HOLE 1M");
    EXPECT_EQ(dump(19).score() - dump(18).score(), 1000000);
    // Four lanes: the multiplier advances.
    EXPECT_EQ(dump(20).num("bonus_multiplier"), 2);
    EXPECT_EQ(dump(20).message(), "MULTIPLIER ADVANCE");
    // All balls drain: the bonus (water holes 2, zebra ramps 1, snake pits 2, no mountain
    // path) is paid twice, "SHOOT AGAIN" keeps the ball number, the tally shows the total.
    EXPECT_EQ(dump(21).score() - dump(20).score(), 2 * 650000);
    EXPECT_EQ(dump(21).message(), "SHOOT AGAIN");
    EXPECT_EQ(dump(21).num("ball_number"), 1);
    EXPECT_EQ(dump(21).num("extra_ball"), 0);
    EXPECT_EQ(dump(22).message(), "TOTAL BONUS X2\\n     650000");
    EXPECT_EQ(dump(24).num("ball_number"), 2);
    EXPECT_EQ(dump(25).num("ball_number"), 3);
    EXPECT_EQ(dump(26).num("game_over"), 1);
    // The end of the game, and the score back in the launcher.
    EXPECT_EQ(dump(27).message(), "GAME OVER");
    EXPECT_EQ(run.out, "Player 1: " + std::to_string(dump(28).score()) + "\n");
}

}  // namespace
