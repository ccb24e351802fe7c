// A whole game of ZIRAWEN through the launcher and a harness script: the skill shot, the
// million cavern, both target banks (the lock and the T-REX ramp lit), both ramps into the
// saucers at their ends, the egg ladder to its 5,000,000, the volcano loop, both kick-out
// holes and with them the first special event, the bullseye to 9X and the extra ball, two
// locks and the multiball with MULTI-PLAY, ICE AGE and the egg hole's jackpot, the bonus tally
// with its MULTI-PLAY item paid nine times, "SHOOT AGAIN", and the end of the game. The
// script puts the ball on the elements where the table's picture has them.
#include <gtest/gtest.h>

#include <string>

#include "../engine/script_run.h"

namespace {

using rztest::Dump;
using rztest::Script;
using rztest::ScriptRun;

// The ball from below into the cavern (held there, then ejected: 100 frames).
void cavern(Script& s) { s.ball(153, 64, 0, -150, 100); }
void left_bank(Script& s) {
    for (int y : {200, 210, 222, 234, 248}) s.ball(66, y, -200, 0, 10);
}
void right_bank(Script& s) {
    for (int y : {184, 196, 208, 220, 236}) s.ball(220, y, 200, 0, 10);
}
// Up the T-REX ramp, over its crest and down into the egg hole at its end (held, then
// ejected at the cavern's exit).
void right_ramp(Script& s) { s.ball(185, 184, 0, -700, 120); }
// Onto the floor of the egg hole, as from the ramp.
void egg_hole(Script& s) { s.ball(218, 132, 0, 50, 100, 1); }
// Onto the floor of the left saucer at the pterodactyl ramp's end.
void left_saucer(Script& s) { s.ball(57, 108, 0, 50, 110, 1); }
void allosaurus(Script& s) { s.ball(42, 162, -100, 0, 100); }
void bullseye(Script& s) { s.ball(145, 172, 0, -200, 25); }
// The shooter lane: the ball waits there until the next launch.
void to_lane(Script& s, int wait) { s.ball(284, 336, 0, 0, wait); }
// The launch, with the ball taken from the lane straight to the cavern: the skill shot.
void launch_to_cavern(Script& s, int n) {
    s.at(s.frame, "press space");
    s.at(s.frame + 40, "release space");
    s.frame += 42;
    if (n) s.dump(n);
    s.ball(153, 24, 0, 50, 100);
}

std::string game_script() {
    Script s;
    s.frame = 400;
    s.at(300, "tap space");
    launch_to_cavern(s, 1);
    s.dump(2);  // the skill shot
    cavern(s);
    s.dump(3);  // the million cavern
    left_bank(s);
    s.dump(4);
    right_bank(s);
    s.dump(5);
    right_ramp(s);  // the T-REX bonus, then the egg hole
    s.dump(6);
    // The pterodactyl ramp, before the ball reaches its saucer: put on the ramp level, as the
    // egg hole's eject cooldown still runs and the mouth would not lift it.
    s.ball(105, 184, 0, -700, 25, 1);
    s.dump(7);
    s.frame += 110;  // the ramp's ball in the left saucer: the ladder's first visit
    for (int k = 0; k < 7; ++k) left_saucer(s);
    s.dump(8);  // the ladder's eighth visit
    s.frame += 20;
    s.ball(6, 150, 0, -400, 20);  // the volcano loop: up the left orbit...
    s.ball(258, 100, 0, 100, 100);  // ...and down its right arm into the STEGOSAURUS hole
    s.dump(9);
    allosaurus(s);  // the sixth dinosaur light: DINOSAUR STAMPEDE!
    s.dump(10);
    to_lane(s, 900);  // STAMPEDE runs out
    s.dump(11);
    s.launch();
    for (int k = 0; k < 9; ++k) bullseye(s);
    s.dump(12);  // 9X and the extra ball
    s.ball(165, 252, 0, -80, 25);  // the lower target
    s.dump(13);
    cavern(s);  // the first lock
    s.dump(14);
    s.launch();
    left_bank(s);
    cavern(s);  // the second lock
    s.dump(15);
    s.launch();
    left_bank(s);
    s.ball(153, 64, 0, -150, 10);  // the release
    s.dump(16);
    s.frame += 60;
    right_ramp(s);  // during the multiball: MULTI-PLAY at the ramp and at the egg hole
    s.dump(17);
    s.ball(150, 396, 0, 200, 5, 0, 1);  // two balls drain
    s.ball(150, 396, 0, 200, 30, 0, 2);
    s.dump(18);
    s.at(s.frame, "set trex_light_count 10");  // the T-REX lights stand at ten
    left_bank(s);  // the eleventh: ICE AGE
    s.dump(19);
    egg_hole(s);  // the jackpot
    s.dump(20);
    s.ball(150, 396, 0, 200, 160);  // the drain: the bonus, "SHOOT AGAIN"
    s.dump(21);
    s.frame += 1200;  // the tally runs to its end
    s.dump(22);
    for (int b = 0; b < 3; ++b) {
        s.launch();
        s.frame += 40;
        s.ball(165, 252, 0, -80, 25);  // the lower target
        s.ball(6, 320, 0, 60, 200);  // the outlane, then the drain
        s.dump(23 + b);
    }
    s.frame += 600;
    s.dump(26);
    s.at(s.frame + 100, "tap enter");
    s.at(s.frame + 400, "tap enter");
    s.at(s.frame + 800, "tap enter");
    return s.text;
}

TEST(ZirawenWholeGame, PlayedThroughTheHarness) {
    const ScriptRun run("zirawen_game", "zirawen", "--players 1 --balls 3", game_script());
    ASSERT_TRUE(run.ok) << run.out;
    auto dump = [&](int n) { return run.dump(n); };
    EXPECT_EQ(dump(2).message(), "SKILL SHOT 2M");
    EXPECT_EQ(dump(2).score(), 2000000);
    EXPECT_EQ(dump(2).num("skill_shot_armed"), 0);
    EXPECT_EQ(dump(3).message(), "1 MILLION CAVERN");
    EXPECT_EQ(dump(3).score() - dump(2).score(), 1000000);
    // The banks: four targets and the millions of the fifth; the lock and the T-REX ramp lit.
    EXPECT_GE(dump(4).score() - dump(3).score(), 4 * 10000 + 1000000);  // and a slingshot or two
    EXPECT_EQ(dump(4).num("cavern_lock_lit"), 1);
    EXPECT_EQ(dump(5).num("trex_ramp_lit"), 1);
    // The T-REX ramp collects the T-REX bonus; the egg hole raises the jackpot.
    EXPECT_EQ(dump(6).score() - dump(5).score(), 5000000 + 100000);
    EXPECT_EQ(dump(6).num("trex_ramp_lit"), 0);
    EXPECT_EQ(dump(6).num("jackpot_value"), 41000000);
    EXPECT_EQ(dump(7).message(), R"(PTERODACTYL EGG\n      50000)");
    EXPECT_EQ(dump(7).num("pterodactyl_level"), 1);
    // Eight visits of the left saucer (the first from the ramp): 100,000 to 700,000, then
    // 5,000,000.
    EXPECT_EQ(dump(8).score() - dump(7).score(), 2800000 + 5000000);
    EXPECT_EQ(dump(8).num("egg_ladder_level"), 0);
    // The volcano loop (2,000,000) and the STEGOSAURUS hole (1,000,000).
    EXPECT_EQ(dump(9).score() - dump(8).score(), 3000000);
    EXPECT_EQ(dump(9).num("bonus_counts[2]"), 1);
    // The sixth dinosaur light gives DINOSAUR STAMPEDE: the ALLOSAURUS hole then pays 500,000.
    EXPECT_EQ(dump(10).num("special_event_count"), 1);
    EXPECT_EQ(dump(10).num("timed_mode"), 2);
    EXPECT_EQ(dump(10).num("dinosaur_bits"), 0);
    EXPECT_EQ(dump(10).score() - dump(9).score(), 500000);
    EXPECT_EQ(dump(11).num("stampede_running"), 0);
    EXPECT_EQ(dump(12).num("bonus_multiplier"), 9);
    EXPECT_EQ(dump(12).num("extra_ball"), 1);
    EXPECT_EQ(dump(12).message(), "EXTRA BALL");
    EXPECT_EQ(dump(13).score() - dump(12).score(), 500000);
    // Two locks, then the release: three balls and MULTI-PLAY.
    EXPECT_EQ(dump(14).message(), "BALL LOCKED");
    EXPECT_EQ(dump(14).num("locks_made"), 1);
    EXPECT_EQ(dump(15).num("locks_made"), 2);
    EXPECT_EQ(dump(16).message(), "BALLS RELEASED");
    EXPECT_EQ(dump(16).num("extra_balls_in_play"), 2);
    EXPECT_EQ(dump(16).num("multi_play_bonus_due"), 1);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(dump(16).ball(s, "active"), 1);
    EXPECT_EQ(dump(17).num("multi_play_value"), 3000000);
    EXPECT_EQ(dump(18).num("extra_balls_in_play"), 0);
    // ICE AGE and the jackpot.
    EXPECT_EQ(dump(19).num("timed_mode"), 1);
    EXPECT_EQ(dump(20).message(), R"(JACKPOT  JACKPOT\n   41000000)");
    EXPECT_EQ(dump(20).score() - dump(19).score(), 41000000);
    EXPECT_EQ(dump(20).num("timed_mode"), 0);
    // The bonus, MULTI-PLAY included, paid nine times; the extra ball plays the same ball again.
    const Dump before = dump(20);
    const int64_t items = 50000 * before.num("bonus_counts[0]") + 50000 * before.num("bonus_counts[1]") +
                          250000 * before.num("bonus_counts[2]") + 300000 * before.num("bonus_counts[3]");
    EXPECT_EQ(dump(21).score() - before.score(), 9 * (items + 3000000));
    EXPECT_EQ(dump(21).num("multi_play_bonus_due"), 0);
    EXPECT_EQ(dump(22).num("ball_number"), 1);
    EXPECT_EQ(dump(22).num("extra_ball"), 0);
    EXPECT_EQ(dump(22).num("bonus_tally_running"), 0);
    EXPECT_EQ(dump(23).num("ball_number"), 2);
    EXPECT_EQ(dump(24).num("ball_number"), 3);
    const Dump end = dump(26);
    EXPECT_EQ(end.num("game_over"), 1);
    EXPECT_EQ(run.out, "Player 1: " + std::to_string(end.score()) + "\n");
}

}  // namespace
