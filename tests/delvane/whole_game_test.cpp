// A whole game of DELVANE through the launcher and a harness script: the launch and the
// shooter-lane gate, the side lanes, both SUPER IMPLANTs and the extra ball, P-U-N-K to 16X
// and KERNEL PANIC, the ice lanes and the ice breaker, five CPU HOGs and a SUPER TENSE DECK
// cash-in, the crypto rollover, the centre targets and the lower gate, the tally with
// "SHOOT AGAIN", and the extra ball's drain to "GAME OVER". The script puts the ball on the
// elements where the table's picture has them.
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
    s.dump(2);  // the plunged ball is through the gate
    // The left lanes down the left orbit, the right lanes along the top.
    s.ball(5, 90, 0, 150, 25);
    s.dump(3);
    s.ball(84, 5, 300, 0, 25);
    s.dump(4);
    // The three ice lanes: the ICE-BREAKER count goes to 2.
    for (int x : {163, 190, 216}) s.ball(x, 74, 0, 100, 15);
    s.dump(5);
    // The ice breaker on the ramp, twice: the blocks stand after the first hit, go after the
    // second.
    s.ball(166, 47, -250, 0, 20, 1);
    s.dump(6);
    s.ball(166, 47, -250, 0, 20, 1);
    s.dump(7);
    // The implant-lighting targets light both implant targets; both hit: two SUPER IMPLANTs,
    // and the extra ball.
    s.ball(117, 236, -100, 0, 15);
    s.ball(223, 226, -100, 0, 15);
    s.dump(8);
    s.ball(97, 190, -100, 0, 30);
    s.ball(200, 158, 100, 0, 15);
    s.dump(9);
    // P-U-N-K five times: 2X, 4X, 8X, 16X, then KERNEL PANIC.
    for (int k = 0; k < 5; ++k) {
        s.ball(32, 106, -100, 0, 10);
        s.ball(32, 128, -100, 0, 10);
        s.ball(236, 152, 100, 0, 10);
        s.ball(236, 178, 100, 0, 10);
        if (k == 3) s.dump(10);
        if (k < 4) s.frame += 125;
    }
    s.dump(11);
    // Five CPU HOGs (each held, paid and ejected onto the ramp), then TENSE DECK cashes them
    // in with a SUPER TENSE DECK.
    for (int k = 0; k < 5; ++k) s.ball(226, 176, 0, 0, 110);
    s.dump(12);
    s.ball(62, 148, 0, 0, 10);
    s.dump(13);
    s.frame += 360;
    s.dump(14);
    // The crypto rollover reverses the ejects.
    s.ball(150, 252, 0, 100, 15);
    s.dump(15);
    // Both centre targets: 120 frames later the lower gate turns the right outlane into the
    // shooter lane.
    s.ball(137, 86, -100, 0, 10);
    s.ball(244, 106, 0, 0, 10);
    s.frame += 125;
    s.dump(16);
    s.ball(262, 300, 0, 100, 120);
    s.dump(17);
    // The ball drains: the tally (16 times the bonus) and the extra ball's "SHOOT AGAIN".
    s.drain();
    s.dump(18);
    s.frame += 60;
    s.dump(19);
    s.frame += 400;
    s.launch();
    s.drain();
    s.frame += 400;
    s.dump(20);
    s.at(s.frame + 300, "tap enter");
    s.at(s.frame + 700, "tap enter");
    return s.text;
}

