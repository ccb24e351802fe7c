// QUORVEL's blocks in the engine's main loop and its end of ball: the ball save, the level-1
// chase, the force fields, the four ramp rides, the palette rotation, the end of the ball
// with "TRY AGAIN", the lock's free ball and the scores between players.
#include <gtest/gtest.h>

#include "../engine/status_pictures.h"
#include "display/lamps.h"
#include "engine/flippers.h"
#include "support.h"
#include "table_data/quorvel_data.h"

namespace {

using namespace tables::quorvel;
using gtest_quorvel::Quorvel;
using tables::shared::kLit;
using tables::shared::kUnlit;

// The flipper lines hang from the map anchors 142h (left) and 282h (right) of the lower half,
// and every point of every angle lies inside its flipper's frames, drawn by move_flippers.
TEST(QuorvelBlocks, FlipperLinesFromTheLowerHalfsAnchors) {
    Quorvel p;
    const engine::FlipperData data = definition().flipper_data();
    ASSERT_EQ(data.lines.size(), 2u);
    for (size_t side = 0; side < 2; ++side) {
        const display::FlipperLinesData& line = data.lines[side];
        EXPECT_EQ((line.base_y - 200) * 320 + line.base_x, side == 0 ? 0x142 : 0x282);
        const display::SpriteData& frame = data.frames[4 * side];
        for (size_t angle = 0; angle <= 10; ++angle)
            for (uint16_t word : line.shape[angle]) {
                const int at = line.point_of(word), x = at % 320, y = at / 320;
                EXPECT_TRUE(x >= frame.x && x < frame.x + 4 * frame.bytes_per_row && y >= frame.y &&
                            y < frame.y + frame.rows)
                    << "side " << side << " angle " << angle << " point " << x << "," << y;
            }
    }
    // At rest (after the fall from angle 2) the lines stand in the map in FFh.
    for (int i = 0; i < 12; ++i) engine::move_flippers(p.g);
    for (size_t side = 0; side < 2; ++side)
        for (uint16_t word : data.lines[side].shape[9]) {
            const int at = data.lines[side].point_of(word);
            EXPECT_EQ(p.map_at(at % 320, at / 320), 0xFF);
        }
}

TEST(QuorvelBlocks, TheBallSaveCountsDownToZero) {
    Quorvel p;
    p.r.launch_rules(p.g);
    EXPECT_EQ(p.g.ball_save_timer, 150);
    for (int i = 0; i < 200; ++i) p.r.frame_rules(p.g);
    EXPECT_EQ(p.g.ball_save_timer, 0);
}

TEST(QuorvelBlocks, TheLevelOneChaseRepeatsEvery1024Frames) {
    Quorvel p;
    std::vector<std::pair<int, int>> changes;  // (frame, lamp 35's state)
    uint8_t last = p.lamp(35);
    for (int frame = 1; frame <= 2048; ++frame) {
        level_one_chase(p.g);
        if (p.lamp(35) != last) changes.emplace_back(frame, last = p.lamp(35));
    }
    // Steps 20, 110 and 150 of t = frames / 4; the same 1024 frames later (the lamp is still
    // lit from the first round at step 20).
    const std::vector<std::pair<int, int>> want = {{80, kLit}, {440, kUnlit}, {600, kLit}, {1464, kUnlit}, {1624, kLit}};
    EXPECT_EQ(changes, want);
    // On other levels the chase lamps keep their states.
    Quorvel q;
    q.level(2);
    for (int frame = 1; frame <= 1024; ++frame) level_one_chase(q.g);
    EXPECT_EQ(q.lamp(35), kUnlit);
    EXPECT_EQ(q.f.chase_frames, 1024);
}

TEST(QuorvelBlocks, TheRepulsorPushesAwayWithAMinimumDistance) {
    struct Case {
        int x, y;
        int vx, vy;
    };
    const Case cases[] = {
        {154, 272, 0, 0},        // at the point: nothing
        {150, 272, -50, 0},      // 4 points left: 4·250 / max(16, 20)
        {154 - 10, 272 + 5, -20, 10},  // dx 10, dy -5: d 125
        {154 - 60, 272, 0, 0},   // 60 points away: outside
        {154 - 59, 272, -4, 0},  // 59·250 / 3481
    };
    for (const Case& c : cases) {
        Quorvel p;
        p.r.repulsor_on = 1;
        p.g.BallSlot.x[0] = int16_t(c.x);
        p.g.BallSlot.y[0] = int16_t(c.y);
        p.g.BallSlot.vx[0] = p.g.BallSlot.vy[0] = 0;
        force_fields(p.g);
        EXPECT_EQ(p.g.BallSlot.vx[0], c.vx) << c.x << "," << c.y;
        EXPECT_EQ(p.g.BallSlot.vy[0], c.vy) << c.x << "," << c.y;
    }
    Quorvel p;  // 2 means off (the teddy)
    p.r.repulsor_on = 2;
    p.g.BallSlot.x[0] = 150;
    p.g.BallSlot.y[0] = 272;
    force_fields(p.g);
    EXPECT_EQ(p.g.BallSlot.vx[0], 0);
}

// Runs the ride block until `done` or `limit` frames; the ball moves by its velocity / 16.
template <class Done>
int ride_frames(Quorvel& p, Done done, int limit = 400) {
    engine::BallSlotBlock& b = p.g.BallSlot;
    for (int n = 1; n <= limit; ++n) {
        ramp_ride(p.g);
        if (done()) return n;
        b.x[0] = int16_t(b.x[0] + b.vx[0] / 16);
        b.y[0] = int16_t(b.y[0] + b.vy[0] / 16);
    }
    return limit;
}

TEST(QuorvelRides, UpperRidesOfTheFourPaths) {
    struct Case {
        uint8_t path;
        int16_t x, y, vx, vy;  // where the ride leaves the ball
    };
    for (const Case& c : {Case{1, 39, 69, 0, -300}, Case{2, 173, 26, -300, -100}}) {
        Quorvel p;
        engine::BallSlotBlock& b = p.g.BallSlot;
        b.x[0] = 120;
        b.y[0] = 20;
        p.r.ride_path = c.path;
        p.r.ride_countdown = 10;
        for (int i = 0; i < 9; ++i) ramp_ride(p.g);
        EXPECT_EQ(p.g.scan_bands[0].ignored_top, 0xE0 - 45);
        EXPECT_EQ(p.r.ride_phase, 0);
        ramp_ride(p.g);
        EXPECT_EQ(p.r.ride_phase, 1);
        EXPECT_EQ(b.x[0], 296);
        EXPECT_EQ(b.y[0], 70);
        EXPECT_EQ(p.g.wall_colour_bottom, 0xFF);
        b.vy[0] = 300;
        ride_frames(p, [&] { return p.r.ride_phase == 0; });
        EXPECT_EQ(b.x[0], c.x);
        EXPECT_EQ(b.y[0], c.y);
        EXPECT_EQ(b.vx[0], c.vx);
        EXPECT_EQ(b.vy[0], c.vy);
        EXPECT_EQ(p.g.wall_colour_bottom, 0xEB);
        EXPECT_EQ(p.g.scan_bands[0].ignored_top, 0xE0);
        EXPECT_EQ(p.g.element_cooldown, 10);
    }
    for (uint8_t path : {3, 4}) {
        Quorvel p;
        engine::BallSlotBlock& b = p.g.BallSlot;
        b.x[0] = 260;
        b.y[0] = 30;
        p.r.ride_path = path;
        p.r.ride_countdown = 1;
        ramp_ride(p.g);
        EXPECT_EQ(p.r.ride_phase, 1);
        b.vy[0] = 40;
        // Down the chute to row 165: the thresholds come back and the ball runs on down.
        ride_frames(p, [&] { return b.y[0] > 164; });
        EXPECT_EQ(p.g.wall_colour_bottom, 0xEB);
        EXPECT_EQ(b.vy[0], 100);
        // Past row 170 the ride is over: a later pass of rows 165-170 is nothing.
        ride_frames(p, [&] { return b.y[0] > 170; });
        ramp_ride(p.g);
        EXPECT_EQ(p.r.ride_phase, 0);
        thresholds_opened(p.g);
        b.x[0] = 100;
        b.y[0] = 166;
        b.vy[0] = 7;
        ramp_ride(p.g);
        EXPECT_EQ(p.g.wall_colour_bottom, 0xFF);  // a destroyed ball stays destroyed
        EXPECT_EQ(b.vy[0], 7);
    }
}

TEST(QuorvelRides, LowerPhaseRunsUpTheChute) {
    struct Case {
        uint8_t path;
        int16_t x, y, vx, vy;
    };
    for (const Case& c : {Case{3, 256, 80, -150, -150}, Case{4, 300, 36, -300, -100}}) {
        Quorvel p;
        engine::BallSlotBlock& b = p.g.BallSlot;
        b.x[0] = 200;
        b.y[0] = 200;  // the ball fell below row 150 before the ride began
        b.vy[0] = 200;
        p.r.ride_path = c.path;
        p.r.ride_countdown = 1;
        ramp_ride(p.g);
        EXPECT_EQ(p.r.ride_phase, 2);
        EXPECT_EQ(b.x[0], 300);
        EXPECT_EQ(b.vx[0], 0);
        ride_frames(p, [&] { return b.vy[0] == -500; });
        EXPECT_EQ(b.y[0], 340);
        ride_frames(p, [&] { return p.r.ride_phase == 0; });
        EXPECT_EQ(b.x[0], c.x);
        EXPECT_EQ(b.y[0], c.y);
        EXPECT_EQ(b.vx[0], c.vx);
        EXPECT_EQ(b.vy[0], c.vy);
        EXPECT_EQ(p.g.wall_colour_bottom, 0xEB);
    }
    {
        // Under a raised gravity the climb from the foot turns short of row 20: the ride
        // ends there as at the top instead of sending the ball up the chute forever.
        Quorvel p;
        engine::BallSlotBlock& b = p.g.BallSlot;
        b.x[0] = 200;
        b.y[0] = 200;
        b.vy[0] = 200;
        p.r.ride_path = 4;
        p.r.ride_countdown = 1;
        ramp_ride(p.g);
        int frames = 0;
        for (; frames < 400 && p.r.ride_phase == 2; ++frames) {
            b.y[0] = int16_t(b.y[0] + b.vy[0] / 16);
            b.vy[0] = int16_t(b.vy[0] + 40);
            ramp_ride(p.g);
            EXPECT_LT(b.y[0], 400);
        }
        EXPECT_EQ(p.r.ride_phase, 0);
        EXPECT_LT(frames, 100);
        EXPECT_EQ(b.x[0], 300);
        EXPECT_EQ(b.y[0], 36);
        EXPECT_EQ(p.g.wall_colour_bottom, 0xEB);
    }
    // Paths 1 and 2 end at once.
    Quorvel p;
    p.g.BallSlot.y[0] = 200;
    p.r.ride_path = 2;
    p.r.ride_countdown = 1;
    ramp_ride(p.g);
    EXPECT_EQ(p.r.ride_phase, 0);
    EXPECT_EQ(p.g.BallSlot.x[0], 173);
}

TEST(QuorvelPalette, LevelsLoadTheirWaveAndItRotatesAtTheLevelsSpeed) {
    Quorvel p;
    for (int lv = 1; lv <= 5; ++lv) {
        p.level(lv);
        load_level_palette(p.g);
        const LevelColours& c = LevelPalette[size_t(std::min(lv, 4) - 1)];
        for (size_t i = 0; i < 192; ++i) ASSERT_EQ(p.r.cycling_buffer[i], c[i] >> 2) << lv;
    }
    p.level(1);
    load_level_palette(p.g);
    p.f.palette_speed = 3;
    p.r.palette_frame_counter = 0;
    const std::array<uint8_t, 192> before = p.r.cycling_buffer;
    cycle_level_palette(p.g);
    cycle_level_palette(p.g);
    EXPECT_EQ(p.r.cycling_buffer, before);
    cycle_level_palette(p.g);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p.g.current_palette[0xA0 * 3 + i], before[i]);
        EXPECT_EQ(p.r.cycling_buffer[3 + i], before[i]);          // each colour to the next entry
        EXPECT_EQ(p.r.cycling_buffer[i], before[189 + i]);        // the last to the first
    }
}

