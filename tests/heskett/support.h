// HESKETT's rules on the engine's rule bench.
#pragma once

#include "../engine/rules_bench.h"
#include "tables/heskett/heskett.h"
#include "tables/heskett/rules.h"

namespace htest {

using Ball = rztest::BenchBall;
using rztest::bench_ball;

using Heskett =
    rztest::TableBench<tables::heskett::definition, tables::heskett::rules_of, tables::heskett::PlayerFields>;

}  // namespace htest
