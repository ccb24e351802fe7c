// DELVANE's picture and data against the places and limits its rules and engine forms fix.
#include <gtest/gtest.h>
#include "../engine/map_points.h"

#include <algorithm>
#include <set>
#include <string>

#include "display/table_data.h"
#include "table_data/delvane_data.h"
#include "tables/delvane/rule_data.h"

namespace {

const display::TableData& data() { return display::delvane_table_data(); }

bool is_wall(uint8_t c) { return c >= 0xD0 && c <= 0xFD && !(c >= 0xD3 && c <= 0xE6); }
bool is_rail(uint8_t c) { return c >= 0xB0 && c <= 0xBB; }
bool is_trigger(uint8_t c) { return c >= 0xBC && c <= 0xCF; }

std::set<uint8_t> under_box(int x, int y) { return rztest::colours_under_ball(data(), x, y); }

TEST(DelvaneData, ServeEjectsAndPlunger) {
    // The serve and the TENSE DECK eject are clear of walls and triggers on the playfield; the
    // CPU HOG eject is clear of the upper level's walls and elements.
    for (auto [x, y] : {std::pair{290, 354}, std::pair{6, 300}})
        for (uint8_t c : under_box(x, y)) EXPECT_FALSE(is_wall(c) || is_trigger(c)) << x << "," << y << " " << int(c);
    for (uint8_t c : under_box(271, 168)) EXPECT_FALSE(is_rail(c) || c == 0xCD || c == 0xCF) << int(c);
    // The plunger rests at row 371 under the serve; its head is the lane's floor.
    ASSERT_FALSE(data().plunger.data == nullptr);
    EXPECT_EQ(data().plunger.y, 371);
    EXPECT_LE(data().plunger.x, 290);
    for (int x = 290; x <= 303; ++x) EXPECT_TRUE(is_wall(data().at(x, 372))) << x;
    // The shooter lane lies at x >= 280: the wall left of it from the lower gate up.
    for (int y = 110; y < 322; y += 10) EXPECT_TRUE(is_wall(data().at(282, y))) << y;
}

TEST(DelvaneData, GatesInTheMapAndThePicturePassingThere) {
    // The shooter gate spans the lane's exit: walls just beyond both ends, the picture's own
    // colours on the cells pass the ball.
    for (const auto& p : tables::delvane::PlungerGateCells) EXPECT_FALSE(is_wall(data().at(p.x, p.y))) << p.x;
    EXPECT_TRUE(is_wall(data().at(248, 29)));
    EXPECT_TRUE(is_wall(data().at(231, 46)));
    // The lower gate: its cells pass the ball in the picture; the lane's wall stops above and
    // below the opening.
    for (const auto& p : tables::delvane::LowerGateDiagonal) EXPECT_FALSE(is_wall(data().at(p.x, p.y))) << p.x;
    for (const auto& p : tables::delvane::LowerGateColumn) {
        EXPECT_FALSE(is_wall(data().at(p.x, p.y))) << p.y;
        EXPECT_FALSE(is_wall(data().at(282, p.y))) << p.y;
    }
    EXPECT_TRUE(is_wall(data().at(282, 320)));
    EXPECT_TRUE(is_wall(data().at(282, 356)));
}

TEST(DelvaneData, IceBreakerBeforeTheBlocksOnTheRamp) {
    // The blocks lie on the ramp's floor, not on its rails, and the ice breaker's strip crosses
    // the ramp between them and the way up.
    for (const auto& b : tables::delvane::IceBlocks)
        for (int k = 0; k < 2; ++k) {
            EXPECT_FALSE(is_rail(data().at(b.x + k, b.y + k)));
            EXPECT_GE(data().at(b.x + k, b.y + k), 0xA8);  // the ramp's floor
        }
    for (int y = 55; y <= 66; ++y) {
        int breaker = -1;
        for (int x = 180; x > 134 && breaker < 0; --x)
            if (data().at(x, y) == 0xCD) breaker = x;
        EXPECT_GT(breaker, 134) << y;
    }
}

TEST(DelvaneData, ElementsOnTheirSideOfTheThresholds) {
    // Each trigger point lies where a ball box touching it is on the side its handler expects:
    // the box's x is at most the point's x and at least the point's x - 14.
    int left_holes = 0, right_holes = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t c = data().at(x, y);
            EXPECT_NE(c, 0xFF);
            EXPECT_NE(c, 0xDF);
            switch (c) {
            case 0xC0: EXPECT_LE(x, 145) << y; break;                             // left implant
            case 0xCB:                                                             // holes
                EXPECT_TRUE(x < 126 || x - 14 >= 145) << x << "," << y;
                (x < 126 ? left_holes : right_holes)++;
                break;
            case 0xC8: EXPECT_TRUE(x < 151 ? x - 14 >= 0 && x < 137 : x - 14 >= 151) << x; break;
            case 0xC7: EXPECT_TRUE(x < 171 || x - 14 >= 185) << x; break;
            case 0xC9:
            case 0xCA:
            case 0xCC: EXPECT_TRUE(x < 131 || x - 14 >= 145) << x; break;
            case 0xC6: EXPECT_TRUE(y < 100 || y - 13 >= 100) << y; break;
            default: break;
            }
        }
    EXPECT_GT(left_holes, 0);
    EXPECT_GT(right_holes, 0);
    // The ice lanes' posts: a ball in the first lane stays below x 174, in the second within
    // 174-201, in the third from 202.
    for (int x : {155, 181, 209}) EXPECT_TRUE(is_wall(data().at(x, 92))) << x;
}

