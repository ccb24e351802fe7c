// A whole game of GRELLIN through the launcher and a harness script: the skill shot, the
// lanes to 2X, the drop-target bank, the sunken ship's modes 1-3, the reef to the treasure,
// the four holes to the air, both ramps to the eel attack, the tail lane to mode 4 and the
// high tide, a scheduled mode won, the diver's second ball, the tenth left ramp's extra ball,
// the bonus with its multiplier, a tilt and the end of the game; the score printed by the
// launcher is the dump's. The script puts the ball on the elements where the picture has
// them, and parks it in the shooter lane between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/script_run.h"

namespace {

using rztest::Dump;

// Ball placements: slot 0 over an element (the ramps' on the ramp level, moving up).
const std::string kSkillLane = "ball 0 205 40 0 0", kLane0 = "ball 0 162 40 0 0", kLane1 = "ball 0 184 40 0 0",
                  kLane3 = "ball 0 228 40 0 0";
const std::string kTargets[4] = {"ball 0 24 44 0 0", "ball 0 50 16 0 0", "ball 0 80 8 0 0", "ball 0 130 7 0 0"};
const std::string kShip = "ball 0 246 236 0 0", kEel = "ball 0 6 210 0 0", kReef = "ball 0 196 146 0 0",
                  kAir = "ball 0 148 86 0 0", kTail = "ball 0 8 144 0 0";
const std::string kLeftRamp = "ball 0 115 74 0 -50 1", kRightRamp = "ball 0 150 120 0 -600 1";
const std::string kPark = "ball 0 284 336 0 0", kDrain = "150 392 0 400";

struct Script {
    std::string text;
    int t = 0;       // the frame of the next command
    int dumps = 0;
    void at(int frame, const std::string& what) { text += "at " + std::to_string(frame) + " " + what + "\n"; }
    void now(const std::string& what) { at(t, what); }
    void wait(int frames) { t += frames; }
    // A dump after `frames` more frames; returns its number.
    int dump(int frames = 0) {
        wait(frames);
        now("dump d" + std::to_string(++dumps) + ".json");
        return dumps;
    }
    void launch() {
        now("press space");
        wait(40);
        now("release space");
    }
    // The ball onto an element, then (after its award) back to the shooter lane.
    int visit(const std::string& where, int award_frames = 6) {
        now(where);
        const int d = dump(award_frames);
        wait(1);
        now(kPark);
        wait(25);
        return d;
    }
};

TEST(GrellinWholeGame, PlayedThroughTheHarness) {
    Script s;
    s.t = 300;
    s.now("tap space");
    s.wait(20);
    s.launch();
    s.wait(40);
    // Lane 2 is the first skill lane; the other three lanes then give the multiplier.
    s.now(kSkillLane);
    const int skill = s.dump(2);
    for (const std::string& lane : {kLane0, kLane1, kLane3}) {
        s.wait(25);
        s.now(lane);
    }
    const int lanes = s.dump(2);
    for (const std::string& target : kTargets) {
        s.wait(25);
        s.now(target);
    }
    const int bank = s.dump(2);
    s.wait(1);
    s.now(kPark);
    s.wait(25);
    // The sunken ship's modes: millions at the eel nest, gold on the treasure ramp, the
    // mystery hole.
    const int ship1 = s.visit(kShip);
    const int millions = s.visit(kEel);
    s.now("set mode_seconds 1");
    const int mode1_over = s.dump(130);
    s.wait(5);
    const int ship2 = s.visit(kShip);
    const int gold = s.visit(kLeftRamp, 2);
    const int ship3 = s.visit(kShip);
    const int mystery = s.visit(kEel);
    // The reef at its top level lights the treasure ramp, which collects the treasure.
    s.now("set reef_level 6");
    s.wait(2);
    const int reef = s.visit(kReef);
    const int collect = s.visit(kLeftRamp, 2);
    // The air pocket is the fourth hole: the air is lit and the tanks filled at once.
    const int air = s.visit(kAir);
    // The right ramp (both ramps made: the eel nest is lit), its ball held in the air pocket.
    s.now(kRightRamp);
    const int right = s.dump(60);
    s.wait(30);
    s.now(kPark);
    s.wait(20);
    const int eel_attack = s.visit(kEel);
    // The tail lane five times: mode 4, and the right ramp lit for the high tide.
    for (int k = 0; k < 5; ++k) {
        s.now(kTail);
        s.wait(20);
    }
    const int mode4 = s.dump(2);
    s.now(kPark);
    s.wait(25);
    s.now(kRightRamp);
    const int high_tide = s.dump(30);
    s.wait(60);
    s.now(kPark);
    // Mode 4 runs out; the scheduler starts mode 5, won at the air pocket.
    s.wait(10);
    s.now("set mode_seconds 1");
    s.wait(150);
    s.now("set play_frames 2999");
    const int mode5 = s.dump(2);
    s.wait(5);
    const int shark = s.visit(kAir);
    // Mode 6: the left ramp adds the diver's ball.
    s.now("set play_frames 3999");
    const int mode6 = s.dump(2);
    s.wait(8);
    s.now(kLeftRamp);
    const int diver = s.dump(2);
    // The tenth counted left ramp gives the extra ball.
    s.wait(18);
    s.now("set treasure_ramp_count 9");
    s.wait(5);
    s.now(kLeftRamp);
    const int extra = s.dump(2);
    const int before_drain = s.dump(28);
    s.wait(5);
    s.now("ball 0 " + kDrain);
    s.now("ball 1 " + kDrain);
    const int bonus = s.dump(15);
    // The extra ball is tilted and lost.
    s.wait(185);
    s.launch();
    s.wait(60);
    s.now("press z");
    const int tilt = s.dump(100);
    s.now("release z");
    s.wait(10);
    s.now("ball 0 " + kDrain);
    const int tilted_end = s.dump(90);
    // Balls 2 and 3: a lane each, then the drain.
    std::vector<int> balls;
    for (const std::string& lane : {kLane0, kLane1}) {
        s.wait(200);
        s.launch();
        s.wait(60);
        s.now(lane);
        s.wait(30);
        s.now("ball 0 " + kDrain);
        balls.push_back(s.dump(70));
    }
    const int press_enter = s.dump(30);
    s.wait(10);
    s.now("tap enter");
    const int game_over = s.dump(190);
    s.wait(100);
    s.now("tap enter");
    const int scores = s.dump(50);
    s.wait(50);
    s.now("tap enter");

    const rztest::ScriptRun run("grellin_game", "grellin", "--players 1 --balls 3", s.text);
    ASSERT_TRUE(run.ok) << run.out;
    auto d = [&](int n) { return run.dump(n); };

    EXPECT_EQ(d(skill).message(), "SKILL SHOT");
    EXPECT_EQ(d(skill).score(), 1050000);
    EXPECT_EQ(d(lanes).message(), "2X");
    EXPECT_EQ(d(lanes).num("bonus_multiplier"), 2);
    EXPECT_EQ(d(bank).num("treasure_value"), 6000000);
    EXPECT_EQ(d(bank).num("treasure_adds"), 1);

    EXPECT_EQ(d(ship1).num("timed_mode"), 1);
    EXPECT_EQ(d(millions).score() - d(ship1).score(), 1000000);
    EXPECT_EQ(d(mode1_over).num("timed_mode"), 0);
    EXPECT_EQ(d(ship2).num("timed_mode"), 2);
    EXPECT_EQ(d(gold).message(), "SUNKEN SHIP GOLD FOUND - 8M");
    EXPECT_EQ(d(ship3).num("timed_mode"), 3);
    EXPECT_EQ(d(mystery).message(), "MYSTERY HOLE FOUND - 10M");
    EXPECT_EQ(d(mystery).num("sunken_ship_step"), 1);

    EXPECT_EQ(d(reef).message(), "LEFT RAMP TO COLLECT TREASURE");
    EXPECT_EQ(d(collect).message(), "COLLECT TREASURE\\n    6000000");
    EXPECT_EQ(d(collect).score() - d(reef).score(), 6000000);
    EXPECT_EQ(d(air).message(), "FILLING AIR TANKS\\n    5000000");
    EXPECT_EQ(d(air).num("air_refills"), 1);

    EXPECT_EQ(d(right).num("eel_nest_lit"), 1);
    EXPECT_EQ(d(right).num("air_award_skip"), 0);  // the air pocket took the ball, no award
    EXPECT_EQ(d(right).score() - d(air).score(), 500000);
    EXPECT_EQ(d(eel_attack).message(), "EEL ATTACK\\n2,000,000");

    EXPECT_EQ(d(mode4).num("timed_mode"), 4);
    EXPECT_EQ(d(mode4).num("right_ramp_lit"), 1);
    EXPECT_EQ(d(high_tide).message(), "HIGH TIDE - 3M");

    EXPECT_EQ(d(mode5).num("timed_mode"), 5);
    EXPECT_EQ(d(shark).message(), "SHARK LEAVES - 10M");
    EXPECT_EQ(d(shark).num("mode_won[0]"), 1);
    EXPECT_EQ(d(mode6).num("timed_mode"), 6);
    EXPECT_EQ(d(diver).ball(1, "active"), 1);
    EXPECT_EQ(d(diver).ball(1, "x"), 284);
    EXPECT_EQ(d(diver).num("mode_won[4]"), 1);
    EXPECT_EQ(d(extra).message(), "SHOOT AGAIN");
    EXPECT_EQ(d(extra).num("extra_ball"), 1);

    // The bonus is paid twice (multiplier 2); the extra ball keeps the ball number.
    const Dump counted = d(before_drain);
    const int64_t total = 400000 * counted.num("bonus_counts[0]") + 100000 * counted.num("bonus_counts[1]") +
                          200000 * counted.num("bonus_counts[2]") + 60000 * counted.num("bonus_counts[3]");
    EXPECT_GT(total, 0);
    EXPECT_EQ(d(bonus).score() - counted.score(), 2 * total);
    EXPECT_EQ(d(bonus).num("bonus_multiplier"), 1);
    EXPECT_EQ(d(bonus).num("ball_number"), 1);
    EXPECT_EQ(d(tilt).num("tilted"), 1);
    EXPECT_EQ(d(tilted_end).message(), "NO BONUS");
    EXPECT_EQ(d(tilted_end).num("ball_number"), 2);
    EXPECT_EQ(d(balls[0]).num("ball_number"), 3);
    EXPECT_EQ(d(press_enter).message(), "NO BONUS\\nPRESS ENTER");
    EXPECT_EQ(d(game_over).message(), "GAME OVER");
    EXPECT_EQ(d(scores).num("game_over"), 1);
    EXPECT_EQ(run.out, "Player 1: " + std::to_string(d(scores).score()) + "\n");
}

}  // namespace
