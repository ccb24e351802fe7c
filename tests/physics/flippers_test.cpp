// Flippers: their lines in the map by the keys, the sound, the frames in the pages.
#include <gtest/gtest.h>

#include <vector>

#include "engine/flippers.h"
#include "engine/physics.h"
#include "fixture.h"
#include "tables/murrel/murrel.h"
#include "tables/plombar/plombar.h"

namespace {

using engine::move_flippers;
using rztest::PhysicsRun;

// Hand-made flippers at PLOMBAR's bases: at angle a a line of five points a rows above the
// base; frames of 2 bytes per plane row and 2 rows, every byte the frame's number + 1
// (frame 12 is 21 bytes wide).
struct Fixture {
    std::vector<std::vector<uint16_t>> shapes;
    std::vector<display::FlipperLinesData> lines;
    std::vector<std::vector<uint8_t>> frame_bytes;
    std::vector<display::SpriteData> frames;

    Fixture() {
        for (int a = 0; a < 11; ++a) {
            std::vector<uint16_t> s;  // negative offsets as 16-bit words
            for (int i = 0; i < 5; ++i) s.push_back(uint16_t(-std::min(a, 9) * 320 + i));
            shapes.push_back(s);
        }
        for (auto [x, y] : {std::pair{93, 370}, {222, 370}, {147, 123}}) {
            display::FlipperLinesData line{uint16_t(x), uint16_t(y), {}};
            for (size_t a = 0; a < 11; ++a) line.shape[a] = shapes[a];
            lines.push_back(line);
        }
        auto width = [](int f) { return uint16_t(f == 12 ? 21 : 2); };
        for (int f = 0; f < 13; ++f) frame_bytes.emplace_back(size_t(width(f)) * 4 * 2, uint8_t(f + 1));
        for (int f = 0; f < 13; ++f)  // (the byte vectors no longer move)
            frames.push_back({uint16_t(f * 16), 100, width(f), 2, frame_bytes[size_t(f)].data()});
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

engine::TableDef with_fixture(const engine::TableDef& def) {
    engine::TableDef d = def;
    d.flipper_data = [] { return engine::FlipperData{fixture().lines, fixture().frames}; };
    return d;
}

// The left flipper's line of PLOMBAR at angle a: its rows, with the row below.
bool line_drawn(PhysicsRun& r, int x, int y, uint8_t colour) {
    for (int i = 0; i < 5; ++i)
        if (r.colour(x + i, y) != colour) return false;
    return true;
}

// A line word is an offset from the base inside the base's half of the map, modulo 65536:
// anchors far from the flipper reach it with words above 32767, negative offsets are
// words near 65536.
TEST(Flippers, LineWordsFromTheBaseInsideItsHalfOfTheMap) {
    const struct {
        int base_x, base_y;
        uint16_t word;
        int x, y;
    } cases[] = {
        {2, 201, 60942, 144, 391},                // lower half, anchor 142h
        {2, 202, 60649, 171, 391},                // anchor 282h
        {93, 370, uint16_t(-5), 88, 370},          // a negative offset
        {183, 131, uint16_t(-8 * 320), 183, 123},  // upper half
        {2, 201, 0, 2, 201},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display::flipper_line_point(c.base_x, c.base_y, c.word), c.y * 320 + c.x)
            << c.base_x << "," << c.base_y << " + " << c.word;
    // Past the 64,000 points of the lower half: beyond the map, never written.
    EXPECT_GE(display::flipper_line_point(2, 201, 64000), int32_t(display::kPictureBytes));
}

TEST(Flippers, AtLoadTheyFallToRestErasingWhatTheySweep) {
    PhysicsRun r(with_fixture(tables::plombar::definition()));
    for (int i = 0; i < 7; ++i) move_flippers(*r.g);
    EXPECT_EQ(r.g->flipper_angle[0], 9);
    EXPECT_EQ(r.g->flipper_angle[1], 9);
    move_flippers(*r.g);
    EXPECT_EQ(r.g->flipper_drawn_angle[0], 9);
    // Left (93, 370), right (222, 370), upper (147, 123): at rest 9 rows up, two rows thick.
    for (auto [x, y] : {std::pair{93, 370}, {222, 370}, {147, 123}}) {
        EXPECT_TRUE(line_drawn(r, x, y - 9, 0xDF)) << x;
        EXPECT_TRUE(line_drawn(r, x, y - 8, 0xDF)) << x;
        for (int a = 2; a < 8; ++a) EXPECT_TRUE(line_drawn(r, x, y - a, 0x2A)) << x << " " << a;
    }
}

TEST(Flippers, KeyTimingAndSound) {
    PhysicsRun r(with_fixture(tables::plombar::definition()));
    engine::Game& g = *r.g;
    g.flipper_angle[0] = g.flipper_drawn_angle[0] = 9;
    g.KeyState.left_flipper = 1;
    move_flippers(g);
    EXPECT_EQ(g.flipper_angle[0], 8);
    EXPECT_EQ(g.flipper_rising[0], 1);
    EXPECT_EQ(g.sound_request, 0x1004);  // sample 4, stereo position 1
    EXPECT_EQ(g.sound_gap, 0);
    g.sound_request = 0xFFFF;
    for (int step = 2; step <= 9; ++step) move_flippers(g);
    EXPECT_EQ(g.flipper_angle[0], 0);
    EXPECT_EQ(g.flipper_rising[0], 1);
    EXPECT_TRUE(line_drawn(r, 93, 370, 0xDF));
    EXPECT_TRUE(line_drawn(r, 93, 369, 0x2A));
    // Held up: no longer rising, nothing redrawn, no sound.
    r.paint(93, 370, 0);
    move_flippers(g);
    EXPECT_EQ(g.flipper_angle[0], 0);
    EXPECT_EQ(g.flipper_rising[0], 0);
    EXPECT_EQ(r.colour(93, 370), 0);
    EXPECT_EQ(g.sound_request, 0xFFFF);
    // Released: back to rest in nine steps.
    g.KeyState.left_flipper = 0;
    for (int step = 1; step <= 9; ++step) {
        move_flippers(g);
        EXPECT_EQ(g.flipper_angle[0], step);
        EXPECT_TRUE(line_drawn(r, 93, 370 - step, 0xDF));
    }
    move_flippers(g);
    EXPECT_EQ(g.flipper_angle[0], 9);
    // The right key: its sound at position 15; the upper flipper follows it.
    g.flipper_angle[1] = g.flipper_drawn_angle[1] = 9;
    g.KeyState.right_flipper = 1;
    move_flippers(g);
    EXPECT_EQ(g.sound_request, 0xF004);
    EXPECT_TRUE(line_drawn(r, 147, 123 - 8, 0xDF));
    EXPECT_TRUE(line_drawn(r, 222, 370 - 8, 0xDF));
    // Tilted: at rest whatever the keys.
    g.tilted = 1;
    move_flippers(g);
    EXPECT_EQ(g.flipper_angle[1], 9);
    EXPECT_EQ(g.flipper_rising[1], 0);
    EXPECT_TRUE(line_drawn(r, 222, 370 - 9, 0xDF));
}

TEST(Flippers, ABallOnARisingFlipperIsKickedOncePerStepAndLifted) {
    PhysicsRun r(with_fixture(tables::plombar::definition()));
    engine::Game& g = *r.g;
    g.flipper_angle[0] = g.flipper_drawn_angle[0] = 9;
    g.KeyState.left_flipper = 1;
    move_flippers(g);  // angle 8, its line at rows 362 and 363
    // A ball lying on the line, two rows deep.
    r.paint_row(362, 90, 110, 0xDF);
    r.paint_row(363, 90, 110, 0xDF);
    r.ball(0, 93, 350, 0, 0);
    engine::physics_step(g);
    EXPECT_EQ(g.BallSlot.vx[0], 2 * 4);
    EXPECT_EQ(g.BallSlot.vy[0], -2 * 46);
    EXPECT_EQ(g.BallSlot.y[0], 348);  // lifted until clear of the line
    EXPECT_EQ(g.flipper_angle[0], 7);
}

TEST(Flippers, AFrameIsDrawnIntoTwoPagesThenNotAgain) {
    PhysicsRun r(with_fixture(tables::plombar::definition()));
    engine::Game& g = *r.g;
    for (size_t i = 0; i < g.VideoData.RowOffsets.size(); ++i) g.VideoData.RowOffsets[i] = uint16_t(i * 80);
    auto byte_at = [&](int frame) {  // plane 3 of the frame's last row byte
        return r.m.vga().plane_byte(3, uint16_t(g.VideoData.draw_page + 101 * 80 + frame * 4 + 1));
    };
    auto clear = [&](int frame) { r.m.vga().set_plane_byte(3, uint16_t(101 * 80 + frame * 4 + 1), 0); };
    for (int call = 0; call < 3; ++call) {
        clear(3);
        engine::draw_flippers(g, 3);
        EXPECT_EQ(byte_at(3), call < 2 ? 4 : 0) << call;
    }
    // The right frame brings the upper flipper's frame along; numbers above 11 draw 11.
    engine::draw_flippers(g, 6);
    EXPECT_EQ(byte_at(6), 7);
    EXPECT_EQ(byte_at(10), 11);
    engine::blit_flipper_frame(g, 12);
    EXPECT_EQ(byte_at(11), 12);
    EXPECT_EQ(byte_at(12), 0);
}

TEST(Flippers, MurrelDrawsNoFrameWiderThanItsLimit) {
    engine::TableDef def = with_fixture(tables::murrel::definition());
    def.flippers.last_frame = 12;
    PhysicsRun r(def);
    engine::Game& g = *r.g;
    for (size_t i = 0; i < g.VideoData.RowOffsets.size(); ++i) g.VideoData.RowOffsets[i] = uint16_t(i * 80);
    engine::blit_flipper_frame(g, 12);
    EXPECT_EQ(r.m.vga().plane_byte(0, uint16_t(g.VideoData.draw_page + 100 * 80 + 12 * 4)), 0);
    engine::blit_flipper_frame(g, 2);
    EXPECT_EQ(r.m.vga().plane_byte(0, uint16_t(g.VideoData.draw_page + 100 * 80 + 2 * 4)), 3);
}

}  // namespace
