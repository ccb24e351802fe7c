// BRASKETT's treasure hole and cave: holds, awards and ejects to the frame, the locks and
// the multiball, and the drains and end of ball around them.
#include <gtest/gtest.h>

#include <array>

#include "display/lamps.h"
#include "engine/end_of_ball.h"
#include "engine/flippers.h"
#include "engine/kickout.h"
#include "support.h"

namespace {

using btest::bench_ball;
using btest::Braskett;
using namespace tables::braskett;

// Frames the ball stays over `colour` until it is ejected (vy set by the eject), at most
// `limit`; `each` runs before every frame.
template <typename Each>
int frames_until_eject(Braskett& t, btest::Ball& b, uint8_t colour, int limit, Each&& each) {
    for (int n = 1; n <= limit; ++n) {
        each(n);
        t.frame(b, colour);
        if (b.override && (b.vx != 0 || b.vy != 0)) return n;
    }
    return -1;
}

TEST(BraskettTreasure, NothingLitPaysOnceAndEjects) {
    Braskett t;
    auto b = bench_ball(160, 182, 0, -200);
    const int n = frames_until_eject(t, b, 0xB1, 200, [](int) {});
    EXPECT_EQ(n, 15 + 74);  // the award 14 frames after the first contact, the eject 74 after it
    EXPECT_EQ(t.score(), 300000u);
    EXPECT_EQ(t.text(), "TREASURE - 300K");
    EXPECT_EQ(b.x, 159);
    EXPECT_EQ(b.y, 184);
    EXPECT_EQ(b.vx, 25);
    EXPECT_EQ(b.vy, 170);
    EXPECT_EQ(b.element_cooldown, 15);
    EXPECT_EQ(t.lamp(56), 1);
    EXPECT_EQ(t.f.advance_treasure, 1);
    EXPECT_EQ(t.g.dmd_effect, 11);
    EXPECT_EQ(t.g.sound_request, 0x0B);
}

TEST(BraskettTreasure, LeprechaunsJackpotAndRabbitFootInOneVisit) {
    Braskett t;
    t.r.leprechaun_sets = 2;
    t.f.jackpot_lit = 1;
    t.f.jackpot_value = 8000000;
    t.f.colour_mode = 2;
    t.f.treasure_lit = 1;
    t.r.award_counter = 40;  // 1 MILLION
    auto b = bench_ball(160, 182, 0, -200);
    int award_frame = 0, rabbit_frame = 0;
    const int n = frames_until_eject(t, b, 0xB1, 400, [&](int k) {
        if (!award_frame && t.text() == "JACKPOT!!!") award_frame = k - 1;
        if (!rabbit_frame && t.text() == "LUCKY RABBIT FOOT") rabbit_frame = k - 1;
        t.r.award_counter = 40;
    });
    EXPECT_EQ(award_frame, 15);
    EXPECT_EQ(rabbit_frame, 15 + 84);
    EXPECT_EQ(n, rabbit_frame + 98);
    EXPECT_EQ(t.score(), 12000000u + 8000000u + 1000000u);
    EXPECT_EQ(t.f.jackpot_value, 7000000u);  // the jackpot after a payout in mode 2
    EXPECT_EQ(t.r.leprechaun_sets, 0);
    EXPECT_EQ(t.f.jackpot_lit, 0);
    for (int n = 32; n <= 38; ++n) EXPECT_EQ(t.lamp(n), 1) << n;
}

TEST(BraskettTreasure, ConditionsCompletedInTheHoleKeepTheHold) {
    // GREEN with three ramps: the first contact completes YELLOW's conditions; the common
    // exit asks for the green bullseye but the ball stays held to its eject.
    Braskett t;
    t.f.colour_mode = 2;
    t.f.advance_ramps = 3;
    auto b = bench_ball(160, 182, 0, -200);
    const int n = frames_until_eject(t, b, 0xB1, 200, [](int) {});
    EXPECT_EQ(n, 89);
    EXPECT_EQ(t.f.green_bullseye_state, 1);
    EXPECT_EQ(t.lamp(15), 3);
    EXPECT_EQ(t.score(), 300000u);
}

TEST(BraskettCave, DarkRabbitFootAndTheLocks) {
    {
        Braskett t;
        auto b = bench_ball(2, 266, 0, 100);
        const int n = frames_until_eject(t, b, 0xB1, 200, [](int) {});
        EXPECT_EQ(n, 5 + 64);
        EXPECT_EQ(t.text(), "IT'S DARK: GET THE FLASHLIGHT");
        EXPECT_EQ(b.vy, -370);
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.x, 2);
        EXPECT_EQ(t.score(), 200000u);
        EXPECT_EQ(t.g.dmd_effect, 9);
        EXPECT_EQ(t.r.lamp_show, 1);
        EXPECT_EQ(t.r.lamp_show_frames, 70);
    }
    {
        // The rabbit foot restarts the count from 290: ejected 288 frames later, and the
        // second pass at 65 finds the cave dark.
        Braskett t;
        t.f.cave_lit = 1;
        t.f.colour_mode = 2;
        auto b = bench_ball(2, 266, 0, 100);
        int rabbit = 0;
        const int n = frames_until_eject(t, b, 0xB1, 600, [&](int k) {
            if (!rabbit && t.text() == "FOUND RABBIT FOOT") rabbit = k - 1;
        });
        EXPECT_EQ(rabbit, 5);
        EXPECT_EQ(n, rabbit + 288);
        EXPECT_EQ(t.f.treasure_lit, 1);
        EXPECT_EQ(t.lamp(36), 3);
        EXPECT_EQ(t.lamp(42), 1);
        EXPECT_EQ(t.text(), "IT'S DARK: GET THE FLASHLIGHT");
        EXPECT_EQ(t.score(), 600000u);
    }
    // Two locks send the ball back to the shooter lane on the upper level; the third starts
    // the multiball.
    Braskett t;
    for (int lock = 1; lock <= 2; ++lock) {
        t.f.lock_lit = 0;
        light_ball_lock(t.g);
        auto b = bench_ball(2, 266, 0, 100);
        for (int k = 0; k < 5; ++k) t.frame(b, 0xB1);
        EXPECT_EQ(t.text(), lock == 1 ? "BALL 1 LOCKED" : "BALL 2 LOCKED");
        EXPECT_EQ(b.x, 284);
        EXPECT_EQ(b.y, 338);
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.vy, 0);
        EXPECT_EQ(b.level, 1);
        EXPECT_EQ(b.element_cooldown, 15);
        EXPECT_EQ(t.lamp(42 + lock), 2);
        EXPECT_EQ(t.r.kickout_timer[kCaveTimer].value, 0);
    }
    t.f.lock_lit = 0;
    light_ball_lock(t.g);
    t.g.BallSlot.level[2] = 1;  // a stale level from an earlier ball
    auto b = bench_ball(2, 266, 0, 100);
    for (int k = 0; k < 5; ++k) t.frame(b, 0xB1);
    EXPECT_EQ(t.text(), "SHOOT RAINBOW LANE");
    EXPECT_EQ(t.r.jackpot_mode, 1);
    EXPECT_EQ(t.f.lock_count, 0);
    EXPECT_EQ(b.override, 0);  // the held ball leaves from the slot's new place
    const engine::BallSlotBlock& s = t.g.BallSlot;
    EXPECT_EQ(s.x[0], 2);
    EXPECT_EQ(s.y[0], 265);
    EXPECT_EQ(s.vy[0], -400);
    EXPECT_EQ(s.active[1], 1);
    EXPECT_EQ(s.level[1], 1);
    EXPECT_EQ(s.x[1], 284);
    EXPECT_EQ(s.y[1], 300);
    EXPECT_EQ(s.vy[1], -500);
    EXPECT_EQ(s.active[2], 1);
    EXPECT_EQ(s.level[2], 0);
    EXPECT_EQ(s.x[2], 159);
    EXPECT_EQ(s.y[2], 184);
    EXPECT_EQ(s.vx[2], 25);
    EXPECT_EQ(s.vy[2], 170);
    EXPECT_EQ(t.lamp(48), 1);
    EXPECT_EQ(t.lamp(43), 1);
    EXPECT_EQ(t.lamp(44), 1);
    // The hole is empty: the next visit holds for the full 70 frames.
    EXPECT_EQ(t.r.kickout_timer[kCaveTimer].value, 0);
    auto next = bench_ball(2, 266, 0, 100);
    b.element_cooldown = 0;
    const int n = frames_until_eject(t, next, 0xB1, 200, [](int) {});
    EXPECT_EQ(n, 69);
    // No lock lights while the multiball runs.
    light_ball_lock(t.g);
    EXPECT_EQ(t.f.lock_lit, 0);
}

