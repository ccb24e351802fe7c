// The table's blocks inside the engine: frame rules, launch, drain, the cut of a tally.
#include <gtest/gtest.h>

#include "support.h"

namespace {

using namespace tables::plombar;
using ptest::Plombar;

// Each `frame_rules` call lowers the windows by one. After the first call the skateboard millions
// window reaches 0 and lamp 2 goes out, while the superball window is still 1. The second call
// ends it and puts out lamps 48 and 49. The ball save timer falls from 3 to 1 over the two calls.
TEST(PlombarBlocks, WindowsCountDownAndPutTheirLampsOut) {
    Plombar p;
    p.f.superball_window = 2;
    p.f.skateboard_millions_window = 1;
    tables::plombar::set_lamps(p.g, 48, 49, kBlinking);
    set_lamp(p.g, 2, kBlinking);
    p.g.ball_save_timer = 3;
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.lamp(2), kUnlit);
    EXPECT_EQ(p.lamp(48), kBlinking);
    set_lamp(p.g, 2, 6);  // drawn unlit: not touched again
    p.r.frame_rules(p.g);
    EXPECT_EQ(p.lamp(48), kUnlit);
    EXPECT_EQ(p.lamp(49), kUnlit);
    EXPECT_EQ(p.lamp(2), 6);
    EXPECT_EQ(p.g.ball_save_timer, 1);
}

TEST(PlombarBlocks, LaunchCutsARunningTallyShort) {
    Plombar p;
    p.g.bonus_counts = {3, 1, 2, 1};
    p.f.bonus_multiplier = 3;
    // Cutting the tally resets the multiplier to 1 and every count to zero. It also returns lamp
    // 57 to blinking with lamps 58–60 unlit.
    p.r.bonus_cut_short(p.g);
    EXPECT_EQ(p.f.bonus_multiplier, 1);
    for (uint16_t c : p.g.bonus_counts) EXPECT_EQ(c, 0);
    EXPECT_EQ(p.lamp(57), kBlinking);
    for (int n = 58; n <= 60; ++n) EXPECT_EQ(p.lamp(n), kUnlit);
}

TEST(PlombarBlocks, DrainWithoutMultiballEndLeavesTheJackpot) {
    Plombar p;
    p.f.jackpot_lit = 1;
    // A drain that does not end multiball keeps the jackpot lit.
    p.r.drain_rules(p.g, 0, false);
    EXPECT_EQ(p.f.jackpot_lit, 1);
}

}  // namespace