// ---------------------------------------------------------------- the end of the ball

TEST(QuorvelEndOfBall, TryAgainWithinTheBallSaveAlsoWhenTilted) {
    Quorvel p;
    p.g.ball_save_timer = 40;
    p.g.tilted = 1;
    p.r.repulsor_on = 1;
    thresholds_opened(p.g);
    quorvel_end_of_ball(p.g);
    EXPECT_EQ(p.text(), "TRY AGAIN");
    EXPECT_EQ(p.r.shown.offset, 25600);
    EXPECT_EQ(p.g.tilted, 0);  // the replayed ball plays
    EXPECT_EQ(p.g.ball_number, 1);
    EXPECT_EQ(p.r.repulsor_on, 0);
    EXPECT_EQ(p.lamp(44), kUnlit);
    EXPECT_EQ(p.g.wall_colour_bottom, 0xEB);
    // A scored ball is not saved.
    p.g.ball_save_timer = 40;
    engine::add_to_score(p.g, 10);
    quorvel_end_of_ball(p.g);
    EXPECT_EQ(p.g.ball_number, 2);
}

TEST(QuorvelEndOfBall, ALockedBallComesBackToTheSamePlayer) {
    Quorvel p('2');
    p.f.locked_balls = 1;
    engine::add_to_score(p.g, 500);
    quorvel_end_of_ball(p.g);
    EXPECT_EQ(p.text(), "BALL UNLOCKED AND READY");
    EXPECT_EQ(p.r.shown.appended, "TO BE PLAYED");
    EXPECT_EQ(p.r.shown.append_offset, 32088);
    EXPECT_EQ(p.g.current_player, 1);
    EXPECT_EQ(p.g.ball_number, 1);
    EXPECT_EQ(p.f.locked_balls, 0);
    EXPECT_EQ(p.g.score_at_ball_start, 500u);
}

