// Playfield sprite animation: the cycle of frames drawn page by page, the frames written
// into the picture, and the layout of a frame in the picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/table_art.h"
#include "display/video.h"
#include "engine/variables.h"
#include "fixture.h"
#include "tables/shared/playfield_animation.h"

namespace {

using mltest::page_point;
using mltest::Play;
using namespace tables::shared;

// A frame every point of which has one colour.
display::PlanarSprite solid(uint16_t x, uint16_t y, uint16_t b, uint16_t h, uint8_t colour) {
    display::PlanarSprite s{x, y, b, h, {}};
    s.data.assign(size_t(b) * 4 * h, colour);
    return s;
}

constexpr uint8_t kFrameColour = 0x80;  // frame k is drawn in colour 80h + k

// Six frames of one size at one place (a spinner).
std::vector<display::PlanarSprite> spinner_frames() {
    std::vector<display::PlanarSprite> f;
    for (uint8_t k = 0; k < 6; ++k) f.push_back(solid(228, 136, 7, 19, uint8_t(kFrameColour + k)));
    return f;
}

// Six frames of different sizes and places, all covering the point (130, 220).
std::vector<display::PlanarSprite> creature_frames() {
    struct Box {
        uint16_t x, y, b, h;
    };
    const Box boxes[6] = {{128, 218, 5, 11}, {128, 218, 5, 12}, {128, 217, 6, 13},
                          {124, 217, 7, 12}, {124, 217, 7, 12}, {124, 217, 7, 12}};
    std::vector<display::PlanarSprite> f;
    for (uint8_t k = 0; k < 6; ++k) f.push_back(solid(boxes[k].x, boxes[k].y, boxes[k].b, boxes[k].h, uint8_t(kFrameColour + k)));
    return f;
}

uint8_t picture_point(engine::Game& g, uint16_t segment, int x, int y) {
    const uint32_t at = uint32_t(y) * 320 + uint32_t(x);
    return g.m.rd8(plat::FarPtr(uint16_t(segment + at / 16), uint16_t(at % 16)));
}

// The frame a page shows at a point (-1: none of the frames).
int frame_at(engine::Game& g, uint16_t page, int x, int y) {
    const int c = page_point(g, page, x, y) - kFrameColour;
    return c >= 0 && c < 6 ? c : -1;
}

// Six frames once around: the first call shows frame 1; each frame reaches both pages and
// the picture; twelve calls end on the frame they started from, everywhere.
TEST(PlayfieldAnimation, TwelveCallsTurnTheSpinnerOnceAroundInBothPagesAndThePicture) {
    Play p(mltest::first_series_fixture());
    engine::Game& g = p.g;
    const auto frames = spinner_frames();
    const PlayfieldAnimation spinner{frames, kSixFrameCycle, true};
    PlayfieldAnimationState s;
    const uint16_t seg = g.map_segment;
    std::vector<int> drawn, pictured;
    for (int call = 0; call < 12; ++call) {
        animate_playfield_sprite(g, spinner, s, seg);
        drawn.push_back(frame_at(g, g.VideoData.draw_page, 229, 140));
        // The whole frame, its last point included.
        EXPECT_EQ(page_point(g, g.VideoData.draw_page, 228 + 27, 136 + 18), page_point(g, g.VideoData.draw_page, 229, 140));
        pictured.push_back(picture_point(g, seg, 255, 154) - kFrameColour);
        display::flip_and_scroll(g, g.VideoData.scroll_offset);
    }
    EXPECT_EQ(drawn, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0, 0}));
    EXPECT_EQ(pictured, drawn);
    const display::Layout& l = display::layout(g.table.series);
    EXPECT_EQ(frame_at(g, l.page_a, 229, 140), 0);
    EXPECT_EQ(frame_at(g, l.page_b, 229, 140), 0);
    EXPECT_EQ(s.step, 0);
    EXPECT_EQ(s.phase, 0);
    // Nothing beside the frame's box.
    EXPECT_NE(picture_point(g, seg, 227, 140) - kFrameColour, 0);
    EXPECT_EQ(frame_at(g, g.VideoData.draw_page, 256, 140), -1);
}

// The there-and-back cycle shows its end frames twice, draws each frame at its own place
// and size, and leaves the picture alone.
TEST(PlayfieldAnimation, TheThereAndBackCycleNeverWritesThePicture) {
    Play p(mltest::second_series_fixture());
    engine::Game& g = p.g;
    const auto frames = creature_frames();
    const PlayfieldAnimation creature{frames, kThereAndBackCycle, false};
    PlayfieldAnimationState s;
    std::vector<uint8_t> before(display::kPictureBytes), after(display::kPictureBytes);
    g.m.read_block(plat::FarPtr(g.map_segment, 0), before.data(), before.size());
    std::vector<int> steps;
    for (int call = 0; call < 28; ++call) {
        animate_playfield_sprite(g, creature, s, g.map_segment);
        const int f = frame_at(g, g.VideoData.draw_page, 130, 220);
        if (call % 2 == 0) steps.push_back(f);
        // The frame's own box: its top left point and the point past its right edge.
        const display::PlanarSprite& fr = frames[size_t(f)];
        EXPECT_EQ(frame_at(g, g.VideoData.draw_page, fr.x, fr.y), f);
        EXPECT_EQ(frame_at(g, g.VideoData.draw_page, fr.x + 4 * fr.bytes_per_row + 4, fr.y), -1);
        display::flip_and_scroll(g, g.VideoData.scroll_offset);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0, 0, 1}));
    g.m.read_block(plat::FarPtr(g.map_segment, 0), after.data(), after.size());
    EXPECT_EQ(before, after);
}

