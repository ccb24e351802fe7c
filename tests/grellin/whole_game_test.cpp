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
struct Place {
    int x, y, vx = 0, vy = 0, level = 0;
};
constexpr Place kSkillLane{205, 40}, kLane0{162, 40}, kLane1{184, 40}, kLane3{228, 40};
constexpr Place kTargets[4] = {{24, 44}, {50, 16}, {80, 8}, {130, 7}};
constexpr Place kShip{246, 236}, kEel{6, 210}, kReef{196, 146}, kAir{148, 86}, kTail{8, 144};
constexpr Place kLeftRamp{115, 74, 0, -50, 1}, kRightRamp{150, 120, 0, -600, 1};
constexpr Place kPark{284, 336}, kDrain{150, 392, 0, 400};

// The ball put on `p`, then `wait` frames.
void put(rztest::Script& s, const Place& p, int wait = 0, int slot = 0) {
    s.ball(p.x, p.y, p.vx, p.vy, wait, p.level, slot);
}
// A dump after `frames` more frames; returns its number.
int dump_after(rztest::Script& s, int frames) {
    s.frame += frames;
    return s.dump_next();
}
// The ball onto an element, its dump after the award, then back to the shooter lane.
int visit(rztest::Script& s, const Place& where, int award_frames = 6) {
    put(s, where, award_frames);
    const int d = s.dump_next();
    put(s, kPark, 25);
    return d;
}

TEST(GrellinWholeGame, PlayedThroughTheHarness) {
    rztest::Script s;
    s.frame = 300;
    s.now("tap space");
    s.frame += 20;
    s.launch();
    const int launched = dump_after(s, 0);
    // Lane 2 is the first skill lane; the other three lanes then give the multiplier.
    put(s, kSkillLane);
    const int skill = dump_after(s, 2);
    for (const Place& lane : {kLane0, kLane1, kLane3}) {
        s.frame += 25;
        put(s, lane);
    }
    const int lanes = dump_after(s, 2);
    for (const Place& target : kTargets) {
        s.frame += 25;
        put(s, target);
    }
    const int bank = dump_after(s, 2);
    s.frame += 1;
    put(s, kPark, 25);
    // The sunken ship's modes: millions at the eel nest, gold on the treasure ramp, the
    // mystery hole.
    const int ship1 = visit(s, kShip);
    const int millions = visit(s, kEel);
    s.now("set mode_seconds 1");
    const int mode1_over = dump_after(s, 130);
    s.frame += 5;
    const int ship2 = visit(s, kShip);
    const int gold = visit(s, kLeftRamp, 2);
    const int ship3 = visit(s, kShip);
    const int mystery = visit(s, kEel);
    // The reef at its top level lights the treasure ramp, which collects the treasure.
    s.now("set reef_level 6");
    s.frame += 2;
    const int reef = visit(s, kReef);
    const int collect = visit(s, kLeftRamp, 2);
    // The air pocket is the fourth hole: the air is lit and the tanks filled at once.
    const int air = visit(s, kAir);
    // The right ramp (both ramps made: the eel nest is lit), its ball held in the air pocket.
    put(s, kRightRamp);
    const int right = dump_after(s, 60);
    s.frame += 30;
    put(s, kPark, 20);
    const int eel_attack = visit(s, kEel);
    // The tail lane five times: mode 4, and the right ramp lit for the high tide.
    for (int k = 0; k < 5; ++k) {
        put(s, kTail, 20);
    }
    const int mode4 = dump_after(s, 2);
    put(s, kPark, 25);
    put(s, kRightRamp);
    const int high_tide = dump_after(s, 30);
    s.frame += 60;
    put(s, kPark);
    // Mode 4 runs out; the scheduler starts mode 5, won at the air pocket.
    s.frame += 10;
    s.now("set mode_seconds 1");
    s.frame += 150;
    s.now("set play_frames 2999");
    const int mode5 = dump_after(s, 2);
    s.frame += 5;
    const int shark = visit(s, kAir);
    // Mode 6: the left ramp adds the diver's ball.
    s.now("set play_frames 3999");
    const int mode6 = dump_after(s, 2);
    s.frame += 8;
    put(s, kLeftRamp);
    const int diver = dump_after(s, 2);
    // The tenth counted left ramp gives the extra ball.
    s.frame += 18;
    s.now("set treasure_ramp_count 9");
    s.frame += 5;
    put(s, kLeftRamp);
    const int extra = dump_after(s, 2);
    const int before_drain = dump_after(s, 28);
    s.frame += 5;
    put(s, kDrain);
    put(s, kDrain, 0, 1);
    const int bonus = dump_after(s, 15);
    // The extra ball is tilted and lost.
    s.frame += 185;
    s.launch();
    put(s, kLane0);  // back to the top: the ball stays in play while it is nudged
    s.now("press z");
    const int tilt = dump_after(s, 100);
    s.now("release z");
    s.frame += 10;
    put(s, kDrain);
    const int tilted_end = dump_after(s, 90);
    // Balls 2 and 3: a lane each, then the drain.
    std::vector<int> balls;
    for (const Place& lane : {kLane0, kLane1}) {
        s.frame += 200;
        s.launch();
        put(s, lane, 30);
        put(s, kDrain);
        balls.push_back(dump_after(s, 70));
    }
    const int press_enter = dump_after(s, 30);
    s.frame += 10;
    s.now("tap enter");
    const int game_over = dump_after(s, 190);
    s.frame += 100;
    s.now("tap enter");
    const int scores = dump_after(s, 50);
    s.frame += 50;
    s.now("tap enter");

    const rztest::ScriptRun run("grellin_game", "grellin", "--players 1 --balls 3", s.text);
    ASSERT_TRUE(run.ok) << run.out;
    auto d = [&](int n) { return run.dump(n); };

    EXPECT_EQ(d(skill).message(), "SKILL SHOT");
    EXPECT_EQ(d(skill).score() - d(launched).score(), 1050000);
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
