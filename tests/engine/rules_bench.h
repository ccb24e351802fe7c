// A table's rules on a loaded program image, without the main loop: trigger colours are
// handed to the table's dispatcher as the scan of ball slot 0 hands them, frame by frame.
// Each table's rule tests build on it.
#pragma once

#include <cstdint>

#include "engine/game.h"
#include "scan_ball.h"
#include "support.h"

namespace rztest {

// A ball as the tests hold it between frames; the handlers see it as CurrentBall.
using BenchBall = ScanBall;

BenchBall bench_ball(int x, int y, int vx = 0, int vy = 0, uint8_t level = 0);

struct RulesBench {
    // A loaded program for `players` players ('1'-'4') of `balls` balls each; ball slot 0 is
    // active, low on the table, and the map is the program's picture.
    explicit RulesBench(const engine::TableDef& def, char players = '1', char balls = '3');

    // The dispatcher for a colour once (the handler when the filter hands it on, then the
    // rules tail), as the scan of ball slot 0 calls it.
    void hit(BenchBall& b, uint8_t colour);
    // One frame for a ball that stays over `colour`: the table's frame rules, the cooldown
    // count (with the main loop's dispatch lock), then the dispatch when both are 0.
    void frame(BenchBall& b, uint8_t colour);
    // Frames until a held ball is ejected (its velocity set again), at most `limit`;
    // returns the frames run.
    int frames_until_eject(BenchBall& b, uint8_t colour, int limit = 200);
    uint32_t score() const { return g.PlayerState.score(); }
    uint8_t lamp(int n) const { return g.PlayerState.lamp_list()[n]; }

    RulesBench(const RulesBench&) = delete;
    RulesBench& operator=(const RulesBench&) = delete;

    TableRun run;
    engine::Game& g;
};

}  // namespace rztest
