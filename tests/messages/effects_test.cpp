// Message effects: the frame counts at which they move, sound, fade and end, the strip of
// the second series and the covered points of the first.
#include <gtest/gtest.h>

#include "display/dmd.h"
#include "display/score.h"
#include "display/video.h"
#include "fixture.h"
#include "tables/grellin/grellin.h"
#include "tables/heskett/heskett.h"
#include "tables/murrel/murrel.h"
#include "tables/plombar/plombar.h"

namespace {

using msgtest::Program;

// What happened in each animate_dmd call, by the count the message had reached.
struct Trace {
    std::vector<uint16_t> sound_counts;  // counts at which a sample was played
    std::vector<int> sounds;
    std::vector<uint8_t> fades;          // DAC 255 red at each count from the first fade
    uint16_t end_count = 0;              // the count of the call that ended the message
};

Trace run_effect(Program& p, uint8_t effect, uint16_t until = 2000) {
    Trace t;
    display::show_dmd_message(p.g, "HELLO", 2240, effect, display::kLarge);
    display::set_palette_entry(p.g, 0xFF, 0, 0, 0);  // so that the first fade write shows
    uint8_t last_dac = p.dac255_red();
    bool fading = false;
    for (uint16_t call = 1; call < until; ++call) {
        const uint16_t count = uint16_t(call + 1);
        const size_t sounds = p.g.sounds_played.size();
        display::animate_dmd(p.g);
        for (size_t i = sounds; i < p.g.sounds_played.size(); ++i) {
            t.sound_counts.push_back(count);
            t.sounds.push_back(p.g.sounds_played[i]);
        }
        const uint8_t dac = p.dac255_red();
        if (fading || dac != last_dac) {
            fading = true;
            t.fades.push_back(dac);
        }
        last_dac = dac;
        if (p.g.dmd_frame != count) {
            t.end_count = count;
            break;
        }
    }
    return t;
}

std::vector<uint16_t> visible(const Program& p) {
    std::vector<uint16_t> out;
    for (const auto& d : p.dots())
        if (d.first != 1) out.push_back(d.first);
    return out;
}

TEST(Effects, HoldThenScatterSecondSeries) {
    Program p(tables::plombar::definition());
    const Trace t = run_effect(p, display::kHoldScatter);
    EXPECT_EQ(t.sound_counts, std::vector<uint16_t>{150});
    EXPECT_EQ(t.sounds, std::vector<int>{0x0D});
    EXPECT_EQ(int16_t(p.run.driver.calls.back().cx()), 16 * 7 - 128);  // position 7
    EXPECT_EQ(t.end_count, 211);
    // The score display came back in the ending frame.
    EXPECT_EQ(p.g.dmd_frame, 1);
    EXPECT_EQ(p.g.message_text.substr(0, 16), "BALL 1  PLAYER 1");
    EXPECT_EQ(p.g.score_display_state, 2);
}

TEST(Effects, HoldThenScatterOfTheFirstSeriesTables) {
    struct Case {
        const engine::TableDef& (*def)();
        uint16_t hold;
        std::vector<int> sounds;
    } cases[] = {
        {tables::grellin::definition, 200, {0x0D}},
        {tables::murrel::definition, 200, {0x0B}},
        {tables::heskett::definition, 100, {}},
    };
    for (const Case& c : cases) {
        Program p(c.def());
        const Trace t = run_effect(p, display::kHoldScatter);
        EXPECT_EQ(t.sounds, c.sounds) << p.g.table.name;
        EXPECT_EQ(t.end_count, c.hold + 61) << p.g.table.name;
        EXPECT_EQ(t.fades.size(), 62u);  // 62 down to 1
        EXPECT_EQ(p.g.dmd_frame, 0);
    }
}

TEST(Effects, HoldThenFadeWritesColourFFh63Times) {
    Program p(tables::grellin::definition());  // nothing restarts after the end
    const Trace t = run_effect(p, display::kHoldFade);
    ASSERT_EQ(t.fades.size(), 63u);
    EXPECT_EQ(t.fades.front(), 63);
    EXPECT_EQ(t.fades.back(), 1);
    EXPECT_EQ(t.end_count, 262);
}

TEST(Effects, SlidesAndScrollPlayTheirSoundAndEndOnTime) {
    struct Case {
        uint8_t effect;
        uint16_t sound_at, end_at, first_move;
        int delta;
    } cases[] = {
        {display::kSlideLeft, 105, 181, 100, -4},
        {display::kSlideRight, 105, 181, 100, 4},
        {display::kScrollUp, 205, 231, 200, -320},
    };
    for (const Case& c : cases) {
        Program p(tables::plombar::definition());
        display::show_dmd_message(p.g, "HELLO", 2240, c.effect, display::kLarge);
        const auto start = visible(p);
        p.frames(c.first_move - 2);  // count first_move - 1: nothing has moved
        EXPECT_EQ(visible(p), start);
        p.frames(1);
        EXPECT_EQ(p.g.DotList.offsets[0], uint16_t(start[0] + c.delta)) << int(c.effect);
        const Trace t = run_effect(p, c.effect);
        EXPECT_EQ(t.sound_counts, std::vector<uint16_t>{c.sound_at}) << int(c.effect);
        EXPECT_EQ(t.sounds, std::vector<int>{0x0E});
        EXPECT_EQ(t.end_count, c.end_at) << int(c.effect);
    }
    // The scroll removes a dot that reaches the first row.
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, "HELLO", 640, display::kScrollUp, display::kLargeAt);
    p.frames(199);
    EXPECT_EQ(p.g.DotList.offsets[0], 1);
}

