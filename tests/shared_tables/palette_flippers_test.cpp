// Palette-drawn flippers: the frame records, the DAC writes of the palette way, the choice
// between the palette way and the sprite frames, and the flippers through start-up, the
// main loop and a fade.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "display/table_art.h"
#include "display/video.h"
#include "engine/flippers.h"
#include "fixture.h"
#include "tables/shared/palette_flippers.h"

namespace {

using mltest::Play;
using namespace tables::shared;

// A table's rules whose draw_flippers_palette hook shows the flippers of `P`.
template <const FlipperPalette& P>
struct PaletteRules : engine::TableRules {
    bool draw_flippers_palette(engine::Game& g, uint16_t frame) override {
        return tables::shared::draw_flippers_palette(g, P, frame);
    }
};
template <const FlipperPalette& P>
std::unique_ptr<engine::TableRules> make_rules() {
    return std::make_unique<PaletteRules<P>>();
}

// A picture whose palette gives the flipper entry and the background entry of the table
// two different colours.
display::TableArt palette_art() {
    display::TableArt art = display::placeholder_art("FIXTURE");
    for (uint8_t entry : {25, 94, 243, 62, 24, 106, 240, 77, 159})
        for (int c = 0; c < 3; ++c) art.palette[size_t(entry) * 3 + c] = uint8_t(0x40 + 4 * c + (entry & 0x3C));
    art.palette[25 * 3] = 0xFC;  // the flipper entry of the fixture (MURREL's row) stands out
    return art;
}

template <const FlipperPalette& P>
engine::TableDef fixture_table() {
    engine::TableDef d = mltest::first_series_fixture();
    d.make_rules = make_rules<P>;
    d.art = palette_art;
    return d;
}

// Option characters of the launcher: effects on, and with the fourth option bit.
constexpr char kPlain = '1';
constexpr char kFourth = '9';

std::array<uint8_t, 3> dac(engine::Game& g, uint8_t colour) {
    return {g.m.vga().dac_component(colour, 0), g.m.vga().dac_component(colour, 1), g.m.vga().dac_component(colour, 2)};
}
std::array<uint8_t, 3> current(engine::Game& g, uint8_t entry) {
    return {g.current_palette[entry * 3u], g.current_palette[entry * 3u + 1], g.current_palette[entry * 3u + 2]};
}
void set_current(engine::Game& g, uint8_t entry, std::array<uint8_t, 3> rgb) {
    for (int c = 0; c < 3; ++c) g.current_palette[entry * 3u + c] = rgb[size_t(c)];
}

// The positions (0 up .. 3 rest) of a flipper that cover the point of each of its ten
// colours: colour k shows while the flipper is at a position from lo[k] to hi[k].
constexpr uint8_t kLo[10] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 3};
constexpr uint8_t kHi[10] = {0, 1, 2, 3, 1, 2, 3, 2, 3, 3};

// Whether the palette way shows colour `c` in the flipper colour for `frame`.
bool covered(uint8_t c, uint16_t frame) {
    const uint8_t first = frame < 4 ? kLeftFlipperColour : kRightFlipperColour;
    const uint8_t pos = frame % 4;
    return c >= first && c < first + 10 && kLo[c - first] <= pos && pos <= kHi[c - first];
}

TEST(PaletteFlippers, EachRecordListsItsSidesTenColoursShownFirst) {
    for (const FlipperPalette* p : {&kMurrelFlipperPalette, &kHeskettFlipperPalette}) {
        const uint8_t shown = p == &kHeskettFlipperPalette ? 0x20 : 0x17;
        const uint8_t hidden = p == &kHeskettFlipperPalette ? 0x0D : 0x08;
        for (uint16_t frame = 0; frame < 8; ++frame) {
            const PaletteFrameRecord& r = p->frames[frame];
            std::array<int, 256> seen{};
            bool hidden_begun = false;
            for (const PaletteFrameEntry& e : r) {
                ++seen[e.colour];
                const bool on = covered(e.colour, frame);
                EXPECT_EQ(e.value, on ? shown : hidden) << "frame " << frame << " colour " << int(e.colour);
                EXPECT_FALSE(on && hidden_begun) << "frame " << frame << ": a shown colour after the hidden ones";
                hidden_begun |= !on;
            }
            const uint8_t first = frame < 4 ? kLeftFlipperColour : kRightFlipperColour;
            for (uint8_t k = 0; k < 10; ++k) EXPECT_EQ(seen[first + k], 1) << "frame " << frame;
        }
    }
    // The shown colours keep their order: the rest positions list the tip first.
    const PaletteFrameRecord& rest = kZirawenFlipperPalette.frames[7];
    EXPECT_EQ(rest[0].colour, 0xE6);
    EXPECT_EQ(rest[1].colour, 0xE5);
    EXPECT_EQ(rest[2].colour, 0xE3);
    EXPECT_EQ(rest[3].colour, 0xE0);
}

