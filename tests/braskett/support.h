// BRASKETT's rules on the engine's rule bench.
#pragma once

#include <string>

#include "../engine/rules_bench.h"
#include "tables/braskett/braskett.h"
#include "tables/braskett/rules.h"

namespace btest {

using Ball = rztest::BenchBall;
using rztest::bench_ball;

struct Braskett : rztest::TableBench<tables::braskett::definition, tables::braskett::rules_of,
                                     tables::braskett::PlayerFields> {
    using TableBench::TableBench;
};

}  // namespace btest
