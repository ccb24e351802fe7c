// QUORVEL's rules on the engine's rule bench.
#pragma once

#include <string>

#include "../engine/rules_bench.h"
#include "tables/quorvel/quorvel.h"
#include "tables/quorvel/rules.h"

namespace gtest_quorvel {

using Ball = rztest::BenchBall;
using rztest::bench_ball;

struct Quorvel : rztest::TableBench<tables::quorvel::definition, tables::quorvel::rules_of,
                                    tables::quorvel::PlayerFields> {
    using TableBench::TableBench;
    // The target hook for ball slot 0 touching `colour`.
    void touch(uint8_t colour) { r.bumper_contact(g, 0, colour); }
    // A contact with `colour` by a ball at (x, y).
    void at(int x, int y, uint8_t colour) {
        Ball b = bench_ball(x, y);
        hit(b, colour);
    }
    void level(int n) { f.current_level = uint16_t(n); }
};

}  // namespace gtest_quorvel
