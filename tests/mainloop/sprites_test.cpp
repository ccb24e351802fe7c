// Sprites over the video pages: the ball's bottom clip, the plunger's rows, the background
// stacks and the status-strip rows of blit_sprite.
#include <gtest/gtest.h>

#include "display/sprites.h"
#include "display/video.h"
#include "fixture.h"

namespace {

using mltest::page_point;
using mltest::Play;

// A sprite of b bytes per plane row and h rows, every point in one colour.
display::PlanarSprite solid_planar(uint16_t x, uint16_t y, uint16_t b, uint16_t h, uint8_t colour) {
    display::PlanarSprite s{x, y, b, h, {}};
    // The data holds b bytes for each of the 4 planes in every row, so the plunger's 3 bytes by 23
    // rows below take 276 bytes, all of one colour.
    s.data.assign(size_t(b) * 4 * h, colour);
    return s;
}

display::MaskedSprite solid_ball(uint8_t colour) {
    // A ball box 15 points wide and 14 rows high with one byte per point; the test below treats a
    // 0 point as transparent.
    display::MaskedSprite s{15, 14, {}};
    s.points.assign(15 * 14, colour);
    return s;
}

// Rows of a page, from `from` on, whose point x holds the colour.
int rows_with(engine::Game& g, uint16_t page, int x, int from, int count, uint8_t colour) {
    int n = 0;
    // Only point x of each row is checked; x 25 lies inside a box drawn from x 21.
    for (int r = from; r < from + count; ++r) n += page_point(g, page, x, r) == colour;
    return n;
}

TEST(Sprites, TheBallIsClippedAtTheBottomOfThePage) {
    struct Case {
        bool first_series;
        uint16_t y;
        int rows;
    };
    // In the second series y 390 keeps rows 390 and 391 and clips from 392 on, so 2 rows, and y
    // 392 draws none; in the first series the cut is five rows lower, at 397.
    for (Case c : {Case{false, 377, 14}, Case{false, 378, 14}, Case{false, 390, 2}, Case{false, 391, 1},
                   Case{false, 392, 0}, Case{true, 383, 14}, Case{true, 395, 2}, Case{true, 397, 0}}) {
        Play p(c.first_series ? mltest::first_series_fixture() : mltest::second_series_fixture());
        display::draw_masked_sprite(p.g, solid_ball(0x77), 21, c.y);
        EXPECT_EQ(rows_with(p.g, p.g.VideoData.draw_page, 25, c.y, 14, 0x77), c.rows) << c.y;
    }
}

TEST(Sprites, TheBallLeavesItsTransparentPointsAndPlacesItsColumns) {
    Play p(mltest::second_series_fixture());
    display::MaskedSprite s = solid_ball(0x55);
    s.points[0] = 0;  // top left point transparent
    const uint16_t page = p.g.VideoData.draw_page;
    const uint8_t under = page_point(p.g, page, 21, 100);
    display::draw_masked_sprite(p.g, s, 21, 100);
    // The transparent point keeps the colour that was under it.
    EXPECT_EQ(page_point(p.g, page, 21, 100), under);
    EXPECT_EQ(page_point(p.g, page, 22, 100), 0x55);
    // The 15 columns run from 21 to 35, so 20 and 36 stay untouched.
    EXPECT_EQ(page_point(p.g, page, 35, 100), 0x55);
    EXPECT_NE(page_point(p.g, page, 36, 100), 0x55);
    EXPECT_NE(page_point(p.g, page, 20, 100), 0x55);
}

TEST(Sprites, ThePlungerIsDrawnIntoBothPagesAndNotBelowThePage) {
    struct Case {
        bool row_test;  // PLOMBAR's form: a row above 399 draws nothing
        uint16_t row;
        int rows;
    };
    // A 23-row plunger at row 378 keeps rows 378 to 394, so 17 rows; at 390 it keeps 5 and at 394
    // one, and row 400 draws nothing in either form.
    for (Case c : {Case{true, 378, 17}, Case{true, 390, 5}, Case{true, 394, 1}, Case{true, 400, 0},
                   Case{false, 400, 0}, Case{true, 200, 23}}) {
        engine::TableDef def = mltest::second_series_fixture();
        def.plunger_row_test = c.row_test;
        Play p(def);
        p.g.VideoData.sprites.plunger = solid_planar(292, 0, 3, 23, 0x66);
        display::draw_plunger(p.g, c.row);
        // 3 bytes in each of 4 planes per row, in both pages, and nowhere else.
        int bytes = 0;
        // Every byte of all four planes is scanned, so a stray write anywhere would change the
        // count, e.g. 17 rows × 3 bytes × 4 planes × 2 pages = 408.
        for (int plane = 0; plane < 4; ++plane)
            for (uint32_t o = 0; o < 0x10000; ++o) bytes += p.g.m.vga().plane_byte(plane, uint16_t(o)) == 0x66;
        EXPECT_EQ(bytes, c.rows * 3 * 4 * 2) << c.row;
        const display::Layout& l = display::layout(def.series);
        if (c.rows) {
            // Page a is checked at the last drawn row and page b at the first, which covers both
            // ends of the band.
            EXPECT_EQ(page_point(p.g, l.page_a, 293, c.row + c.rows - 1), 0x66) << c.row;
            EXPECT_EQ(page_point(p.g, l.page_b, 293, c.row), 0x66) << c.row;
            EXPECT_EQ(p.g.VideoData.sprites.plunger.y, c.row);
        }
    }
}

TEST(Sprites, RestoringPutsBackWhatTheBallCovered) {
    Play p(mltest::second_series_fixture());
    engine::Game& g = p.g;
    const uint16_t page = g.VideoData.draw_page;
    // Rows 40 to 79 and points 0 to 39 cover both balls, at rows 50 to 63 and 58 to 71.
    auto snapshot = [&] {
        std::vector<uint8_t> v;
        for (int r = 40; r < 80; ++r)
            for (int x = 0; x < 40; ++x) v.push_back(page_point(g, page, x, r));
        return v;
    };
    const std::vector<uint8_t> before = snapshot();
    // Two overlapping balls, saved and drawn in turn, then restored last first.
    for (uint16_t x : {5, 13}) {
        display::save_background(g, x, uint16_t(45 + x), 15, 14);
        display::draw_masked_sprite(g, solid_ball(uint8_t(0x40 + x)), x, uint16_t(45 + x));
    }
    EXPECT_NE(snapshot(), before);
    // The second save holds part of the first ball, so only a restore in reverse order brings back
    // the original points.
    display::restore_backgrounds(g);
    EXPECT_EQ(snapshot(), before);
    // Stack 0 belongs to a draw page below page b, stack 1 to the other; the restore empties it.
    EXPECT_EQ(g.VideoData.background[g.VideoData.draw_page < display::layout(g.table.series).page_b ? 0 : 1].count, 0);
}

TEST(Sprites, AFullBackgroundStackKeepsItsBoxesAndWritesNothingMore) {
    Play p(mltest::second_series_fixture());
    engine::Game& g = p.g;
    const size_t page = g.VideoData.draw_page < display::layout(g.table.series).page_b ? 0 : 1;
    display::BackgroundStack& st = g.VideoData.background[page];
    // Boxes of 6 + 14 × 4 × 5 = 286 bytes: six fit into 2000 bytes, the seventh does not.
    for (int i = 0; i < 10; ++i) display::save_background(g, 2, uint16_t(10 * i), 15, 14);
    EXPECT_EQ(st.count, 6);
    // The entry after the sixth box holds 6 × 286 = 1716.
    EXPECT_EQ(st.table[6], 6 * 286);
    display::restore_backgrounds(g);
    // Small boxes: 19 at most.
    for (int i = 0; i < 25; ++i) display::save_background(g, 0, uint16_t(i), 1, 1);
    EXPECT_EQ(st.count, 19);
    // The other page's stack is its own.
    display::flip_and_scroll(g, 0);
    EXPECT_EQ(g.VideoData.background[1 - page].count, 0);
    display::save_background(g, 0, 0, 1, 1);
    EXPECT_EQ(g.VideoData.background[1 - page].count, 1);
    EXPECT_EQ(st.count, 19);
}

TEST(Sprites, BlitSpriteFormsOfTheTables) {
    struct Case {
        const char* form;
        bool strip_rows;
        uint16_t clamp_bytes, skip_bytes;
        uint16_t y;
        bool in_strip, in_page;
        int bytes_drawn;
    };
    // Each sprite is 30 bytes by 2 rows at x 0; the clamped form is expected to draw 25 of them,
    // and the skipped form, with 20 skip bytes, none.
    const Case cases[] = {
        {"plain", false, 0, 0, 2, false, true, 30},
        {"strip rows", true, 0, 0, 2, true, false, 30},
        {"strip rows, below", true, 0, 0, 5, false, true, 30},
        {"clamped", true, 25, 0, 50, false, true, 25},
        {"skipped", true, 0, 20, 50, false, false, 0},
    };
    for (const Case& c : cases) {
        engine::TableDef def = mltest::first_series_fixture();
        def.blit_strip_rows = c.strip_rows;
        def.blit_clamp_bytes = c.clamp_bytes;
        def.blit_skip_bytes = c.skip_bytes;
        Play p(def);
        const uint16_t page = p.g.VideoData.draw_page;
        display::blit_sprite(p.g, solid_planar(0, c.y, 30, 2, 0x5A));
        // Page offset 0 is where rows drawn into the strip land.
        EXPECT_EQ(page_point(p.g, 0, 0, c.y) == 0x5A, c.in_strip) << c.form;
        EXPECT_EQ(page_point(p.g, page, 0, c.y) == 0x5A, c.in_page) << c.form;
        const uint16_t base = c.in_strip ? 0 : page;
        int bytes = 0;
        // One point in four is read, one per byte, over 40 bytes of the second row.
        for (int x = 0; x < 40 * 4; x += 4) bytes += page_point(p.g, base, x, c.y + 1) == 0x5A;
        EXPECT_EQ(bytes, c.bytes_drawn) << c.form;
    }
}

}  // namespace
