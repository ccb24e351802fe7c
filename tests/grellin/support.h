// GRELLIN's rules on the engine's rule bench.
#pragma once

#include "../engine/rules_bench.h"
#include "tables/grellin/grellin.h"
#include "tables/grellin/rules.h"

namespace gtest_grellin {

using Ball = rztest::BenchBall;
using rztest::bench_ball;

struct Grellin : rztest::TableBench<tables::grellin::definition, tables::grellin::rules_of,
                                    tables::grellin::PlayerFields> {
    using TableBench::TableBench;
    // The bumper hook for ball slot 0 at (x, y) touching `colour`.
    void bump(int x, int y, uint8_t colour) {
        g.BallSlot.x[0] = int16_t(x);
        g.BallSlot.y[0] = int16_t(y);
        r.bumper_contact(g, 0, colour);
    }
};

}  // namespace gtest_grellin