TEST(DelvaneData, FlippersLampsDigitsAndPalettes) {
    const display::TableData& d = data();
    ASSERT_EQ(d.flipper_lines.size(), 2u);
    EXPECT_EQ(d.flipper_lines[0].base_x, 93);
    EXPECT_EQ(d.flipper_lines[0].base_y, 367);
    EXPECT_EQ(d.flipper_lines[1].base_x, 217);
    EXPECT_EQ(d.flipper_lines[1].base_y, 367);
    EXPECT_EQ(d.lamp_count, 74);
    EXPECT_TRUE(std::equal(d.attract_lamps.begin() + 1, d.attract_lamps.end() - 1,
                           tables::delvane::AttractLamps.begin() + 1, tables::delvane::AttractLamps.end() - 1));
    // The ICE-BREAKER digits: counts 0-14, 20 x 8 at (0,194).
    ASSERT_EQ(d.extra_sprites.size(), 15u);
    for (const display::SpriteData& s : d.extra_sprites) {
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.y, 194);
        EXPECT_EQ(s.bytes_per_row, 5);
        EXPECT_EQ(s.rows, 8);
    }
    // The panic palette and the four TENSE DECK palettes, the first the table's own in 0-159;
    // in every one the strip's colours are the table palette's.
    const std::span<const uint8_t> panic = d.palette_named(tables::delvane::kKernelPanicPalette);
    ASSERT_EQ(panic.size(), 768u);
    EXPECT_FALSE(std::equal(panic.begin(), panic.end(), d.palette.begin()));
    std::vector<std::span<const uint8_t>> all = {panic};
    for (std::string_view n : tables::delvane::kTenseDeckPalettes) {
        all.push_back(d.palette_named(n));
        ASSERT_EQ(all.back().size(), 768u) << n;
    }
    EXPECT_TRUE(std::equal(all[1].begin(), all[1].begin() + 480, d.palette.begin()));
    // The panic palette's message colour is bright: the KERNEL PANIC message is shown in it.
    EXPECT_GT(panic[0xFF * 3] + panic[0xFF * 3 + 1] + panic[0xFF * 3 + 2], 400);
    for (const auto& p : all)
        for (int c : {0x01, 0x0E, 0x11, 0x2F, 0x30, 0x3F, 0x44, 0x4B, 0x70, 0x90})
            for (int k = 0; k < 3; ++k) EXPECT_EQ(p[size_t(c) * 3 + size_t(k)], d.palette[size_t(c) * 3 + size_t(k)]) << c;
}

}  // namespace
