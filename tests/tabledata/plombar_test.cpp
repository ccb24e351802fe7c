// PLOMBAR's compiled table data against the positions and colours its rules and the engine
// rely on.
#include <gtest/gtest.h>
#include "../engine/map_points.h"

#include <algorithm>
#include <set>
#include <vector>

#include "table_data/plombar_data.h"

namespace {

const display::TableData& T() { return display::plombar_table_data(); }

// Colours the physics meets on the playfield level once D3h-E6h are blanked at start-up.
bool wall(uint8_t c) { return c >= 0xD0 && c <= 0xFD && !(c >= 0xD3 && c <= 0xE6); }
// Colours anything reacts to (walls of both levels, overlay and trigger bands).
bool reacts(uint8_t c) { return wall(c) || (c >= 0x98 && c <= 0xD0); }

// The rows of the ball box as the physics tests them: first and last column of each row.
constexpr int kBallSpan[14][2] = {{4, 10}, {2, 12}, {1, 13}, {1, 13}, {0, 14}, {0, 14}, {0, 14},
                                  {0, 14}, {0, 14}, {0, 14}, {1, 13}, {1, 13}, {2, 12}, {4, 10}};

bool ball_free(int x, int y) {
    for (int r = 0; r < 14; ++r)
        for (int c = kBallSpan[r][0]; c <= kBallSpan[r][1]; ++c)
            if (wall(T().at(x + c, y + r))) return false;
    return true;
}

struct Point {
    int x, y;
    const char* what;
};

TEST(PlombarData, HasEveryPart) {
    const display::TableData& t = T();
    EXPECT_STREQ(t.name, "plombar");
    EXPECT_EQ(t.series, 2);
    EXPECT_EQ(t.picture.size(), 320u * 400u);
    EXPECT_EQ(t.palette.size(), 768u);
    EXPECT_EQ(t.flipper_lines.size(), 3u);
    EXPECT_EQ(t.flipper_frames.size(), 12u);
    EXPECT_EQ(t.lamp_count, 63);
    EXPECT_EQ(t.lamp_sprites.size(), 126u);
    EXPECT_EQ(t.fonts, &display::shared_fonts());
    // The message colour is never on the picture.
    EXPECT_EQ(std::count(t.picture.begin(), t.picture.end(), uint8_t(0xFF)), 0);
}

TEST(PlombarData, TheBallFitsWhereTheRulesPutIt) {
    const Point points[] = {
        {284, 336, "serve point and locked ball"}, {291, 336, "multiball start"}, {291, 296, "multiball start"},
        {291, 256, "multiball start"},           {28, 164, "junk heap entry eject"}, {11, 162, "into the junk heap"},
        {144, 181, "junk heap hole eject"},      {144, 170, "display-toy hole eject"}, {140, 103, "lock hole eject"},
        {265, 143, "superball hole eject"},
    };
    for (const Point& p : points) EXPECT_TRUE(ball_free(p.x, p.y)) << p.what;
    // The shooter lane is open from the serve point to where its curve begins, and a served
    // ball rests on the plunger while the physics still tests it (y below 381).
    for (int y = 96; y <= 336; ++y) EXPECT_TRUE(ball_free(284, y) && ball_free(291, y)) << "lane row " << y;
    int rest = 336;
    while (ball_free(284, rest + 1)) ++rest;
    EXPECT_LT(rest, 381);
    EXPECT_GE(rest, 350);
}

TEST(PlombarData, ToyChestGatesAndTargetsWhereTheRulesWriteThem) {
    const Point gates[] = {{53, 92, "gate 1"}, {61, 104, "gate 2"}, {70, 120, "gate 3"}, {79, 135, "gate 4"}};
    for (int g = 0; g < 4; ++g) {
        for (int row = 0; row < 5; ++row)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(T().at(gates[g].x + 3 * row + k, gates[g].y - row), 0xFA) << gates[g].what;
        // Its target lies just in front of the gate (towards the mouth of the lane), where
        // a ball bouncing off the closed gate meets it.
        const uint8_t target = uint8_t(0xBB + g);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(T().at(gates[g].x + 3 * row + 1, gates[g].y - row + 1), target) << gates[g].what;
    }
    // The targets are met in the upper part of the table (the gates close below row 180).
    for (int y = 181; y < 400; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t c = T().at(x, y);
            ASSERT_FALSE(c >= 0xBB && c <= 0xBE) << x << "," << y;
        }
}

TEST(PlombarData, EveryElementColourIsOnThePicture) {
    std::set<uint8_t> used(T().picture.begin(), T().picture.end());
    for (int c = 0xB5; c <= 0xCC; ++c) EXPECT_TRUE(used.count(uint8_t(c))) << std::hex << c;
    // Pop bumpers only where a ball meets them above row 200, slingshots between 200 and
    // 360; D2h never a pop bumper (it would flash lamp 29).
    bool pop[2] = {false, false}, sling = false;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t c = T().at(x, y);
            if (c == 0xD0 || c == 0xD1) {
                EXPECT_LT(y, 200) << x << "," << y;
                pop[c - 0xD0] = true;
            }
            if (c == 0xD2) {
                EXPECT_GE(y - 13, 200) << x << "," << y;
                EXPECT_LT(y, 360) << x << "," << y;
                sling = true;
            }
        }
    EXPECT_TRUE(pop[0] && pop[1] && sling);
}