TEST(QuorvelEndOfBall, TheNextPlayerWithTheScoresAndAllSixtyLamps) {
    Quorvel p('2');
    engine::add_to_score(p.g, 1234);
    p.level(3);
    p.g.PlayerSaveAreas[1].lamp_list()[55] = display::lamp::kOn;  // player 2's lamp, drawn
    quorvel_end_of_ball(p.g);
    EXPECT_EQ(p.g.current_player, 2);
    EXPECT_EQ(p.text(), "SCORES");
    EXPECT_EQ(p.r.shown.offset, 12800);
    EXPECT_EQ(p.r.shown.appended, "GO PLAYER 2");
    EXPECT_EQ(p.r.shown.append_offset, 59294);
    EXPECT_EQ(p.f.current_level, 1);  // player 2's own level
    EXPECT_EQ(p.lamp(55), kLit);      // to be drawn again
    EXPECT_EQ(p.r.cycling_buffer[0], LevelPalette[0][0] >> 2);
    EXPECT_EQ(p.g.PlayerSaveAreas[0].score(), 1234u);
}

// The status line shows QUORVEL's own slime digits in the strip, and P its pause plaque.
TEST(QuorvelStatusLine, OwnScoreDigitsInTheStripAndPausePicture) {
    rztest::expect_own_status_pictures(definition(), display::quorvel_table_data());
}

}  // namespace
