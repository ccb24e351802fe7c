// DELVANE's rules on the engine's rule bench: a contact calls the colour's handler alone
// (`dispatch` goes through the dispatcher's filter and the rules tail).
#pragma once

#include "../engine/rules_bench.h"
#include "tables/delvane/delvane.h"
#include "tables/delvane/rules.h"

namespace dtest {

using Ball = rztest::BenchBall;
using rztest::ball_at;

struct Delvane : rztest::TableBench<tables::delvane::definition, tables::delvane::rules_of,
                                    tables::delvane::PlayerFields> {
    explicit Delvane(char players = '1') : TableBench(players) { contact = Contact::handler; }
};

}  // namespace dtest