// A step counter or order that names no frame (set from a script, short data) draws
// nothing and the cycle goes on.
TEST(PlayfieldAnimation, AStepWithoutAFrameDrawsNothing) {
    Play p(mltest::first_series_fixture());
    engine::Game& g = p.g;
    auto frames = spinner_frames();
    frames.resize(3);
    const PlayfieldAnimation a{frames, kSixFrameCycle, true};
    PlayfieldAnimationState s;
    engine::VarRegistry v;
    register_animation_variables(v, s);
    ASSERT_TRUE(v.set("animation_index", 700));
    animate_playfield_sprite(g, a, s, g.map_segment);  // wraps to step 0
    EXPECT_EQ(s.step, 0);
    EXPECT_EQ(frame_at(g, g.VideoData.draw_page, 229, 140), 0);
    s = {3, 0};
    const uint8_t under = page_point(g, g.VideoData.draw_page, 229, 140);
    animate_playfield_sprite(g, a, s, g.map_segment);  // step 4: frame 4 is missing
    EXPECT_EQ(s.step, 4);
    EXPECT_EQ(page_point(g, g.VideoData.draw_page, 229, 140), under);
}

// A frame in the picture: plane p's bytes of a row go to every fourth point from x + p;
// rows follow 320 points apart, across the two halves; nothing past the picture's end.
TEST(PlayfieldAnimation, AFrameGoesIntoThePicturePlaneByPlane) {
    struct Case {
        uint16_t x, y, b, h;
        bool complete;
    };
    for (Case c : {Case{40, 10, 2, 3, true}, Case{300, 198, 3, 4, true}, Case{316, 398, 2, 4, true},
                   Case{60, 50, 2, 2, false}}) {
        Play p(mltest::first_series_fixture());
        engine::Game& g = p.g;
        const uint16_t seg = g.map_segment;
        display::PlanarSprite f{c.x, c.y, c.b, c.h, {}};
        for (size_t i = 0; i < size_t(c.b) * 4 * c.h; ++i) f.data.push_back(uint8_t(1 + i));
        if (!c.complete) f.data.pop_back();
        // What lies just past the picture (not the program's to write).
        const plat::FarPtr past(uint16_t(seg + display::kPictureBytes / 16), 0);
        const uint8_t past_before = g.m.rd8(past);
        std::vector<uint8_t> before(display::kPictureBytes);
        g.m.read_block(plat::FarPtr(seg, 0), before.data(), before.size());
        draw_animation_frame(g, seg, f);
        for (uint32_t r = 0; r < c.h; ++r)
            for (uint32_t plane = 0; plane < 4; ++plane)
                for (uint32_t i = 0; i < c.b; ++i) {
                    const uint32_t at = (c.y + r) * 320 + c.x + plane + 4 * i;
                    if (at >= display::kPictureBytes) continue;
                    const uint8_t want = c.complete ? uint8_t(1 + (r * 4 + plane) * c.b + i) : before[at];
                    EXPECT_EQ(picture_point(g, seg, int(at % 320), int(at / 320)), want)
                        << c.x << "," << c.y << " row " << r << " plane " << plane << " byte " << i;
                }
        EXPECT_EQ(g.m.rd8(past), past_before) << c.x << "," << c.y;
    }
}

// In play the rules draw the animation from drawing_rules, after the flippers: each pass
// draws one page, so a step reaches both pages in two passes.
struct SpinnerRules : engine::TableRules {
    std::vector<display::PlanarSprite> frames = spinner_frames();
    PlayfieldAnimationState state;
    std::string calls;
    bool draw_flippers_palette(engine::Game&, uint16_t) override {
        calls += 'f';
        return false;
    }
    void drawing_rules(engine::Game& g) override {
        calls += 'd';
        animate_playfield_sprite(g, {frames, kSixFrameCycle, true}, state, g.map_segment);
    }
};

TEST(PlayfieldAnimation, PlayDrawsItAfterTheFlippersOnePageAPass) {
    Play p(mltest::first_series_fixture());
    engine::Game& g = p.g;
    auto rules = std::make_unique<SpinnerRules>();
    SpinnerRules& r = *rules;
    g.rules = std::move(rules);
    const display::Layout& l = display::layout(g.table.series);
    p.pass(2);
    EXPECT_EQ(r.calls, "ffdffd");
    EXPECT_EQ(frame_at(g, l.page_a, 229, 140), 1);
    EXPECT_EQ(frame_at(g, l.page_b, 229, 140), 1);
    p.pass(3);
    EXPECT_EQ(frame_at(g, g.VideoData.draw_page, 229, 140), 3);
    EXPECT_EQ(frame_at(g, g.VideoData.draw_page == l.page_a ? l.page_b : l.page_a, 229, 140), 2);
    EXPECT_EQ(picture_point(g, g.map_segment, 229, 140), kFrameColour + 3);
}

}  // namespace
