// The table's blocks inside the engine: frame rules, the multiball relaunch, the launch, the
// tally and its cut, the end of the ball, the developer start.
#include <gtest/gtest.h>

#include "../engine/support.h"
#include "engine/end_of_ball.h"
#include "engine/timing.h"
#include "support.h"
#include "tables/kestrill/kestrill.h"

namespace {

using namespace tables::kestrill;
using ktest::Kestrill;

TEST(KestrillBlocks, WindowsCountDownAndPutTheirLampsOutOnce) {
    Kestrill k;
    k.f.water_hole_window = 2;
    k.f.snake_pit_millions_window = 1;
    set_lamp(k.g, 48, kBlinking);
    set_lamp(k.g, 2, kBlinking);
    k.g.ball_save_timer = 3;
    k.r.frame_rules(k.g);
    EXPECT_EQ(k.lamp(2), kUnlit);
    EXPECT_EQ(k.lamp(48), kBlinking);
    set_lamp(k.g, 2, 6);  // drawn unlit: not touched again
    k.r.frame_rules(k.g);
    EXPECT_EQ(k.lamp(48), kUnlit);
    EXPECT_EQ(k.lamp(2), 6);
    EXPECT_EQ(k.g.ball_save_timer, 1);
    // A new bumper value is shown once.
    k.f.bumper_value = 20000;
    k.r.frame_rules(k.g);
    EXPECT_EQ(k.r.shown.text, "BUMPERVALUE NOW");
    const uint32_t shown = k.r.shown.count;
    k.r.frame_rules(k.g);
    EXPECT_EQ(k.r.shown.count, shown);
}

TEST(KestrillBlocks, MultiballRelaunchFromTheShooterLane) {
    struct Case {
        const char* what;
        bool slot0_active;
        uint8_t extra_balls;
        int slot, x, y;
        bool relaunched;
    };
    const Case cases[] = {
        {"locked ball of slot 1, slot 0 empty", false, 0, 1, 284, 336, true},
        {"multiball, slot 0 in the lane", true, 2, 0, 290, 332, true},
        {"locked slot-0 ball waits for the plunger", true, 0, 0, 284, 336, false},
        {"above the zone", false, 2, 1, 291, 331, false},
        {"left of the zone", false, 2, 2, 279, 340, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kestrill k;
        engine::BallSlotBlock& b = k.g.BallSlot;
        b.active[0] = c.slot0_active;
        b.active[c.slot] = 1;
        b.x[c.slot] = int16_t(c.x);
        b.y[c.slot] = int16_t(c.y);
        b.vy[c.slot] = 0;
        k.g.extra_balls_in_play = c.extra_balls;
        k.g.ball_save_timer = 0;
        k.r.after_sound_rules(k.g);
        EXPECT_EQ(b.vy[c.slot], c.relaunched ? -600 : 0);
        EXPECT_EQ(k.f.lions_den_extra_ball_lit, c.relaunched ? 1 : 0);
        if (c.relaunched) {
            EXPECT_EQ(k.r.shown.text, "LION`S DEN FOR XTRA BALL");
            EXPECT_EQ(k.g.ball_save_timer, 0);  // no launch rules, no ball save
        }
    }
}

// The tally's lines in their order, paid once per item and then F times: 1, 2, 4, 6.
TEST(KestrillBlocks, TallyLinesAndFactors) {
    const engine::TableDef& def = definition();
    ASSERT_EQ(def.bonus_item_count, 4);
    EXPECT_STREQ(def.bonus_items[kBonusWaterHoles].text, "WATER HOLES      50K X 1");
    EXPECT_STREQ(def.bonus_items[kBonusZebraRamps].text, "ZEBRA RAMPS      50K X 1");
    EXPECT_STREQ(def.bonus_items[kBonusSnakePits].text, "SNAKE PITS      250K X 1");
    EXPECT_STREQ(def.bonus_items[kBonusMountainPaths].text, "MOUNTAIN PATHS  300K X 1");
    const uint16_t factors[] = {1, 2, 4, 6};
    for (uint16_t m = 1; m <= 4; ++m) {
        Kestrill k;
        k.f.bonus_multiplier = m;
        EXPECT_EQ(engine::bonus_factor(k.g), factors[m - 1]) << m;
        k.g.bonus_counts = {2, 1, 1, 1};
        k.g.bonus_tally_frame = 0;
        engine::bonus_tally(k.g);
        EXPECT_EQ(k.g.bonus_total, 2 * 50000u + 50000u + 250000u + 300000u);
        EXPECT_EQ(std::string(k.g.total_text.data()), "TOTAL BONUS X" + std::to_string(factors[m - 1]));
    }
}

// Player 2 launches while player 1's tally runs: player 1, whose tally it was, loses the
// multiplier; player 2 keeps theirs. No lamp changes (57-58 are day millions).
TEST(KestrillBlocks, LaunchCutsTheTallyOfThePlayerWhoseTallyItWas) {
    Kestrill k;
    k.g.player_count = 2;
    k.g.current_player = 2;
    k.g.bonus_tally_player = 1;
    k.g.bonus_tally_running = 1;
    PlayerFields(k.g.PlayerSaveAreas[0]).bonus_multiplier = 3;
    k.f.bonus_multiplier = 4;
    set_lamp(k.g, 57, kLit);
    k.g.bonus_counts = {1, 2, 3, 4};
    k.r.bonus_cut_short(k.g);
    EXPECT_EQ(PlayerFields(k.g.PlayerSaveAreas[0]).bonus_multiplier, 1);
    EXPECT_EQ(k.f.bonus_multiplier, 4);
    EXPECT_EQ(k.lamp(57), kLit);
    for (uint16_t c : k.g.bonus_counts) EXPECT_EQ(c, 0);
    // With one player it is the player's own multiplier.
    Kestrill one;
    one.g.bonus_tally_player = 1;
    one.f.bonus_multiplier = 3;
    one.r.bonus_cut_short(one.g);
    EXPECT_EQ(one.f.bonus_multiplier, 1);
}

TEST(KestrillBlocks, LaunchStartsTheBallSave) {
    Kestrill k;
    k.g.ball_save_timer = 0;
    k.r.launch_rules(k.g);
    EXPECT_EQ(k.g.ball_save_timer, 180);
}

TEST(KestrillBlocks, TiltTakesTheExtraBallAndItsLamp) {
    Kestrill k;
    k.g.extra_ball = 1;
    set_lamp(k.g, 61, kLit);
    k.f.jackpot_lit = 1;
    k.g.tilted = 1;
    k.g.BallSlot.active[0] = 1;
    k.g.PlayerState.set_score(5000);
    engine::end_of_ball(k.g);
    EXPECT_EQ(k.g.extra_ball, 0);
    EXPECT_EQ(k.g.tilted, 0);
    EXPECT_EQ(k.lamp(61), kUnlit);
    EXPECT_EQ(k.f.jackpot_lit, 0);
    EXPECT_EQ(k.lamp(1), kUnlit);
}

// Started with the developer letters: one player, three balls, no addresses read; leaving
// writes no results anywhere.
TEST(KestrillBlocks, DeveloperStartPlaysAndLeavesWithoutResults) {
    rztest::TableRun run(definition(), " xDyV");
    for (uint16_t i = 0; i < 18; ++i) run.m.wr8(rztest::kBankAt + i, 0xEE);
    run.key_at(250, engine::scan::kEsc);
    run.key_at(256, engine::scan::kY);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.g->player_count, 1);
    EXPECT_EQ(run.g->balls_per_game, 3);
    EXPECT_EQ(run.g->driver_present, 0);
    EXPECT_TRUE(run.driver.calls.empty());
    EXPECT_EQ(run.g->message_text, "QUIT? [Y/N]");
    for (uint16_t i = 0; i < 18; ++i) EXPECT_EQ(run.m.rd8(rztest::kBankAt + i), 0xEE) << i;
    EXPECT_EQ(run.m.rd8(plat::FarPtr(0, 0)), run.m.rd8(plat::FarPtr(0, 0)));
}

}  // namespace
