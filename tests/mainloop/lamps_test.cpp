// The lamp animator: three lamps a frame, the redraw into the other page, the order pass
// with its wrap, and the palette lamps.
#include <gtest/gtest.h>

#include <set>
#include <span>

#include "display/lamps.h"
#include "display/video.h"
#include "fixture.h"

namespace {

using mltest::page_point;
using mltest::Play;

constexpr int kLampRow = 20;
uint8_t lit_colour(int n) { return uint8_t(0x80 + n); }
uint8_t unlit_colour(int n) { return uint8_t(0x40 + n); }
int lamp_x(int n) { return 4 * n; }

// Lamp n: one byte of one row at column 4n, lit 80h + n, unlit 40h + n.
void give_lamp_sprites(engine::Game& g, int lamps) {
    auto& table = g.VideoData.sprites.lamps;
    table.clear();
    for (int n = 1; n <= lamps; ++n)
        for (uint8_t c : {lit_colour(n), unlit_colour(n)})
            table.push_back(display::PlanarSprite{uint16_t(lamp_x(n)), kLampRow, 1, 1, std::vector<uint8_t>(4, c)});
}

std::span<uint8_t> lamps_of(engine::Game& g) {
    return std::span<uint8_t>(g.PlayerState.bytes).subspan(engine::PlayerStateBlock::kLampList);
}

uint8_t shown(engine::Game& g, uint16_t page, int n) { return page_point(g, page, lamp_x(n), kLampRow); }

// One frame of lamps: the pages swap, then the animator runs on the player's list.
void lamp_frame(engine::Game& g) {
    display::flip_and_scroll(g, 0);
    display::animate_lamps(g, lamps_of(g));
}

TEST(Lamps, ThreeLampsAFrameLowestFirstThenEachAgainIntoTheOtherPage) {
    Play p(mltest::second_series_fixture());
    engine::Game& g = p.g;
    give_lamp_sprites(g, 20);
    for (int n = 1; n <= 5; ++n) lamps_of(g)[size_t(n)] = display::lamp::kTurnOn;

    lamp_frame(g);
    const uint16_t first = g.VideoData.draw_page, second = g.VideoData.shown_page;
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(shown(g, first, n) == lit_colour(n), n <= 3) << n;
        EXPECT_NE(shown(g, second, n), lit_colour(n)) << n;
        EXPECT_EQ(lamps_of(g)[size_t(n)], n <= 3 ? display::lamp::kOn : display::lamp::kTurnOn) << n;
    }
    lamp_frame(g);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(shown(g, second, n), lit_colour(n)) << n;
        EXPECT_EQ(shown(g, first, n) == lit_colour(n), n <= 3) << n;
    }
    lamp_frame(g);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(shown(g, first, n), lit_colour(n)) << n;
}

TEST(Lamps, TheOrderPassRedrawsBlinkingLampsOnlyOnceARoundAndNeverSteadyOnes) {
    engine::TableDef def = mltest::second_series_fixture();  // W = 33h: 50 lamps and the empty wrap step
    def.lamp_count = 60;
    Play p(def);
    engine::Game& g = p.g;
    give_lamp_sprites(g, 60);
    std::span<uint8_t> lamps = lamps_of(g);
    for (int n = 1; n <= 60; ++n) lamps[size_t(n)] = display::lamp::kOn;
    lamps[13] = display::lamp::kOff;
    lamps[2] = display::lamp::kBlinkLit;  // third in the order, after 46 and 13
    std::vector<int> changes;
    uint8_t state = lamps[2];
    for (int frame = 1; frame <= 60; ++frame) {
        lamp_frame(g);
        if (lamps[2] != state) changes.push_back(frame);
        state = lamps[2];
    }
    // 51 steps a round at three steps a frame: the blink changes every 17 frames.
    EXPECT_EQ(changes, (std::vector<int>{1, 18, 35, 52}));
    for (int n = 1; n <= 60; ++n) {
        if (n == 2) continue;
        EXPECT_NE(shown(g, g.VideoData.draw_page, n), lit_colour(n)) << n;
        EXPECT_NE(shown(g, g.VideoData.draw_page, n), unlit_colour(n)) << n;
    }
    EXPECT_EQ(lamps[13], display::lamp::kOff);
}

TEST(Lamps, PaletteLampColours) {
    struct Case {
        bool murrel;  // MURREL: colours from B0h, FEh sets the record's bytes unshifted
        uint8_t blink;
        uint8_t state;
        uint8_t next;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {false, 1, 0xFD, 1, 3, 3, 3},   {false, 1, 0xFE, 2, 63, 63, 63}, {true, 1, 0xFE, 2, 1, 1, 0},
        {false, 0, 10, 11, 5, 5, 10},   {false, 1, 10, 11, 0, 0, 0},     {true, 1, 60, 61, 19, 19, 39},
        {false, 0, 99, 5, 0, 0, 0},     {false, 0, 49, 50, 24, 24, 49},
    };
    for (const Case& c : cases) {
        engine::TableDef def = mltest::first_series_fixture();
        def.palette_lamp_colour = c.murrel ? 0xB0 : 0xA0;
        def.palette_lamp_bright_unshifted = c.murrel;
        Play p(def);
        p.g.VideoData.sprites.palette_lamps.assign(16, display::PaletteLampRecord{1, 1, 0, c.blink});
        EXPECT_EQ(display::pulse_lamp_colour(p.g, 53, c.state), c.next) << int(c.state);
        const uint8_t colour = uint8_t(def.palette_lamp_colour + 2);
        EXPECT_EQ(p.g.m.vga().dac_component(colour, 0), c.r) << int(c.state);
        EXPECT_EQ(p.g.m.vga().dac_component(colour, 1), c.g) << int(c.state);
        EXPECT_EQ(p.g.m.vga().dac_component(colour, 2), c.b) << int(c.state);
    }
}

TEST(Lamps, PaletteLampsPulseOnceAFrameAndAreNeverSprites) {
    engine::TableDef def = mltest::first_series_fixture();
    def.palette_lamp_colour = 0xB0;
    def.lamp_count = 54;
    Play p(def);
    engine::Game& g = p.g;
    give_lamp_sprites(g, 54);
    std::span<uint8_t> lamps = lamps_of(g);
    lamps[51] = 20;                           // pulsing
    lamps[52] = display::lamp::kTurnOn;       // a palette lamp's resting state: left alone
    lamps[53] = display::lamp::kPaletteDark;  // set dark, then resting
    for (int frame = 0; frame < 10; ++frame) lamp_frame(g);
    EXPECT_EQ(lamps[51], 30);
    EXPECT_EQ(lamps[52], display::lamp::kTurnOn);
    EXPECT_EQ(lamps[53], display::lamp::kTurnOn);
    for (uint16_t page : {g.VideoData.draw_page, g.VideoData.shown_page})
        for (int n = 51; n <= 53; ++n) EXPECT_NE(shown(g, page, n), lit_colour(n));

    // Sprite lamps switching on in every frame do not hold the pulse back.
    for (int frame = 0; frame < 10; ++frame) {
        for (int n = 1; n <= 4; ++n) lamps[size_t(n)] = display::lamp::kTurnOn;
        lamp_frame(g);
    }
    EXPECT_EQ(lamps[51], 40);
}

}  // namespace
