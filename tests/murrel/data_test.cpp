// MURREL's picture and data against the places and limits its rules and engine forms fix.
#include <gtest/gtest.h>
#include "../engine/map_points.h"

#include <set>

#include "display/table_data.h"
#include "table_data/murrel_data.h"
#include "tables/murrel/rules.h"
#include "../engine/status_pictures.h"
#include "tables/murrel/murrel.h"

namespace {

const display::TableData& data() { return display::murrel_table_data(); }

// The colours under a ball box at (x, y).
std::set<uint8_t> under_box(int x, int y) { return rztest::colours_under_ball(data(), x, y); }

bool is_wall(uint8_t c) { return c >= 0xD0 && c <= 0xEF && !(c >= 0xD3 && c <= 0xE6); }

TEST(MurrelData, FixedPlacesOfTheRules) {
    // The serve and the sink hole's eject are clear of walls and triggers; the kickbacks
    // are clear but for the one point the right one shares with the shooter lane's wall.
    for (auto [x, y] : {std::pair{297, 350}, std::pair{227, 135}, std::pair{4, 357}}) {
        for (uint8_t c : under_box(x, y)) EXPECT_FALSE(is_wall(c) || c >= 0xF0) << x << "," << y << " " << int(c);
    }
    for (uint8_t c : under_box(281, 357)) EXPECT_FALSE(is_wall(c)) << int(c);
    // The shooter lane's floor is row 364; the lane is x >= 290.
    EXPECT_TRUE(is_wall(data().at(304, 364)));
    EXPECT_FALSE(is_wall(data().at(304, 363)));
    // The spinner's frames carry its trigger where the picture has it, and every wall.
    const std::vector<display::PlanarSprite> frames = tables::murrel::make_spinner_frames();
    ASSERT_EQ(frames.size(), 6u);
    for (const display::PlanarSprite& f : frames) {
        EXPECT_EQ(f.x, 28);
        EXPECT_EQ(f.y, 148);
        EXPECT_EQ(f.bytes_per_row * 4, 32);
        EXPECT_EQ(f.rows, 26);
        for (int r = 0; r < 26; ++r)
            for (int c = 0; c < 32; ++c) {
                const uint8_t pic = data().at(28 + c, 148 + r);
                const uint8_t got = f.data[size_t(r) * 32 + size_t(c % 4) * 8 + size_t(c / 4)];
                if (pic == 0xFB || is_wall(pic)) {
                    EXPECT_EQ(got, pic) << c << "," << r;
                }
            }
    }
    int spinner_points = 0;
    for (int r = 148; r < 174; ++r)
        for (int c = 28; c < 60; ++c) spinner_points += data().at(c, r) == 0xFB;
    EXPECT_GT(spinner_points, 30);
}

TEST(MurrelData, SpriteLimitsAndCountInserts) {
    const display::TableData& d = data();
    EXPECT_EQ(d.lamp_count, 40);
    for (const display::SpriteData& s : d.lamp_sprites) {
        EXPECT_LE(s.bytes_per_row, 25);
        EXPECT_LE(s.rows, 150);
        EXPECT_GT(s.y, 4);
        EXPECT_EQ(s.x % 4, 0);
    }
    for (const display::SpriteData& s : d.flipper_frames) {
        EXPECT_LE(s.bytes_per_row, 20);
        EXPECT_LE(s.rows, 100);
    }
    EXPECT_LE(d.plunger.bytes_per_row, 5);
    EXPECT_LE(d.plunger.rows, 100);
    EXPECT_EQ(d.plunger.y, 368);
    // One insert per count-lamp colour; BCh-BFh (walls of the ramp level) lie under no ramp
    // path: outside the ramp's rails, more than a rail's width from its surface (C8h-CFh) and
    // its entry.
    const auto near_ramp = [&](int x, int y) {
        for (int v = std::max(0, y - 4); v <= std::min(399, y + 4); ++v)
            for (int u = std::max(0, x - 4); u <= std::min(319, x + 4); ++u)
                if ((d.at(u, v) >= 0xC8 && d.at(u, v) <= 0xCF) || d.at(u, v) == 0xF0) return true;
        return false;
    };
    for (int c = 0xB0; c <= 0xBF; ++c) {
        int n = 0, near = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 320; ++x)
                if (d.at(x, y) == c) {
                    ++n;
                    if (c >= 0xBC && near_ramp(x, y)) ++near;
                }
        EXPECT_GT(n, 20) << c;
        EXPECT_EQ(near, 0) << c;
    }
    // The chase lights: eight of each chain.
    for (int c = 0xA0; c <= 0xAF; ++c) {
        bool seen = false;
        for (int y = 200; y < 400 && !seen; ++y)
            for (int x = 0; x < 320 && !seen; ++x) seen = d.at(x, y) == c;
        EXPECT_TRUE(seen) << c;
    }
}

// The status line draws MURREL's own digits (its score from the third character on, at
// positions 11-18) and P its river picture, each where the engine draws it.
TEST(MurrelData, OwnScoreDigitsAndPausePicture) {
    rztest::expect_own_status_pictures(tables::murrel::definition(), data());
}

}  // namespace