TEST(Effects, TheDriftingWaveStepsInItsEndingFrame) {
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, "HELLO", 2240, display::kDriftWave, display::kLarge);
    p.frames(499);  // count 500
    ASSERT_EQ(p.g.dmd_frame, 500);
    const auto before = p.dots();
    display::animate_dmd(p.g);  // count 501: the last step, then the end
    EXPECT_NE(p.dots(), before);
    EXPECT_EQ(p.g.message_text.substr(0, 4), "BALL");
}

TEST(Effects, TheWavePassesEachMoveOnToTheNextDot) {
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, "I", 2240, display::kDrop, display::kLargeAt);
    const auto start = visible(p);
    ASSERT_GE(start.size(), 3u);
    p.frames(49);  // count 50: the first step, 320, goes to the first dot's displacement
    EXPECT_EQ(visible(p), start);
    p.frames(1);   // the first dot moves by 320, the second takes it over
    EXPECT_EQ(p.g.DotList.offsets[0], start[0] + 320);
    EXPECT_EQ(p.g.DotList.offsets[1], start[1]);
    p.frames(1);
    EXPECT_EQ(p.g.DotList.offsets[0], start[0] + 320 + 640);
    EXPECT_EQ(p.g.DotList.offsets[1], start[1] + 320);
}

TEST(Effects, BlinkTogglesEverySixFramesAcrossMessages) {
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, "HELLO", 2240, display::kBlink, display::kLarge);
    std::vector<int> toggles;
    for (int f = 1; f <= 14; ++f) {
        const auto before = p.g.DotList.colours;
        display::animate_dmd(p.g);
        if (p.g.DotList.colours != before) toggles.push_back(f);
        if (f == 8) display::show_dmd_message(p.g, "WORLD", 2240, display::kBlink, display::kLarge);
    }
    EXPECT_EQ(toggles, (std::vector<int>{6, 12}));
    EXPECT_EQ(p.g.DotList.colours[p.g.blink_phase / 2] & 0xFF, 0xF0);
}

TEST(Effects, TheGlintRestartsWithEachMessageAlsoARefusedOne) {
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, "HELLO", 2240, display::kGlint, display::kLarge);
    p.frames(40);
    EXPECT_EQ(p.g.glint_position, 72);
    display::show_dmd_message(p.g, std::string(40, 'X'), 0, 0, display::kSmall);  // refused
    EXPECT_EQ(p.g.glint_position, -8);
    // A dot of colour FFh shows F9h, F3h, E9h, F3h, F9h and FFh as the window passes.
    std::vector<uint8_t> seen;
    for (int f = 0; f < 20; ++f) {
        display::animate_dmd(p.g);
        const uint8_t c = uint8_t(p.g.DotList.colours[10]);
        if (seen.empty() || seen.back() != c) seen.push_back(c);
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{0xFF, 0xF9, 0xF3, 0xE9, 0xF3, 0xF9, 0xFF}));
}

TEST(Effects, NumbersAbove12StandStill) {
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, "HELLO", 2240, 13, display::kLarge);
    const auto start = p.dots();
    p.frames(1000);
    EXPECT_EQ(p.dots(), start);
    EXPECT_EQ(p.g.dmd_frame, 1);
}

TEST(Effects, TheStripIsRedrawnInTheTablesColoursThenLeftStanding) {
    Program p(tables::plombar::definition());
    display::show_dmd_message(p.g, "HELLO", 2240, display::kStill, display::kLarge);
    const uint16_t dot = p.g.DotList.offsets[0];
    display::animate_dmd(p.g);
    const plat::Vga& v = p.run.m.vga();
    EXPECT_EQ(v.plane_byte(0, 0), 0x10);
    EXPECT_EQ(v.plane_byte(3, 80), 0x1E);
    EXPECT_EQ(v.plane_byte(dot & 3, uint16_t(dot >> 2)), 0xFF);
    // The score display stands after two frames: the strip is no longer drawn.
    display::show_score_display(p.g);
    p.frames(3);
    p.run.m.vga().set_plane_byte(0, 80, 0x55);
    p.frames(5);
    EXPECT_EQ(v.plane_byte(0, 80), 0x55);
}

TEST(Effects, FirstSeriesDotsCoverThePageAndArePutBack) {
    Program p(tables::grellin::definition());
    engine::Game& g = p.g;
    plat::Vga& v = p.run.m.vga();
    display::show_dmd_message(g, "HELLO", 3200, display::kStill, display::kLarge);
    const uint16_t view = uint16_t(g.VideoData.draw_page + g.VideoData.scroll_offset);
    const uint16_t a = g.DotList.offsets[0], b = g.DotList.offsets[1];
    auto at = [&](uint16_t o) { return uint16_t(view + (o >> 2)); };
    v.set_plane_byte(a & 3, at(a), 0x21);
    v.set_plane_byte(b & 3, at(b), 0xFF);  // already FFh: neither saved nor written
    display::animate_dmd(g);
    EXPECT_EQ(v.plane_byte(a & 3, at(a)), 0xFF);
    EXPECT_EQ(g.CoveredPoints.page[0].count, visible(p).size() - 1);
    g.dmd_frame = 0xFFFF;
    display::animate_dmd(g);  // the end: the covered points come back
    EXPECT_EQ(v.plane_byte(a & 3, at(a)), 0x21);
    EXPECT_EQ(v.plane_byte(b & 3, at(b)), 0xFF);
    EXPECT_EQ(g.dmd_frame, 0);
    EXPECT_EQ(g.CoveredPoints.page[0].count, 0);
}

TEST(Effects, MurrelSavesUnderEveryDotBeforePlotting) {
    Program p(tables::murrel::definition());
    display::show_dmd_message(p.g, "HELLO", 3200, display::kStill, display::kLarge);
    display::animate_dmd(p.g);
    EXPECT_EQ(p.g.CoveredPoints.page[0].count, visible(p).size());
}

}  // namespace
