// HESKETT's picture and data against the places and limits its rules and engine forms fix.
#include <gtest/gtest.h>
#include "../engine/map_points.h"

#include <algorithm>
#include <set>

#include "display/table_data.h"
#include "table_data/heskett_data.h"
#include "tables/heskett/heskett.h"
#include "tables/shared/palette_flippers.h"
#include "../engine/status_pictures.h"

namespace {

const display::TableData& data() { return display::heskett_table_data(); }

std::set<uint8_t> under_box(int x, int y) { return rztest::colours_under_ball(data(), x, y); }

bool is_wall(uint8_t c) { return c >= 0xD0 && c <= 0xEF && !(c >= 0xD3 && c <= 0xE6); }

TEST(HeskettData, FixedPlacesOfTheRulesAndTheEngine) {
    // The serve and the sink hole's eject are clear of walls and triggers.
    for (auto [x, y] : {std::pair{297, 346}, std::pair{150, 44}})
        for (uint8_t c : under_box(x, y)) EXPECT_FALSE(is_wall(c) || c >= 0xF0) << x << "," << y << " " << int(c);
    // The plunger's head is the lane's floor at row 364, the lane lies at x >= 290 from row 340.
    ASSERT_FALSE(data().plunger.empty());
    EXPECT_EQ(data().plunger.y, 363);
    EXPECT_GE(data().plunger.x, 296);
    EXPECT_TRUE(is_wall(data().at(305, 364)));
    for (int y = 340; y < 364; ++y) EXPECT_FALSE(is_wall(data().at(305, y))) << y;
    // The ramp's rows: the leave colour below the entry catches a ball that rolls back. A ball
    // coming down meets its first row with the ball box's top 13 rows above it, so that row
    // lies at 213 or below (the rules stop a leaving ball at y >= 200); a ball entering from
    // below touches the entry's last row with its box's bottom row at most 13 rows lower, so
    // the catcher starts more than 14 rows below the entry and an entering ball never meets it.
    int entry_first = 400, entry_last = -1, catcher_first = 400;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            if (data().at(x, y) == 0xF0) entry_first = std::min(entry_first, y), entry_last = y;
    for (int y = entry_last + 1; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            if (data().at(x, y) == 0xF1) catcher_first = std::min(catcher_first, y);
    ASSERT_GE(entry_last, 0);
    ASSERT_LT(catcher_first, 400);
    EXPECT_GE(catcher_first - 13, 200);
    EXPECT_GT(catcher_first - entry_last, 14);
    EXPECT_LT(entry_last - entry_first, 4);
    // No colour FFh anywhere; hooks above row 276 are bumpers, below slingshots on both sides.
    bool left_sling = false, right_sling = false, bumper = false;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t c = data().at(x, y);
            EXPECT_NE(c, 0xFF);
            if (c < 0xD0 || c > 0xD2) continue;
            if (y < 250) bumper = true;
            if (y > 290 && x < 140) left_sling = true;
            if (y > 290 && x >= 140) right_sling = true;
        }
    EXPECT_TRUE(bumper && left_sling && right_sling);
}

TEST(HeskettData, PaletteLampsFlippersAndLamps) {
    const display::TableData& d = data();
    EXPECT_EQ(d.lamp_count, 9);
    EXPECT_EQ(d.lamp_sprites.size(), 18u);
    // 32 palette lamp records from A0h, every shift at least 1 (a bright lamp stays in range).
    EXPECT_EQ(d.palette_lamp_colour, 0xA0);
    ASSERT_EQ(d.palette_lamps.size(), 32u);
    for (const display::PaletteLampData& r : d.palette_lamps) {
        EXPECT_GE(r.red_shift, 1);
        EXPECT_GE(r.green_shift, 1);
        EXPECT_GE(r.blue_shift, 1);
    }
    // The palette flippers: D3h-E6h in the background colour of entry 106.
    for (int c = 0xD3; c <= 0xE6; ++c)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(d.palette[size_t(c) * 3 + size_t(k)], d.palette[106 * 3 + size_t(k)]) << c;
    // Two flippers of eight frames in the boxes the autopilot suits, within 20 bytes x 50 rows.
    ASSERT_EQ(d.flipper_frames.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const display::SpriteData& f = d.flipper_frames[i];
        EXPECT_LE(f.bytes_per_row, 20);
        EXPECT_LE(f.rows, 50);
        EXPECT_EQ(f.x, i < 4 ? 72 : 160);
        EXPECT_EQ(f.y, 360);
    }
    // Every painted flipper position is in the picture: each colour D3h-E6h is used.
    std::set<uint8_t> painted;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            if (d.at(x, y) >= 0xD3 && d.at(x, y) <= 0xE6) painted.insert(d.at(x, y));
    EXPECT_EQ(painted.size(), 20u);
    // Lamps 51-66 (A0h-AFh) have no rule: nothing of the picture uses their colours.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x) EXPECT_FALSE(d.at(x, y) >= 0xA0 && d.at(x, y) <= 0xAF) << x << "," << y;
}

// The status line draws HESKETT's own neon digits (the last six of the score) and P its
// sign, each where the engine draws it.
TEST(HeskettData, OwnScoreDigitsAndPausePicture) {
    rztest::expect_own_status_pictures(tables::heskett::definition(), data());
}

}  // namespace
