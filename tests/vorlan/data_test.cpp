// VORLAN's compiled table data against the positions and colours its rules and the engine
// rely on: where the rules put balls, the rail gate, the thresholds that tell elements
// apart, the hook colours by height, the flippers at their bases.
#include <gtest/gtest.h>
#include "../engine/map_points.h"

#include <set>
#include <vector>

#include "table_data/vorlan_data.h"
#include "tables/vorlan/rules.h"

namespace {

const display::TableData& T() { return display::vorlan_table_data(); }

// Walls of the playfield level once D3h-E6h are blanked, and of the ramp level.
bool wall(uint8_t c) { return c >= 0xD0 && c <= 0xFD && !(c >= 0xD3 && c <= 0xE6); }
bool rail(uint8_t c) { return c >= 0xA8 && c <= 0xB7; }

// The rows of the ball box as the physics tests them: first and last column of each row.
constexpr int kBallSpan[14][2] = {{4, 10}, {2, 12}, {1, 13}, {1, 13}, {0, 14}, {0, 14}, {0, 14},
                                  {0, 14}, {0, 14}, {0, 14}, {1, 13}, {1, 13}, {2, 12}, {4, 10}};

bool ball_free(int x, int y, bool upper = false) {
    for (int r = 0; r < 14; ++r)
        for (int c = kBallSpan[r][0]; c <= kBallSpan[r][1]; ++c) {
            const uint8_t m = T().at(x + c, y + r);
            if (upper ? rail(m) : wall(m)) return false;
        }
    return true;
}

// Every point of a colour.
std::vector<std::pair<int, int>> points_of(uint8_t colour) { return rztest::points_of(T(), colour); }

TEST(VorlanData, HasEveryPart) {
    const display::TableData& t = T();
    EXPECT_STREQ(t.name, "vorlan");
    EXPECT_EQ(t.picture.size(), 320u * 400u);
    EXPECT_EQ(t.flipper_lines.size(), 2u);
    EXPECT_EQ(t.flipper_frames.size(), 8u);
    EXPECT_EQ(t.lamp_count, 57);  // 58-60 are never drawn
    EXPECT_EQ(std::count(t.picture.begin(), t.picture.end(), uint8_t(0xFF)), 0);
    std::set<uint8_t> used(t.picture.begin(), t.picture.end());
    for (int c = 0xC1; c <= 0xCF; ++c) EXPECT_TRUE(used.count(uint8_t(c))) << std::hex << c;
    // The flippers' line bases.
    EXPECT_EQ(t.flipper_lines[0].base_x, 87);
    EXPECT_EQ(t.flipper_lines[0].base_y, 368);
    EXPECT_EQ(t.flipper_lines[1].base_x, 216);
    EXPECT_EQ(t.flipper_lines[1].base_y, 368);
}

TEST(VorlanData, TheBallFitsWhereTheRulesPutIt) {
    struct Point {
        int x, y;
        const char* what;
    };
    const Point points[] = {{284, 336, "serve point and locked ball"}, {284, 316, "multiball start"},
                            {284, 296, "multiball start"},            {204, 95, "lock hole eject"},
                            {84, 236, "lower lock eject"},            {23, 294, "abyss eject"}};
    for (const Point& p : points) EXPECT_TRUE(ball_free(p.x, p.y)) << p.what;
    // The shooter lane is open from the release points up, and the served ball rests on the
    // plunger while the physics still tests it.
    for (int y = 96; y <= 336; ++y) EXPECT_TRUE(ball_free(284, y)) << "lane row " << y;
    int rest = 336;
    while (ball_free(284, rest + 1)) ++rest;
    EXPECT_LT(rest, 381);
    EXPECT_GE(rest, 350);
}

TEST(VorlanData, EachHoleLiesNextToItsEject) {
    struct Hole {
        uint8_t colour;
        int x, y;
    };
    for (const Hole& h : {Hole{0xC4, 204, 95}, Hole{0xC6, 84, 236}, Hole{0xC7, 23, 294}}) {
        const auto pts = points_of(h.colour);
        ASSERT_FALSE(pts.empty());
        int nearest = 1 << 30;
        for (const auto& [x, y] : pts) nearest = std::min(nearest, std::abs(x - (h.x + 7)) + std::abs(y - (h.y + 7)));
        EXPECT_LT(nearest, 40) << std::hex << int(h.colour);
        // The ejected ball does not sit on its own hole.
        for (const auto& [x, y] : pts) EXPECT_FALSE(x >= h.x && x < h.x + 15 && y >= h.y && y < h.y + 14);
    }
}

TEST(VorlanData, TheRailGateCellsAreTheGatesPassableForThePlayfield) {
    for (const auto& p : tables::vorlan::RailGateCells)
        for (int dy = 0; dy <= 1; ++dy) EXPECT_EQ(T().at(p.x, p.y + dy), tables::vorlan::kRailGateClosed);
    // A ball in the abyss pocket is free on the playfield level (it is held there), and
    // the pocket is reached only from the ramp level: the column above it is a wall for the
    // playfield.
    EXPECT_TRUE(ball_free(2, 305));
    EXPECT_FALSE(ball_free(2, 240));
    EXPECT_TRUE(ball_free(8, 240, true));
}

TEST(VorlanData, ElementsWhereTheRulesTellThemApart) {
    // S-T-A-R: a ball over each patch of C1h sits in its own lane by x.
    rztest::expect_lanes_within(T(), 0xC1, {0, 112, 135, 157}, {111, 134, 156, 319});
    // An outlane on each side of x 145; the deflector to the right of the middle line.
    bool left = false, right = false;
    for (const auto& [x, y] : points_of(0xCC)) (x + 7 < 145 ? left : right) = true;
    EXPECT_TRUE(left && right);
    for (const auto& [x, y] : points_of(0xC8)) EXPECT_GT(x, 150);
    // Pop bumpers above row 200, slingshots between 200 and 360 (by the ball's y).
    bool pop[3] = {false, false, false};
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t c = T().at(x, y);
            if (c < 0xD0 || c > 0xD2) continue;
            if (y < 150) {
                pop[c - 0xD0] = true;
                EXPECT_LT(y, 200);
            } else {
                EXPECT_GE(y - 13, 200) << x << "," << y;
                EXPECT_LT(y, 360) << x << "," << y;
            }
        }
    EXPECT_TRUE(pop[0] && pop[1] && pop[2]);
    // The hyperspace's mouth, over the left inlane, and the station's mouth, left of the centre,
    // stop every ball rolling back out of them: a ball box meets their leave bands only below
    // row 200. The asteroid/comet mouth lies high on the table, where a ball leaving the ramp
    // level runs on: its leave band is met only above row 200. The ends of the returns (the
    // rail past the gate, the wires of the asteroid/comet ramp and the station) stop the ball
    // over an inlane, as the y >= 200 rule wants.
    for (uint8_t c : {uint8_t(0xCA), uint8_t(0xCB)})
        for (const auto& [x, y] : points_of(c)) {
            if (y < 250 && x < 150) {
                EXPECT_GE(y - 13, 200) << std::hex << int(c) << " " << std::dec << x << "," << y;
            } else if (y < 250) {
                EXPECT_LT(y - 13, 200) << std::hex << int(c) << " " << std::dec << x << "," << y;
            } else {
                const bool left_inlane = x >= 55 && x <= 74 + 14, right_inlane = x >= 229 && x <= 253;
                EXPECT_TRUE(left_inlane || right_inlane) << x << "," << y;
            }
        }
}

}  // namespace
