// The CPU HOG and TENSE DECK holes: one shared timer, the award in the fifth frame, the
// cash-in of the CPU HOGs 65 frames apart, the reversed ejects and their lamps, the tilt.
#include <gtest/gtest.h>

#include "engine/sound.h"
#include "support.h"

namespace {

using namespace tables::delvane;
using dtest::Ball;
using dtest::ball_at;
using dtest::Delvane;

// The coordinates the two holes are reached at; both holes share colour 0xCB.
constexpr int kCpuHogX = 250, kCpuHogY = 160;
constexpr int kTenseDeckX = 20, kTenseDeckY = 250;

// Frames of a ball resting in a hole until it is ejected; the frames in which the score
// changed are collected.
struct Visit {
    // Stays 0 when the ball is not ejected within `limit` frames.
    int eject_frame = 0;
    std::vector<int> award_frames;
};
// Calls `frame` with 0xCB until the ball is ejected and records each frame, counted from 1, in
// which the score changed.
Visit visit(Delvane& p, Ball& b, int limit = 1000) {
    Visit v;
    uint32_t score = p.score();
    for (int n = 1; n <= limit; ++n) {
        // `frame` clears the override before each contact, so override plus a nonzero velocity
        // marks the frame in which the eject happened.
        p.frame(b, 0xCB);
        if (p.score() != score) {
            v.award_frames.push_back(n);
            score = p.score();
        }
        if (b.override && (b.vx != 0 || b.vy != 0)) {
            v.eject_frame = n;
            return v;
        }
    }
    return v;
}

// Seven visits in a row on one table: the first four light lamps 58..61, the fifth lights 68 and
// turns anti-gravity on, and from the sixth each pays 260000.
TEST(DelvaneHoles, CpuHogCountsAndAntiGravity) {
    Delvane p;
    struct Expect {
        uint32_t paid;
        int lamp;  // lit by the award (0: none)
        const char* text;
    };
    const Expect visits[] = {
        {10000, 58, "CPU HOG"}, {10000, 59, "CPU HOG"}, {10000, 60, "CPU HOG"}, {10000, 61, "CPU HOG"},
        {10000, 68, "ANTI-GRAVITY ON"}, {260000, 0, "CPU MAXED OUT"}, {260000, 0, "CPU MAXED OUT"},
    };
    uint16_t count = 0;
    for (const Expect& e : visits) {
        SCOPED_TRACE(count);
        Ball b = ball_at(kCpuHogX, kCpuHogY, 0, 50, 50);
        const uint32_t before = p.score();
        // This entry frame comes before `visit`, so the award at visit frame 4 is the fifth frame
        // overall.
        p.frame(b, 0xCB);
        EXPECT_EQ(p.lamp(74), kLit);
        EXPECT_EQ(p.g.sound_request, 0x0B);
        const Visit v = visit(p, b);
        ASSERT_EQ(v.award_frames.size(), 1u);
        EXPECT_EQ(v.award_frames[0], 4);  // the fifth frame of the visit
        // Frame 88 is 84 frames after the award at frame 4.
        EXPECT_EQ(v.eject_frame, 88);      // 84 frames after the award
        EXPECT_EQ(p.score() - before, e.paid);
        EXPECT_EQ(p.f.cpu_hog_count, ++count);
        if (e.lamp) {
            EXPECT_EQ(p.lamp(e.lamp), kLit);
        }
        EXPECT_EQ(p.lamp(57), kBlinking);
        EXPECT_EQ(p.r.shown.text, e.text);
        // Ejected at the CPU HOG point onto the upper level.
        EXPECT_EQ(b.x, 271);
        EXPECT_EQ(b.y, 168);
        EXPECT_EQ(b.vx, 200);
        EXPECT_EQ(b.vy, -200);
        EXPECT_EQ(b.level, 1);
        EXPECT_EQ(b.element_cooldown, 15);
        EXPECT_EQ(p.lamp(74), kUnlit);
    }
    // After the seven visits, `anti_gravity` is 2 and `extra_ball_gravity` for slot 0 returns -2.
    EXPECT_EQ(p.r.anti_gravity, 2);
    EXPECT_EQ(p.r.extra_ball_gravity(p.g, 0), -2);
    EXPECT_EQ(p.lamp(42), kBlinking);
    EXPECT_EQ(p.g.bonus_counts[kBonusCpuHogs], 7);
}

TEST(DelvaneHoles, TenseDeckCashesInEveryPendingCpuHog65FramesApart) {
    struct Case {
        uint16_t pending;
        uint32_t paid;
        bool super;
    };
    // n pending: n + 1 awards of 60,000, the first at four or more also SUPER TENSE DECK.
    const Case cases[] = {{0, 60000, false}, {1, 120000, false}, {3, 240000, false}, {4, 650000, true},
                          {6, 650000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending);
        Delvane p;
        p.f.cpu_hog_count = c.pending;
        // The test sets lamps 58 onward, one per pending CPU HOG up to four, plus the blinking
        // lamp 57, just as earlier visits would have left them.
        for (int n = 1; n <= std::min<int>(c.pending, 4); ++n) set_lamp(p.g, 57 + n, kLit);
        set_lamp(p.g, 57, kBlinking);
        Ball b = ball_at(kTenseDeckX, kTenseDeckY, 0, 30, 30);
        const Visit v = visit(p, b);
        // At most four pending CPU HOGs are cashed, so 6 pending give 5 awards, the same as 4.
        const size_t awards = std::min<size_t>(c.pending, 4) + 1;
        ASSERT_EQ(v.award_frames.size(), awards);
        // Here `visit` begins at the entry, so the first award falls in frame 5 and the next at
        // 70, 135 and so on.
        for (size_t i = 0; i < awards; ++i) EXPECT_EQ(v.award_frames[i], 5 + 65 * int(i)) << i;
        EXPECT_EQ(v.eject_frame, v.award_frames.back() + 84);
        // Five awards of 60000 make 300000, so the 650000 for four or more pending includes 350000
        // from SUPER TENSE DECK.
        EXPECT_EQ(p.score(), c.paid);
        EXPECT_EQ(p.f.cpu_hog_count, 0);
        for (int n = 57; n <= 61; ++n) EXPECT_EQ(p.lamp(n), kUnlit) << n;
        EXPECT_EQ(p.f.tense_deck_palette_index, c.super ? 1 : 0);
        EXPECT_EQ(p.g.bonus_counts[kBonusTenseDecks], awards);
        EXPECT_EQ(b.x, 6);
        EXPECT_EQ(b.y, 300);
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.vy, -200);
        EXPECT_EQ(b.level, 0);
        EXPECT_EQ(p.lamp(71), kUnlit);
    }
}