// A point covered by a run of neighbouring positions has the colour that shows exactly
// those positions; other sets have none.
TEST(PaletteFlippers, EachRunOfPositionsHasItsPaintColour) {
    for (int side = 0; side < 2; ++side) {
        const uint8_t first = side == 0 ? kLeftFlipperColour : kRightFlipperColour;
        for (uint8_t k = 0; k < 10; ++k) {
            const uint8_t run = uint8_t(((1u << (kHi[k] + 1)) - 1) & ~((1u << kLo[k]) - 1));
            EXPECT_EQ(palette_flipper_colour(side, run), first + k) << side << " " << int(k);
        }
        for (uint8_t gap : {0x0, 0x5, 0x9, 0xA, 0xB, 0xD, 0x10})
            EXPECT_EQ(palette_flipper_colour(side, gap), -1) << int(gap);
    }
}

// For each table's row: with the palette way chosen, a frame gives exactly its colours the
// flipper colour and the side's other colours the background colour, changes no other DAC
// entry, and is written again on every call.
TEST(PaletteFlippers, AFrameColoursItsSideAndNothingElse) {
    struct Case {
        const FlipperPalette* p;
        uint16_t frame;
    };
    for (Case c : {Case{&kMurrelFlipperPalette, 3}, Case{&kBraskettFlipperPalette, 3}, Case{&kHeskettFlipperPalette, 3},
                   Case{&kTemlowFlipperPalette, 5}, Case{&kZirawenFlipperPalette, 0}, Case{&kBraskettFlipperPalette, 6},
                   Case{&kHeskettFlipperPalette, 7}}) {
        Play p(mltest::first_series_fixture());
        engine::Game& g = p.g;
        g.fourth_option_flag = 1;
        set_current(g, c.p->flipper_entry, {0x11, 0x22, 0x33});
        set_current(g, c.p->background_entry, {0x01, 0x02, 0x03});
        std::array<std::array<uint8_t, 3>, 256> before;
        for (int i = 0; i < 256; ++i) before[size_t(i)] = dac(g, uint8_t(i));
        for (int call = 0; call < 2; ++call) {
            ASSERT_TRUE(draw_flippers_palette(g, *c.p, c.frame));
            for (int i = 0; i < 256; ++i) {
                const uint8_t colour = uint8_t(i);
                const uint8_t first = c.frame < 4 ? kLeftFlipperColour : kRightFlipperColour;
                std::array<uint8_t, 3> want = before[colour];
                if (colour >= first && colour < first + 10)
                    want = covered(colour, c.frame) ? std::array<uint8_t, 3>{0x11, 0x22, 0x33}
                                                    : std::array<uint8_t, 3>{0x01, 0x02, 0x03};
                EXPECT_EQ(dac(g, colour), want) << "frame " << c.frame << " colour " << i;
            }
            // The same frame again repaints what something else wrote in between.
            g.m.out8(display::port::kDacWrite, 0xD6 + (c.frame < 4 ? 0 : 10));
            for (int k = 0; k < 3; ++k) g.m.out8(display::port::kDacData, 0x3F);
        }
    }
}

TEST(PaletteFlippers, LeftRestShowsD6D9DBDC) {
    Play p(mltest::first_series_fixture());
    engine::Game& g = p.g;
    g.fourth_option_flag = 1;
    set_current(g, 243, {0x30, 0x31, 0x32});
    set_current(g, 159, {0x05, 0x06, 0x07});
    ASSERT_TRUE(draw_flippers_palette(g, kZirawenFlipperPalette, 3));
    for (uint8_t c : {0xD6, 0xD9, 0xDB, 0xDC}) EXPECT_EQ(dac(g, c), (std::array<uint8_t, 3>{0x30, 0x31, 0x32}));
    for (uint8_t c : {0xD3, 0xD4, 0xD5, 0xD7, 0xD8, 0xDA}) EXPECT_EQ(dac(g, c), (std::array<uint8_t, 3>{5, 6, 7}));
    // A frame number past the right flipper's rest (a set angle) shows the rest frame.
    ASSERT_TRUE(draw_flippers_palette(g, kZirawenFlipperPalette, 0xFFFF));
    for (uint8_t c : {0xE6, 0xE5, 0xE3, 0xE0}) EXPECT_EQ(dac(g, c), (std::array<uint8_t, 3>{0x30, 0x31, 0x32}));
    EXPECT_EQ(dac(g, 0xDD), (std::array<uint8_t, 3>{5, 6, 7}));
}

