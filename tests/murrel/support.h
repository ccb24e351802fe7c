// MURREL's rules on the engine's rule bench.
#pragma once

#include "../engine/rules_bench.h"
#include "tables/murrel/murrel.h"
#include "tables/murrel/rules.h"

namespace mtest {

using Ball = rztest::BenchBall;
using rztest::bench_ball;

using Murrel = rztest::TableBench<tables::murrel::definition, tables::murrel::rules_of, tables::murrel::PlayerFields>;

}  // namespace mtest
