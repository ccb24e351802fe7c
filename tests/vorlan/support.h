// VORLAN's rules on the engine's rule bench.
#pragma once

#include <string>

#include "../engine/rules_bench.h"
#include "tables/vorlan/rules.h"
#include "tables/vorlan/vorlan.h"

namespace vtest {

using Ball = rztest::BenchBall;
using rztest::bench_ball;

struct Vorlan : rztest::TableBench<tables::vorlan::definition, tables::vorlan::rules_of,
                                   tables::vorlan::PlayerFields> {
    explicit Vorlan(char players = '1', char balls = '3') : TableBench(players, balls) { r.launch_rules(g); }
    // A ball on the ramp level handed to a ramp colour once.
    void pass(uint8_t colour, int x = 150, int y = 100) {
        Ball b = bench_ball(x, y, 0, -200, 1);
        hit(b, colour);
    }
    // A whole visit of a hole: the frames from the first contact to the eject; the ball as
    // ejected.
    Ball visit(uint8_t colour, int x = 100, int y = 100, uint8_t level = 0, int* frames_run = nullptr) {
        Ball b = bench_ball(x, y, 30, 60, level);
        const int n = frames_until_eject(b, colour);
        if (frames_run) *frames_run = n;
        return b;
    }
    const std::string& appended() const { return r.shown.appended; }
};

}  // namespace vtest