TEST(BraskettDrains, MultiballEndsWithOneBallWhichMovesIntoSlotZero) {
    Braskett t;
    engine::BallSlotBlock& s = t.g.BallSlot;
    auto three = [&] {
        t.r.jackpot_mode = 1;
        for (int i = 0; i < 3; ++i) {
            s.active[i] = 1;
            s.level[i] = 0;
            s.x[i] = int16_t(100 + i);
            s.y[i] = 200;
        }
    };
    three();
    s.active[1] = 0;  // slot 1 drains while 0 and 2 play: nothing changes
    t.r.drain_rules(t.g, 1, false);
    EXPECT_EQ(t.r.jackpot_mode, 1);
    s.active[0] = 0;  // slot 0 drains: slot 2 moves into it, with its level
    s.level[2] = 1;
    t.r.drain_rules(t.g, 0, false);
    EXPECT_EQ(t.r.jackpot_mode, 0);
    EXPECT_EQ(s.active[0], 1);
    EXPECT_EQ(s.active[2], 0);
    EXPECT_EQ(s.x[0], 102);
    EXPECT_EQ(s.level[0], 1);
    three();
    s.active[1] = 0;
    s.active[2] = 0;
    t.r.drain_rules(t.g, 2, false);
    EXPECT_EQ(t.r.jackpot_mode, 0);
}