TEST(DelvaneWholeGame, PlayedThroughTheHarness) {
    const ScriptRun run("delvane_game", "delvane", "--players 1 --balls 1", game_script());
    ASSERT_TRUE(run.ok) << run.out;
    auto dump = [&](int n) { return run.dump(n); };
    auto gained = [&](int n) { return dump(n).score() - dump(n - 1).score(); };
    // The launch; the shooter-lane gate closes behind the ball.
    EXPECT_LT(dump(1).ball(0, "vy"), -300);
    EXPECT_EQ(dump(1).num("plunger_gate_closed"), 0);
    EXPECT_EQ(dump(2).num("plunger_gate_closed"), 1);
    // Every lane of both sides lit for its 60 frames.
    for (const char* side : {"left", "right"})
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_GT(dump(side[0] == 'l' ? 3 : 4).num(std::string(side) + "_lane_timers[" + std::to_string(lane) + "]"), 0)
                << side << " lane " << lane;
    // The ice lanes raise the ICE-BREAKER count; two ice-breaker hits build and clear the blocks.
    EXPECT_EQ(dump(5).num("ice_breaker_count"), 2);
    EXPECT_EQ(dump(5).num("ice_lane_flags[0]"), 2);
    EXPECT_EQ(gained(6), 50000);
    EXPECT_EQ(dump(6).num("ice_breaker_hits"), 1);
    EXPECT_EQ(gained(7), 50000);
    EXPECT_EQ(dump(7).num("ice_breaker_hits"), 0);
    // Both implant targets lit, both SUPER IMPLANTs: the extra ball.
    EXPECT_EQ(dump(8).num("implant_target_lit[0]"), 1);
    EXPECT_EQ(dump(8).num("implant_target_lit[1]"), 1);
    EXPECT_EQ(gained(9), 2 * 115000);
    EXPECT_EQ(dump(9).num("extra_ball"), 1);
    EXPECT_EQ(dump(9).message(), "EXTRA BALL");
    // P-U-N-K: 16X after four, KERNEL PANIC after the fifth.
    EXPECT_EQ(dump(10).num("multiplier_step"), 5);
    EXPECT_EQ(dump(10).message(), "16X\\nMULTIPLIER ADVANCE");
    EXPECT_EQ(dump(11).num("panic_step"), 2);
    EXPECT_GT(dump(11).num("panic_timer"), 0);
    EXPECT_EQ(dump(11).message(), "2X\\nKERNEL PANIC!");
    // Five CPU HOGs: ANTI-GRAVITY; TENSE DECK cashes them in with a SUPER TENSE DECK.
    EXPECT_GE(dump(12).num("cpu_hog_count"), 5);
    EXPECT_EQ(dump(12).num("anti_gravity"), 2);
    EXPECT_EQ(dump(13).message(), "SUPER TENSE DECK");
    EXPECT_EQ(dump(13).num("tense_deck_palette_index"), 1);
    EXPECT_EQ(dump(14).num("cpu_hog_count"), 0);
    EXPECT_EQ(dump(14).num("kickout_timer"), 0);
    // The crypto rollover; the centre targets move the lower gate, which turns a ball in the
    // right outlane into the shooter lane.
    EXPECT_EQ(dump(15).num("reverse_eject"), 1);
    EXPECT_EQ(dump(16).num("lower_gate_position"), 1);
    const Dump lane = dump(17);
    EXPECT_GE(lane.ball(0, "x"), 285);
    EXPECT_GE(lane.ball(0, "y"), 340);
    // The drain: the bonus paid 16 times, "SHOOT AGAIN", the same ball again.
    int64_t bonus = 0;
    const int64_t values[] = {1000, 2000, 5000, 1000};
    for (int i = 0; i < 4; ++i) bonus += values[i] * lane.num("bonus_counts[" + std::to_string(i) + "]");
    EXPECT_GT(bonus, 0);
    EXPECT_EQ(dump(18).score() - lane.score(), 16 * bonus);
    EXPECT_EQ(dump(19).message(), "SHOOT AGAIN");
    EXPECT_EQ(dump(19).num("ball_number"), 1);
    // The extra ball drains: the game is over; the printed score is the dump's.
    const Dump end = dump(20);
    EXPECT_EQ(end.num("game_over"), 1);
    EXPECT_EQ(end.message(), "GAME OVER");
    EXPECT_EQ(run.out, "Player 1: " + std::to_string(end.score()) + "\n");
}

}  // namespace
