// MURREL's own end of ball: the m² bonus, "TRY AGAIN", the tilt, "SHOOT AGAIN" with one and
// several players, the next player and the end of the game without "PRESS ENTER".
#include <gtest/gtest.h>

#include "display/lamps.h"
#include "engine/end_of_ball.h"
#include "support.h"

namespace {

using mtest::Murrel;
using namespace tables::murrel;

TEST(MurrelEndOfBall, BonusIsHitsTimesTheMultiplierSquared) {
    struct Case {
        uint16_t hits, m;
        uint32_t bonus;
    };
    for (Case c : {Case{40, 3, 360000}, Case{70, 1, 70000}, Case{100, 5, 2500000}}) {
        Murrel t('1', '3');
        t.g.PlayerState.set_score(10);
        t.r.hit_count = c.hits;
        t.f.bonus_multiplier = c.m;
        t.g.PlayerState.lamp_list()[51] = 20;
        engine::end_of_ball(t.g);
        // The next ball: the same player's state comes back with the bonus paid.
        EXPECT_EQ(t.score(), 10u + c.bonus) << c.hits;
        EXPECT_EQ(t.g.ball_number, 2);
        EXPECT_EQ(t.f.bonus_multiplier, c.m);  // never reset
        EXPECT_EQ(t.r.hit_count, 0);
        EXPECT_EQ(t.g.score_at_ball_start, t.score());
        for (int n = 51; n <= 66; ++n) EXPECT_EQ(t.lamp(n), display::lamp::kPaletteDark);
        EXPECT_EQ(t.g.ball_waiting, 0);
    }
}

TEST(MurrelEndOfBall, TryAgainTiltAndShootAgain) {
    {
        Murrel t;
        t.r.hit_count = 5;
        engine::end_of_ball(t.g);
        EXPECT_EQ(t.g.message_text, "TRY AGAIN");
        EXPECT_EQ(t.g.message_start, 0x9600);
        EXPECT_EQ(t.g.ball_number, 1);
        EXPECT_EQ(t.score(), 0u);
    }
    {
        Murrel t;
        t.g.PlayerState.set_score(500);
        t.g.tilted = 1;
        t.g.extra_ball = 1;
        t.r.hit_count = 5;
        engine::end_of_ball(t.g);
        EXPECT_EQ(t.score(), 500u);
        EXPECT_EQ(t.g.tilted, 0);
        EXPECT_EQ(t.g.extra_ball, 0);
        EXPECT_EQ(t.g.ball_number, 2);
    }
    for (char players : {'1', '2'}) {
        Murrel t(players);
        t.g.PlayerState.set_score(500);
        t.g.extra_ball = 1;
        t.r.hit_count = 2;
        const uint64_t start = t.g.m.frame();
        engine::end_of_ball(t.g);
        EXPECT_EQ(t.g.message_text, "SHOOT AGAIN");
        EXPECT_EQ(t.g.extra_ball, 0);
        EXPECT_EQ(t.score(), 2500u);
        EXPECT_EQ(t.g.ball_number, 1);
        EXPECT_EQ(t.g.current_player, 1);
        const uint64_t frames = t.g.m.frame() - start;
        if (players == '1') EXPECT_LT(frames, 10u);
        else EXPECT_GE(frames, 120u);
    }
}

TEST(MurrelEndOfBall, NextPlayerSwapsStatesAndTheLastBallEndsWithoutPressEnter) {
    Murrel t('2', '1');
    t.g.PlayerState.set_score(700);
    t.f.bonus_multiplier = 3;
    t.g.PlayerState.lamp_list()[60] = 2;
    engine::end_of_ball(t.g);
    EXPECT_EQ(t.g.current_player, 2);
    EXPECT_EQ(t.g.PlayerSaveAreas[0].score(), 700u);
    EXPECT_EQ(t.score(), 0u);
    EXPECT_EQ(t.f.bonus_multiplier, 1);
    EXPECT_EQ(t.lamp(60), display::lamp::kPaletteDark);
    // Player 2's only ball ends the game at once: "GAME OVER" and the scores in the exit's
    // fade-out, never "PRESS ENTER".
    bool press_enter = false;
    t.run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        press_enter = press_enter || t.g.message_text.find("PRESS ENTER") != std::string::npos;
        if (frame % 100 == 0) t.g.last_scan_code = 0x39;
        if (frame % 100 == 1) t.g.last_scan_code = 0xB9;
    };
    t.g.PlayerState.set_score(300);
    try {
        engine::end_of_ball(t.g);
        ADD_FAILURE() << "the game did not end";
    } catch (const plat::DosExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_FALSE(press_enter);
    EXPECT_EQ(t.g.game_over, 1);
    EXPECT_EQ(t.g.fade_limit, 0xFF);
    EXPECT_EQ(t.g.PlayerSaveAreas[1].score(), 300u);
}

}  // namespace