TEST(BraskettEndOfBall, BonusTimesTheMultiplierAndTheNewBall) {
    Braskett t('1', '3');
    t.g.PlayerState.set_score(10);
    t.g.bonus_counts = {2, 1, 3, 120};
    t.f.bonus_multiplier = 3;
    t.r.leprechaun_sets = 2;
    t.r.flashing_bullseye = 2;
    t.r.bullseye_flash_timer = 50;
    t.r.spinner.spin_count = 400;
    engine::set_lamp(t.g, 41, 3);
    engine::end_of_ball(t.g);
    const uint32_t bonus = 2 * 250000 + 100000 + 3 * 25000 + 99 * 50000;
    EXPECT_EQ(t.score(), 10u + 3 * bonus);
    EXPECT_EQ(t.g.ball_number, 2);
    EXPECT_EQ(t.f.bonus_multiplier, 1);
    EXPECT_EQ(t.lamp(4), 2);
    EXPECT_EQ(t.lamp(5), 1);
    EXPECT_EQ(t.lamp(41), 1);
    EXPECT_EQ(t.r.leprechaun_sets, 0);
    EXPECT_EQ(t.r.spinner.spin_count, 0);
    EXPECT_EQ(t.r.lamp_show, 2);
    EXPECT_EQ(t.r.lamp_show_frames, 100);
    EXPECT_LT(t.r.skill_lane, 4);
    EXPECT_EQ(t.lamp(11 + t.r.skill_lane), 3);
    // The next ball waits on the upper level.
    EXPECT_EQ(t.g.BallSlot.level[0], 1);
    EXPECT_EQ(t.g.BallSlot.level[1], 0);
}

TEST(BraskettEndOfBall, TryAgainTiltAndShootAgain) {
    {
        Braskett t;
        t.f.bonus_multiplier = 4;
        engine::end_of_ball(t.g);
        EXPECT_EQ(t.g.message_text, "TRY AGAIN");
        EXPECT_EQ(t.g.message_start, 0x9600);
        EXPECT_EQ(t.g.ball_number, 1);
        EXPECT_EQ(t.f.bonus_multiplier, 1);
    }
    {
        Braskett t;
        t.g.PlayerState.set_score(500);
        t.g.tilted = 1;
        t.g.extra_ball = 1;
        engine::set_lamp(t.g, 49, 2);
        t.g.bonus_counts[0] = 3;
        engine::end_of_ball(t.g);
        EXPECT_EQ(t.score(), 500u);
        EXPECT_EQ(t.g.extra_ball, 0);
        EXPECT_EQ(t.lamp(49), 1);
        EXPECT_EQ(t.g.ball_number, 2);
    }
    Braskett t;
    t.g.PlayerState.set_score(500);
    t.g.extra_ball = 1;
    engine::set_lamp(t.g, 49, 2);
    engine::end_of_ball(t.g);
    EXPECT_EQ(t.g.ball_number, 1);
    EXPECT_EQ(t.lamp(49), 1);
}

// Before the tilt test the end of ball draws both flippers at rest into both pages: the
// sprite frames 3 and 7 twice (once a page), or in the palette way their rest colours, also
// when a flipper was up as the ball drained.
TEST(BraskettEndOfBall, FlippersAtRestInBothPages) {
    for (uint8_t palette_way : {0, 1}) {
        SCOPED_TRACE(int(palette_way));
        Braskett t;
        t.g.tilted = 1;
        t.g.fourth_option_flag = palette_way;
        for (int k = 0; k < 3; ++k) {  // the flipper colour and the background under it
            t.g.current_palette[243 * 3 + k] = uint8_t(0x30 + k);
            t.g.current_palette[62 * 3 + k] = uint8_t(0x08 + k);
        }
        engine::draw_flippers(t.g, 0);  // the left flipper up, the right one part way
        engine::draw_flippers(t.g, 5);
        engine::end_of_ball(t.g);
        if (palette_way) {
            auto dac = [&](uint8_t c) {
                return std::array<uint8_t, 3>{t.g.m.vga().dac_component(c, 0), t.g.m.vga().dac_component(c, 1),
                                              t.g.m.vga().dac_component(c, 2)};
            };
            auto current = [&](uint8_t e) {
                return std::array<uint8_t, 3>{t.g.current_palette[e * 3u], t.g.current_palette[e * 3u + 1],
                                              t.g.current_palette[e * 3u + 2]};
            };
            for (uint8_t c : {0xD6, 0xD9, 0xDB, 0xDC, 0xE6, 0xE5, 0xE3, 0xE0}) EXPECT_EQ(dac(c), current(243)) << int(c);
            for (uint8_t c : {0xD3, 0xD4, 0xDE, 0xDF}) EXPECT_EQ(dac(c), current(62)) << int(c);
        } else {
            EXPECT_EQ(t.g.flipper_last_frame[0], 3);
            EXPECT_EQ(t.g.flipper_last_frame[1], 7);
            EXPECT_EQ(t.g.flipper_once_more[0], 1);
            EXPECT_EQ(t.g.flipper_once_more[1], 1);
        }
    }
}

}  // namespace