TEST(DelvaneHoles, ReverseEjectSwapsTheEjectPointsAndTheLamps40FramesBefore) {
    struct Case {
        int x, y;
        int first_lamp, later_lamp;
        int eject_x, eject_y;
        uint8_t level;
    };
    const Case cases[] = {
        {kCpuHogX, kCpuHogY, 74, 71, 6, 300, 0},
        {kTenseDeckX, kTenseDeckY, 71, 74, 271, 168, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Delvane p;
        p.f.reverse_eject = 1;
        Ball b = ball_at(c.x, c.y);
        int n = 0;
        // With reversed ejects, the hole's own lamp is lit for 48 frames; on the 49th the other
        // hole's lamp takes over, 40 frames before the eject.
        for (; n < 48; ++n) p.frame(b, 0xCB);
        EXPECT_EQ(p.lamp(c.first_lamp), kLit);
        EXPECT_EQ(p.lamp(c.later_lamp), kUnlit);
        p.frame(b, 0xCB);  // timer 40
        EXPECT_EQ(p.lamp(c.first_lamp), kUnlit);
        EXPECT_EQ(p.lamp(c.later_lamp), kLit);
        // 1 + 48 + 40 frames in all, the same 89 as an unreversed hold.
        const Visit v = visit(p, b);
        EXPECT_EQ(v.eject_frame, 40);
        EXPECT_EQ(b.x, c.eject_x);
        EXPECT_EQ(b.y, c.eject_y);
        EXPECT_EQ(b.level, c.level);
        EXPECT_EQ(p.lamp(71), kUnlit);
        EXPECT_EQ(p.lamp(74), kUnlit);
    }
}

// Two pending CPU HOGs are set so the test can check they are neither paid nor cleared.
TEST(DelvaneHoles, WhileTiltedTheHolesHoldAndEjectWithoutPaying) {
    for (int x : {kCpuHogX, kTenseDeckX}) {
        Delvane p;
        p.g.tilted = 1;
        p.f.cpu_hog_count = 2;
        Ball b = ball_at(x, 200);
        const Visit v = visit(p, b);
        // `visit` counts from the entry here, so 89 is the usual 88 frames plus the entry frame.
        EXPECT_EQ(v.eject_frame, 89);
        EXPECT_TRUE(v.award_frames.empty());
        EXPECT_EQ(p.f.cpu_hog_count, 2);
    }
}

}  // namespace
