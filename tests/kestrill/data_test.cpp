// KESTRILL's compiled table data against the positions and colours its rules and the engine
// rely on: where the rules put balls, the holes clear of other elements, the thresholds that
// tell elements apart, the hook colours by height, the flippers at their bases, the plunger
// row, the intro's lamps and the strip's dot colours.
#include <gtest/gtest.h>
#include "../engine/map_points.h"

#include <algorithm>
#include <set>
#include <vector>

#include "table_data/kestrill_data.h"
#include "tables/kestrill/rule_data.h"

namespace {

const display::TableData& T() { return display::kestrill_table_data(); }

// Walls of the playfield level once D3h-E6h are blanked, and of the ramp level.
bool wall(uint8_t c) { return c >= 0xD0 && c <= 0xFD && !(c >= 0xD3 && c <= 0xE6); }
bool rail(uint8_t c) { return c >= 0xB2 && c <= 0xB6; }
bool element(uint8_t c) { return c >= 0xB8 && c <= 0xCF; }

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

// The element colours under the ball box at (x, y).
std::set<uint8_t> elements_under(int x, int y) {
    std::set<uint8_t> s;
    for (uint8_t c : rztest::colours_under_ball(T(), x, y))
        if (element(c)) s.insert(c);
    return s;
}

std::vector<std::pair<int, int>> points_of(uint8_t colour) { return rztest::points_of(T(), colour); }

TEST(KestrillData, HasEveryPart) {
    const display::TableData& t = T();
    EXPECT_STREQ(t.name, "kestrill");
    EXPECT_EQ(t.series, 2);
    EXPECT_EQ(t.picture.size(), 320u * 400u);
    EXPECT_EQ(t.palette.size(), 768u);
    EXPECT_EQ(t.lamp_count, 63);
    EXPECT_EQ(t.lamp_sprites.size(), 126u);
    EXPECT_EQ(std::count(t.picture.begin(), t.picture.end(), uint8_t(0xFF)), 0);
    std::set<uint8_t> used(t.picture.begin(), t.picture.end());
    for (int c = 0xB9; c <= 0xCC; ++c) {
        if (c == 0xBD || c == 0xBE) continue;  // optional cooldown colours
        EXPECT_TRUE(used.count(uint8_t(c))) << std::hex << c;
    }
    EXPECT_TRUE(used.count(0xB7));  // the ramp surfaces
    // C7h lies at a single point of row 395, below the rows the scan reads.
    const auto c7 = points_of(0xC7);
    ASSERT_EQ(c7.size(), 1u);
    EXPECT_EQ(c7[0].second, 395);
}

TEST(KestrillData, TheBallFitsWhereTheRulesPutIt) {
    struct Point {
        int x, y;
        const char* what;
    } free[] = {{284, 336, "serve point and locked ball"}, {291, 325, "multiball start"},
                {291, 290, "multiball start"},            {291, 256, "multiball start"},
                {26, 168, "base camp eject"},             {106, 127, "lion's den eject"},
                {151, 82, "lock hole eject"},             {250, 199, "water hole eject"}};
    for (const Point& p : free) EXPECT_TRUE(ball_free(p.x, p.y)) << p.what;
    // The base camp's other way out: onto its trail on the ramp level, between the rails.
    EXPECT_TRUE(ball_free(12, 157, true));
    // No eject lands the ball on an element other than the playfield around it.
    for (const Point& p : free) EXPECT_TRUE(elements_under(p.x, p.y).empty()) << p.what;
    // The shooter lane is open from the serve point up; a served ball rests on the plunger's
    // head in the relaunch zone (x at least 280, y at least 332).
    for (int y = 96; y <= 336; ++y) EXPECT_TRUE(ball_free(284, y) && ball_free(291, y)) << "lane row " << y;
    int rest = 336;
    while (ball_free(284, rest + 1)) ++rest;
    EXPECT_GE(rest, 332);
    EXPECT_LT(rest, 381);
}

TEST(KestrillData, EachHoleKeepsItsBallClearOfOtherElements) {
    // Wherever a ball touching a hole's colour can be, no other element lies under it.
    for (uint8_t hole : {0xBC, 0xBF, 0xC4, 0xC6}) {
        int places = 0;
        for (int y = 0; y < 386; ++y)
            for (int x = 0; x < 305; ++x) {
                const std::set<uint8_t> under = elements_under(x, y);
                if (!under.count(hole) || !ball_free(x, y)) continue;
                ++places;
                EXPECT_EQ(under.size(), 1u) << std::hex << int(hole) << std::dec << " at " << x << "," << y;
            }
        EXPECT_GT(places, 0) << std::hex << int(hole);
    }
}

TEST(KestrillData, ElementsWhereTheRulesTellThemApart) {
    // Multiplier lanes: a ball over each patch of C1h sits in its own lane by x.
    rztest::expect_lanes_within(T(), 0xC1, {0, 121, 144, 171}, {120, 143, 170, 319});
    // The cats: the face reaches a ball at every height of the three targets (by its y:
    // below 225, below 238, else), with a wall right behind it.
    int top = 400, bottom = -1;
    for (const auto& [x, y] : points_of(0xC0)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        EXPECT_TRUE(wall(T().at(x - 1, y)) || T().at(x - 1, y) == 0xC0) << x << "," << y;
    }
    EXPECT_LE(top, 211);
    EXPECT_GE(bottom, 251);
    // The deflector works on both sides of the middle line x = 150.
    bool left = false, right = false;
    for (const auto& [x, y] : points_of(0xC8)) (x + 7 <= 150 ? left : right) = true;
    EXPECT_TRUE(left && right);
    // The bullseye has a wall behind it and lies off every ramp path: no ball box over it
    // reaches a ramp's surface.
    for (const auto& [x, y] : points_of(0xC5)) {
        EXPECT_TRUE(wall(T().at(x, y - 1)) || T().at(x, y - 1) == 0xC5) << x << "," << y;
        for (int yy = y - 13; yy <= y + 13; ++yy)
            for (int xx = x - 14; xx <= x + 14; ++xx)
                EXPECT_NE(T().at(xx, yy), 0xB7) << "ramp near the bullseye at " << xx << "," << yy;
    }
    // Hooks: pop bumpers where the ball meets them above row 200, slingshots below it.
    bool pops[3] = {}, sling = false;
    for (int c = 0xD0; c <= 0xD2; ++c)
        for (const auto& [x, y] : points_of(uint8_t(c))) {
            if (y < 200 - 14) pops[c - 0xD0] = true;
            else if (y >= 200 + 13 && y < 360) sling = true;
            else ADD_FAILURE() << "hook " << std::hex << c << std::dec << " at " << x << "," << y;
        }
    EXPECT_TRUE(pops[0] && pops[1] && pops[2] && sling);
}

TEST(KestrillData, FlippersAtTheirBases) {
    const display::TableData& t = T();
    ASSERT_EQ(t.flipper_lines.size(), 2u);
    ASSERT_EQ(t.flipper_frames.size(), 8u);
    const int bases[2][2] = {{77, 373}, {224, 373}};
    int left_max = 0, right_min = 320;
    for (size_t f = 0; f < 2; ++f) {
        const display::FlipperLinesData& lines = t.flipper_lines[f];
        EXPECT_EQ(lines.base_x, bases[f][0]);
        EXPECT_EQ(lines.base_y, bases[f][1]);
        for (size_t a = 0; a <= 10; ++a)
            for (uint16_t o : lines.shape[a]) {
                const int at = lines.point_of(o), x = at % 320;
                (f == 0 ? left_max : right_min) = f == 0 ? std::max(left_max, x) : std::min(right_min, x);
            }
    }
    // A ball touching the left flipper is at x 140 or less (its contacts are the left
    // flipper's); one touching the right flipper is further right.
    EXPECT_LE(left_max, 140);
    EXPECT_GT(right_min - 14, 140);
    // The tips leave a drain a ball passes.
    EXPECT_GT(right_min - left_max, 15);
}

TEST(KestrillData, PlungerLampsAndStripColours) {
    const display::TableData& t = T();
    EXPECT_EQ(t.plunger.x, 292);
    EXPECT_EQ(t.plunger.y, 354);
    for (int x = 0; x < 12; ++x) {
        EXPECT_FALSE(wall(t.plunger.point(x, 0)));
        EXPECT_TRUE(wall(t.plunger.point(x, 1)));
        EXPECT_EQ(t.at(292 + x, 355), t.plunger.point(x, 1));
    }
    // The intro's lamps as the rules set them.
    ASSERT_EQ(t.attract_lamps.size(), tables::kestrill::AttractLamps.size());
    EXPECT_TRUE(std::equal(t.attract_lamps.begin(), t.attract_lamps.end(), tables::kestrill::AttractLamps.begin()));
    // The strip is black; every dot colour of the messages, and its effect-7 blink partner
    // (the low four bits inverted), is bright on it.
    auto brightest = [&](uint8_t c) {
        return std::max({t.palette[3u * c], t.palette[3u * c + 1], t.palette[3u * c + 2]});
    };
    EXPECT_EQ(brightest(0x00), 0);
    for (uint8_t c : {0x20, 0x40, 0x78, 0x79, 0x7B, 0x84, 0x8D, 0x9A, 0xA0, 0x24, 0x2A, 0x2B, 0x34}) {
        EXPECT_GE(brightest(c), 180) << std::hex << int(c);
        EXPECT_GE(brightest(uint8_t(c ^ 0x0F)), 180) << std::hex << int(c ^ 0x0F);
    }
}

}  // namespace
