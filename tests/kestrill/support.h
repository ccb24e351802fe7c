// KESTRILL's rules on the engine's rule bench: handlers are called as the scan calls them,
// frame by frame.
#pragma once

#include "../engine/rules_bench.h"
#include "tables/kestrill/kestrill.h"
#include "tables/kestrill/rules.h"

namespace ktest {

using Ball = rztest::BenchBall;

struct Kestrill : rztest::TableBench<tables::kestrill::definition, tables::kestrill::rules_of,
                                     tables::kestrill::PlayerFields> {
    Kestrill() { r.launch_rules(g); }
};

inline Ball ball_at(int x, int y, uint8_t level = 0, int vx = 0, int vy = 0) {
    return rztest::bench_ball(x, y, vx, vy, level);
}

}  // namespace ktest
