// A series of balls put one at a time into a one-player game of a table (slot 0 alone, no
// keys) and followed frame by frame: how the soundness checks and the ramp checks drive a table.
// A drained ball ends its turn, so the next ball waits for the serve; a drained ball does not
// end the game, and messages are skipped (no rule reads them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/game.h"
#include "engine/table_def.h"

namespace rztest {

// A ball's start: where, how fast, on which level.
struct BallStart {
    int16_t x = 0, y = 0;
    int16_t vx = 0, vy = 0;
    uint8_t level = 0;
};

// Puts the ball of slot 0 alone at `s`, no remainders, cooldowns or holes running.
void put_ball(engine::Game& g, const BallStart& s);

struct BallSeries {
    // At the first ball's frame (the game under way, its map as the balls meet it): how many
    // balls the series has.
    std::function<size_t(engine::Game&)> count;
    // Puts ball `i` (with `put_ball`, and what else the check sets).
    std::function<void(engine::Game&, size_t i)> put;
    // Every frame after ball `i` was put: whether it is still followed.
    std::function<bool(engine::Game&, size_t i)> follow;
    uint32_t frames_per_ball = 0;  // the most frames `follow` keeps one ball
};

// Runs the series to its end in a one-player game of `def`; expects every ball to have been put.
void run_ball_series(const engine::TableDef& def, const BallSeries& series);

}  // namespace rztest
