// HESKETT's own end of ball: no "TRY AGAIN", no bonus, no "SHOOT AGAIN"; the resets of every
// new ball, the next player, the demo, the end of the game without "PRESS ENTER", and the
// sink hole and flash slot that must not outlive their ball.
#include <gtest/gtest.h>

#include "display/lamps.h"
#include "engine/end_of_ball.h"
#include "support.h"

namespace {

using htest::bench_ball;
using htest::Heskett;
using namespace tables::heskett;

TEST(HeskettEndOfBall, EveryNewBallResetsTheRulesAndAdvancesTheArrow) {
    for (bool tilted : {false, true}) {
        Heskett t('1', '3');
        t.r.start_of_game(t.g);  // arrow 2
        t.f.bumpers_lit = 1;
        t.f.two_lamp_flag = 1;
        t.f.step_level = 2;
        t.r.letter_flags = {1, 1, 0, 1, 0};
        t.g.tilted = tilted;
        t.g.extra_ball = 1;  // no rule gives one: it is never played
        uint8_t* l = t.g.PlayerState.lamp_list();
        l[1] = 6;  // drawn unlit
        l[3] = 5;  // drawn lit
        l[75] = 30;
        l[80] = 2;
        l[51] = 44;
        engine::end_of_ball(t.g);
        EXPECT_EQ(t.g.message_text, "");  // no "TRY AGAIN" for a ball that scored nothing
        EXPECT_EQ(t.score(), 0u);
        EXPECT_EQ(t.g.ball_number, 2);
        EXPECT_EQ(t.g.tilted, 0);
        EXPECT_EQ(t.g.ball_waiting, 0);
        EXPECT_EQ(t.f.bumpers_lit, 0);
        EXPECT_EQ(t.f.two_lamp_flag, 0);
        EXPECT_EQ(t.f.step_level, 0);
        for (uint8_t f : t.r.letter_flags) EXPECT_EQ(f, 0);
        EXPECT_EQ(t.f.change_arrow_value, 3);
        EXPECT_EQ(t.g.sound_request, 5);
        EXPECT_EQ(t.lamp(1), 2);  // drawn again
        for (int n = 2; n <= 7; ++n) EXPECT_EQ(t.lamp(n), kLit) << n;
        // Every palette lamp dark but the arrow's pair.
        for (int n = 51; n <= 82; ++n)
            EXPECT_EQ(t.lamp(n), n == 71 || n == 72 ? 10 : kDark) << n;
    }
}

TEST(HeskettEndOfBall, NextPlayerAndTheLastBallEndsWithoutPressEnter) {
    Heskett t('2', '1');
    t.r.start_of_game(t.g);
    t.g.PlayerState.set_score(700);
    engine::end_of_ball(t.g);
    EXPECT_EQ(t.g.current_player, 2);
    EXPECT_EQ(t.g.PlayerSaveAreas[0].score(), 700u);
    EXPECT_EQ(t.score(), 0u);
    EXPECT_EQ(t.f.change_arrow_value, 2);  // player 2's own arrow, advanced from 1
    EXPECT_EQ(PlayerFields(t.g.PlayerSaveAreas[0]).change_arrow_value, 2);
    bool press_enter = false;
    t.run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        press_enter = press_enter || t.g.message_text.find("PRESS ENTER") != std::string::npos;
        if (frame % 100 == 0) t.g.last_scan_code = 0x39;
        if (frame % 100 == 1) t.g.last_scan_code = 0xB9;
    };
    t.g.PlayerState.set_score(1300);
    try {
        engine::end_of_ball(t.g);
        ADD_FAILURE() << "the game did not end";
    } catch (const plat::DosExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_FALSE(press_enter);
    EXPECT_EQ(t.g.game_over, 1);
    EXPECT_EQ(t.g.fade_limit, 0xFF);
    EXPECT_EQ(t.g.PlayerSaveAreas[1].score(), 1300u);
}

TEST(HeskettEndOfBall, ADemoOnlyResets) {
    Heskett t('D');
    ASSERT_EQ(t.g.demo_mode, 1);
    t.f.bumpers_lit = 1;
    t.g.PlayerState.lamp_list()[76] = 30;
    engine::end_of_ball(t.g);
    EXPECT_EQ(t.g.ball_number, 1);
    EXPECT_EQ(t.f.bumpers_lit, 0);
    EXPECT_EQ(t.f.change_arrow_value, 2);
    EXPECT_EQ(t.lamp(76), 30);  // the palette lamps are not set dark
}

// A tilt during the sink hole's hold lets the ball go (the hole is not handed on while
// tilted); the timer must not carry that hold into the next ball.
TEST(HeskettEndOfBall, ATiltDuringASinkHoldGivesTheNextVisitItsFullCycle) {
    Heskett t;
    auto b = bench_ball(60, 200, 40, 90);
    for (int frame = 0; frame < 10; ++frame) t.frame(b, 0xF2);
    ASSERT_EQ(t.f.bumpers_lit, 1);
    ASSERT_GT(t.r.kickout_timer.value, 0);
    t.g.tilted = 1;
    t.frame(b, 0xF2);  // refused
    engine::end_of_ball(t.g);
    EXPECT_EQ(t.f.bumpers_lit, 0);
    EXPECT_EQ(t.lamp(1), 2);
    auto again = bench_ball(60, 200, 40, 90);
    int award = 0, eject = 0;
    for (int frame = 1; frame <= 60 && !eject; ++frame) {
        const uint8_t before = t.f.bumpers_lit;
        t.frame(again, 0xF2);
        if (frame == 1) {
            EXPECT_EQ(t.lamp(1), kLit);
        }
        if (!before && t.f.bumpers_lit) award = frame;
        if (again.override && again.x == 150 && again.y == 44) eject = frame;
    }
    EXPECT_EQ(award, 5);
    EXPECT_EQ(eject, 49);
}

TEST(HeskettEndOfBall, AFlashedSlingshotLampIsLitAgain) {
    Heskett t;
    t.g.BallSlot.x[0] = 60;
    t.g.BallSlot.y[0] = 320;
    t.r.bumper_contact(t.g, 0, 0xD2);
    ASSERT_EQ(t.g.LampFlashSlots[0].lamp, 8);
    ASSERT_EQ(t.lamp(8), kUnlit);
    engine::end_of_ball(t.g);
    EXPECT_EQ(t.g.LampFlashSlots[0].lamp, 0);
    EXPECT_EQ(t.lamp(8), kLit);
}

}  // namespace
