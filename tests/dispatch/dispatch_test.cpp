// The map scan under a ball, the dispatcher's filter and the shared handlers.
#include <gtest/gtest.h>

#include "engine/dispatch.h"
#include "fixture.h"

namespace {

using dtest::Loaded;
using dtest::recorder;
using engine::Series;

// Puts ball slot 0 at (x, y) on `level`, at rest.
void place(engine::Game& g, int16_t x, int16_t y, uint8_t level = 0) {
    engine::BallSlotBlock& b = g.BallSlot;
    b.active[0] = 1;
    b.x[0] = x;
    b.y[0] = y;
    b.vx[0] = b.vy[0] = 0;
    b.level[0] = level;
    b.element_cooldown[0] = 0;
}

TEST(Dispatch, FilterByLevelTiltAndLowestColour) {
    const engine::TableDef def = dtest::recording_table(Series::Second);
    struct Case {
        uint8_t colour, level, tilted;
        bool handled;
    } cases[] = {
        {0xC2, 1, 0, true},  {0xC2, 1, 1, true},    // upper-level list, tilted or not
        {0xC5, 1, 0, false},                        // not in the upper-level list
        {0xC9, 0, 1, true},  {0xC5, 0, 1, false},   // tilt list / other colour while tilted
        {0xC5, 0, 0, true},  {0xA9, 0, 0, false},   // below the lowest trigger colour
    };
    for (const Case& c : cases) {
        Loaded l(def);
        engine::Game& g = l.g();
        SCOPED_TRACE(testing::Message() << std::hex << int(c.colour) << " level " << int(c.level));
        g.CurrentBall.level = c.level;
        g.tilted = c.tilted;
        engine::dispatch_element(g, c.colour);
        EXPECT_EQ(recorder(g).handled.size(), c.handled ? 1u : 0u);
        EXPECT_EQ(recorder(g).tails, 1);  // the common tail runs in every case
    }
}

TEST(Dispatch, CooldownStopsTheScanButTheNoElementHandlerDoesNot) {
    const engine::TableDef def = dtest::recording_table(Series::Second);
    Loaded l(def);
    engine::Game& g = l.g();
    place(g, 100, 100);
    l.paint(100, 100, 15, 1, 0xB0);  // first row: no element (many points)
    l.paint(100, 101, 2, 1, 0xC5);   // second row: an element that sets a cooldown
    l.paint(105, 102, 1, 1, 0xC6);   // after it: not handed on during the cooldown
    recorder(g).cooldown_for = 0xC5;
    l.scan_slot(0);
    EXPECT_EQ(recorder(g).handled, (std::vector<uint8_t>{0xC5}));
    EXPECT_EQ(recorder(g).tails, 15 + 1);
    EXPECT_EQ(g.BallSlot.element_cooldown[0], 5);
    // Without the cooldown every trigger point is handed on, row by row.
    recorder(g).handled.clear();
    recorder(g).cooldown_for = 0;
    g.BallSlot.element_cooldown[0] = 0;
    l.scan_slot(0);
    EXPECT_EQ(recorder(g).handled, (std::vector<uint8_t>{0xC5, 0xC5, 0xC6}));
}

TEST(Dispatch, OverlayColoursGoIntoTheBallAndBandsFollowTheLevel) {
    const engine::TableDef def = dtest::recording_table(Series::Second);
    Loaded l(def);
    engine::Game& g = l.g();
    g.VideoData.sprites.ball.points.assign(size_t(15) * 14, 0);
    place(g, 50, 60);
    l.paint(50, 60, 1, 1, 0x98);  // playfield overlay only
    l.paint(51, 60, 1, 1, 0xA8);  // overlay on both levels
    l.paint(52, 60, 1, 1, 0xD1);  // above the trigger band
    l.scan_slot(0);
    EXPECT_EQ(g.ball_work.points[0], 0x98);
    EXPECT_EQ(g.ball_work.points[1], 0xA8);
    EXPECT_EQ(g.ball_work.points[2], 0);
    g.BallSlot.level[0] = 1;
    l.scan_slot(0);
    EXPECT_EQ(g.ball_work.points[0], 0);
    EXPECT_EQ(g.ball_work.points[1], 0xA8);
    EXPECT_TRUE(recorder(g).handled.empty());
}

TEST(Dispatch, RowsBeyondTheLastScannedRowAreNotLookedAt) {
    const engine::TableDef def = dtest::recording_table(Series::Second);
    Loaded l(def);
    engine::Game& g = l.g();
    place(g, 200, 390);
    l.paint(200, 394, 1, 1, 0xC5);
    l.paint(201, 395, 1, 1, 0xC6);
    l.scan_slot(0);
    EXPECT_EQ(recorder(g).handled, (std::vector<uint8_t>{0xC5}));
}

TEST(Dispatch, ExemptColourAndDispatchLock) {
    engine::TableDef def = dtest::recording_table(Series::First);
    def.cooldown_exempt_colour = 0xC8;
    def.uses_dispatch_lock = true;
    Loaded l(def);
    engine::Game& g = l.g();
    place(g, 80, 80);
    l.paint(80, 80, 1, 1, 0xC8);
    l.paint(81, 80, 1, 1, 0xC7);
    g.element_cooldown = 3;  // lowered to 2 by the frame
    l.scan_slot(0);
    EXPECT_EQ(recorder(g).handled, (std::vector<uint8_t>{0xC8}));
    recorder(g).handled.clear();
    g.dispatch_lock = 1;  // not even the exempt colour
    l.scan_slot(0);
    EXPECT_TRUE(recorder(g).handled.empty());
}

TEST(Dispatch, TransparencyTestHandsOnOnlyUnderTheBallsPoints) {
    engine::TableDef def = dtest::recording_table(Series::First);
    def.scan_transparency_test = true;
    def.scan_bands[0] = {0xB4, 0xCE, 0xFF, 0xB0, 0xB4};
    Loaded l(def);
    engine::Game& g = l.g();
    display::MaskedSprite& ball = g.VideoData.sprites.ball;
    ball.points.assign(size_t(15) * 14, 0);
    ball.points[2] = 0x3F;  // the ball's only point: row 0, column 2
    place(g, 10, 10);
    l.paint(10, 10, 1, 1, 0xB1);  // a low-band trigger with transparent points here and right
    l.paint(11, 10, 1, 1, 0xB2);  // its right neighbour is the ball's point
    l.paint(12, 10, 1, 1, 0xD0);  // on the ball's point
    l.paint(13, 10, 1, 1, 0xD1);  // right of it: transparent
    l.scan_slot(0);
    EXPECT_EQ(recorder(g).handled, (std::vector<uint8_t>{0xB2, 0xD0}));
}

TEST(SharedHandlers, LeaveRampStopsTheBallOnlyFromRow200) {
    const engine::TableDef def = dtest::recording_table(Series::Second);
    struct Case {
        uint8_t level;
        int16_t y;
        uint8_t new_level, override;
    } cases[] = {{1, 199, 0, 0}, {1, 200, 0, 1}, {0, 250, 0, 0}};
    for (const Case& c : cases) {
        Loaded l(def);
        engine::Game& g = l.g();
        g.CurrentBall = {100, c.y, 50, 40, c.level};
        g.extra_gravity = 20;
        engine::leave_ramp_handler(g, 0xCA);
        EXPECT_EQ(g.CurrentBall.level, c.new_level);
        EXPECT_EQ(g.ball_override, c.override);
        EXPECT_EQ(g.element_cooldown, c.level ? 1 : 0);
        EXPECT_EQ(g.extra_gravity, c.level ? 0 : 20);
        EXPECT_EQ(g.CurrentBall.vx, c.override ? 0 : 40);
    }
}

TEST(SharedHandlers, EnterRamp) {
    for (Series s : {Series::Second, Series::First}) {
        const engine::TableDef def = dtest::recording_table(s);
        Loaded l(def);
        engine::Game& g = l.g();
        engine::enter_ramp_handler(g, 0xC9);
        EXPECT_EQ(g.CurrentBall.level, 1);
        EXPECT_EQ(g.element_cooldown, 1);
        EXPECT_EQ(g.extra_gravity, s == Series::Second ? 20 : 0);
    }
}

TEST(SharedHandlers, DeflectorReversesOnlyABallMovingAwayFromTheMiddle) {
    struct Case {
        Series series;
        int16_t x, vx;
        int16_t new_x, new_vx;
        uint8_t cooldown, lock;
    } cases[] = {
        {Series::Second, 151, 30, 148, -30, 2, 0},  // right, moving right
        {Series::Second, 151, -30, 151, -30, 2, 0}, // right, moving to the middle
        {Series::Second, 150, -30, 153, 30, 2, 0},  // at the middle, moving left
        {Series::Second, 150, 0, 153, 0, 2, 0},     // at rest counts as moving away
        {Series::First, 200, -5, 203, 5, 2, 0},     // GRELLIN: left half
        {Series::First, 200, 5, 200, 5, 2, 0},      // cooldown also without a reversal
        {Series::First, 201, 5, 198, -5, 0, 2},     // right half: the dispatch lock
        {Series::First, 201, -5, 201, -5, 0, 2},
    };
    for (const Case& c : cases) {
        const engine::TableDef def = dtest::recording_table(c.series);
        Loaded l(def);
        engine::Game& g = l.g();
        SCOPED_TRACE(testing::Message() << "x " << c.x << " vx " << c.vx);
        g.CurrentBall = {c.x, 100, 0, c.vx, 0};
        engine::deflector_handler(g, 0xC8);
        EXPECT_EQ(g.CurrentBall.x, c.new_x);
        EXPECT_EQ(g.CurrentBall.vx, c.new_vx);
        EXPECT_EQ(g.ball_override, c.new_x != c.x ? 1 : 0);
        EXPECT_EQ(g.element_cooldown, c.cooldown);
        EXPECT_EQ(g.dispatch_lock, c.lock);
    }
}

TEST(ReleaseBalls, FreeSlotsStartAndABusySlotIsLeftAlone) {
    const engine::TableDef def = dtest::recording_table(Series::Second);
    Loaded l(def);
    engine::Game& g = l.g();
    engine::BallSlotBlock& b = g.BallSlot;
    b.active[1] = 1;
    b.x[1] = 10;
    b.y[1] = 20;
    b.vy[1] = 7;
    engine::release_balls(g);
    EXPECT_EQ(b.x[0], 291);
    EXPECT_EQ(b.y[0], 336);
    EXPECT_EQ(b.vy[0], -700);
    EXPECT_EQ(b.x[1], 10);
    EXPECT_EQ(b.vy[1], 7);
    EXPECT_EQ(b.y[2], 256);
    EXPECT_EQ(b.vy[2], -800);
    EXPECT_EQ(b.active[2], 1);
    EXPECT_EQ(g.element_cooldown, 10);
    EXPECT_EQ(g.extra_balls_in_play, 2);
    EXPECT_EQ(g.message_text, "BALLS RELEASED");
}

}  // namespace
