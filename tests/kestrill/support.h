// KESTRILL's rules on the engine's rule bench: handlers are called as the scan calls them,
// frame by frame.
#pragma once

#include "../engine/rules_bench.h"
#include "tables/kestrill/kestrill.h"
#include "tables/kestrill/rules.h"

namespace ktest {

using Ball = rztest::BenchBall;
using rztest::ball_at;

struct Kestrill : rztest::TableBench<tables::kestrill::definition, tables::kestrill::rules_of,
                                     tables::kestrill::PlayerFields> {
    Kestrill() { r.launch_rules(g); }
};


}  // namespace ktest