// MURREL, BRASKETT and HESKETT take the palette way with the flag at 1 only; TEMLOW and
// ZIRAWEN with any value but 0. Otherwise the engine draws the sprite frame.
TEST(PaletteFlippers, TheFourthOptionChoosesTheWay) {
    struct Case {
        bool one_only;
        uint8_t flag;
        bool palette;
    };
    for (Case c : {Case{true, 0, false}, Case{true, 1, true}, Case{true, 2, false}, Case{false, 0, false},
                   Case{false, 1, true}, Case{false, 2, true}}) {
        engine::TableDef def = c.one_only ? fixture_table<kMurrelFlipperPalette>() : fixture_table<kTemlowFlipperPalette>();
        Play p(def);
        engine::Game& g = p.g;
        const FlipperPalette& fp = c.one_only ? kMurrelFlipperPalette : kTemlowFlipperPalette;
        g.fourth_option_flag = c.flag;
        set_current(g, fp.flipper_entry, {0x21, 0x22, 0x23});
        g.m.out8(display::port::kDacWrite, 0xD3);
        for (int k = 0; k < 3; ++k) g.m.out8(display::port::kDacData, 0);
        const uint16_t last_before = g.flipper_last_frame[0];
        engine::draw_flippers(g, 0);  // the left flipper fully up
        EXPECT_EQ(dac(g, 0xD3) == (std::array<uint8_t, 3>{0x21, 0x22, 0x23}), c.palette) << int(c.flag);
        EXPECT_EQ(g.flipper_last_frame[0], c.palette ? last_before : 0) << int(c.flag);
    }
}

// Through the launcher's option: the start-up shows both flippers at rest, and a held
// flipper key shows the flipper up after the passes it takes to rise.
TEST(PaletteFlippers, StartUpAndPlayShowTheFlippersInThePalette) {
    Play p(fixture_table<kMurrelFlipperPalette>(), kFourth);
    engine::Game& g = p.g;
    ASSERT_EQ(g.fourth_option_flag, 1);
    const auto flipper = current(g, 25), background = current(g, 94);
    ASSERT_NE(flipper, background);
    for (int c = 0xD3; c <= 0xE6; ++c)
        EXPECT_EQ(dac(g, uint8_t(c)), covered(uint8_t(c), c < 0xDD ? 3 : 7) ? flipper : background) << c;
    p.key(0x2A);  // left shift: the left flipper
    p.pass(5);
    ASSERT_EQ(g.flipper_angle[0], 0);
    for (int c = 0xD3; c <= 0xDC; ++c) EXPECT_EQ(dac(g, uint8_t(c)), covered(uint8_t(c), 0) ? flipper : background) << c;
    EXPECT_EQ(dac(g, 0xE6), flipper);  // the right flipper still at rest
}

TEST(PaletteFlippers, TheFlippersFollowAFade) {
    Play p(fixture_table<kMurrelFlipperPalette>(), kFourth);
    engine::Game& g = p.g;
    const auto lit = current(g, 25);
    display::fade_out(g);
    const auto faded = current(g, 25);
    ASSERT_NE(faded, lit);
    engine::draw_flippers(g, 3);
    EXPECT_EQ(dac(g, 0xD6), faded);
    EXPECT_EQ(dac(g, 0xD3), current(g, 94));
}

TEST(PaletteFlippers, WithoutTheOptionTheSpriteFramesAreDrawn) {
    Play p(fixture_table<kZirawenFlipperPalette>(), kPlain);
    engine::Game& g = p.g;
    ASSERT_EQ(g.fourth_option_flag, 0);
    // Start-up drew the rest frames through the engine's bookkeeping: twice each, once per page.
    EXPECT_EQ(g.flipper_last_frame[0], 3);
    EXPECT_EQ(g.flipper_last_frame[1], 7);
    EXPECT_EQ(g.flipper_once_more[0], 1);
    EXPECT_EQ(g.flipper_once_more[1], 1);
}

}  // namespace