TEST(PlombarData, ElementsWhereTheRulesTellThemApart) {
    // Multiplier lanes: a ball over each patch of C1h sits in its own lane by x.
    rztest::expect_lanes_within(T(), 0xC1, {0, 126, 152, 177}, {125, 151, 176, 319});
    // Clown targets: the bank covers the heights of all six targets (by the ball's y).
    int top = 400, bottom = -1;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            if (T().at(x, y) == 0xC0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_LE(top, 200);
    EXPECT_GE(bottom, 256);
    // The deflector works on both sides of the middle line x = 150.
    bool left = false, right = false;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            if (T().at(x, y) == 0xC8) (x + 7 <= 150 ? left : right) = true;
    EXPECT_TRUE(left && right);
}

TEST(PlombarData, FlipperFramesCoverTheirLines) {
    struct Box {
        int x, y, b, h;
        int col_lo, col_hi, row_lo, row_hi;  // where the lines may lie
    } boxes[3] = {{92, 349, 13, 43, 94, 144, 349, 391},
                  {172, 349, 13, 43, 171, 221, 349, 391},
                  {148, 123, 9, 30, 147, 183, 123, 152}};
    const int bases[3][2] = {{93, 370}, {222, 370}, {183, 131}};
    for (int f = 0; f < 3; ++f) {
        const display::FlipperLinesData& lines = T().flipper_lines[size_t(f)];
        EXPECT_EQ(lines.base_x, bases[f][0]);
        EXPECT_EQ(lines.base_y, bases[f][1]);
        EXPECT_EQ(lines.shape[10].data(), lines.shape[9].data());
        for (int k = 0; k < 4; ++k) {
            const display::SpriteData& fr = T().flipper_frames[size_t(4 * f + k)];
            EXPECT_EQ(fr.x, boxes[f].x);
            EXPECT_EQ(fr.y, boxes[f].y);
            EXPECT_EQ(fr.bytes_per_row, boxes[f].b);
            EXPECT_EQ(fr.rows, boxes[f].h);
        }
        for (int a = 0; a <= 10; ++a) {
            EXPECT_GE(lines.shape[size_t(a)].size(), 40u);
            for (uint16_t o : lines.shape[size_t(a)]) {
                const int abs = lines.point_of(o);
                const int x = abs % 320, y = abs / 320;
                // The engine draws each point and the one below it.
                for (int yy = y; yy <= y + 1; ++yy) {
                    EXPECT_TRUE(x >= boxes[f].x && x < boxes[f].x + 4 * boxes[f].b && yy >= boxes[f].y &&
                                yy < boxes[f].y + boxes[f].h)
                        << "flipper " << f << " angle " << a << " point " << x << "," << yy;
                    EXPECT_TRUE(x >= boxes[f].col_lo && x <= boxes[f].col_hi && yy >= boxes[f].row_lo &&
                                yy <= boxes[f].row_hi);
                    EXPECT_FALSE(reacts(T().at(x, yy))) << "flipper " << f << " over map colour at " << x << "," << yy;
                }
            }
        }
    }
    // The upper flipper has four shapes: angles 0-1, 2-4, 5-7, 8-10.
    const display::FlipperLinesData& up = T().flipper_lines[2];
    std::set<const uint16_t*> distinct;
    for (int a = 0; a <= 10; ++a) distinct.insert(up.shape[size_t(a)].data());
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_EQ(up.shape[0].data(), up.shape[1].data());
    EXPECT_EQ(up.shape[2].data(), up.shape[4].data());
    EXPECT_EQ(up.shape[5].data(), up.shape[7].data());
    EXPECT_EQ(up.shape[8].data(), up.shape[10].data());
    // The lower flippers' tips leave a drain between them.
    EXPECT_GT(boxes[1].col_lo - boxes[0].col_hi, 15);
}

TEST(PlombarData, LampsPlungerAndBall) {
    const display::TableData& t = T();
    for (size_t i = 0; i < t.lamp_sprites.size(); ++i) {
        const display::SpriteData& s = t.lamp_sprites[i];
        EXPECT_EQ(s.x % 4, 0);
        EXPECT_FALSE(s.empty());
        EXPECT_LE(s.x + s.width(), 320);
        EXPECT_LE(s.y + s.rows, 395);  // within a page
        const display::SpriteData& pair = t.lamp_sprites[i ^ 1];
        EXPECT_TRUE(s.x == pair.x && s.y == pair.y && s.bytes_per_row == pair.bytes_per_row && s.rows == pair.rows);
    }
    // The intro's lamp list: 1-10, 16-40 and 47-61 blinking, the others unlit, ending after 61.
    ASSERT_EQ(t.attract_lamps.size(), 63u);
    EXPECT_EQ(t.attract_lamps[0], 1);
    for (int n = 1; n <= 61; ++n) {
        const bool blink = n <= 10 || (n >= 16 && n <= 40) || n >= 47;
        EXPECT_EQ(t.attract_lamps[size_t(n)], blink ? 3 : 2) << "lamp " << n;
    }
    EXPECT_EQ(t.attract_lamps[62], 0xFF);

    EXPECT_EQ(t.plunger.x, 292);
    EXPECT_EQ(t.plunger.y, 378);
    EXPECT_EQ(t.plunger.bytes_per_row, 3);
    EXPECT_EQ(t.plunger.rows, 23);
    // The plunger's top row is the lane behind it, so that pulling it down leaves the lane;
    // its head is the lane's floor in the map.
    for (int x = 0; x < 12; ++x) {
        EXPECT_FALSE(wall(t.plunger.point(x, 0)));
        EXPECT_TRUE(wall(t.plunger.point(x, 1)));
        EXPECT_EQ(t.at(292 + x, 379), t.plunger.point(x, 1));
    }

    EXPECT_EQ(t.ball.width, 15);
    EXPECT_EQ(t.ball.height, 14);
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 15; ++c) {
            const bool inside = c >= kBallSpan[r][0] && c <= kBallSpan[r][1];
            EXPECT_EQ(t.ball.data[r * 15 + c] != 0, inside) << c << "," << r;
        }
}

}  // namespace
