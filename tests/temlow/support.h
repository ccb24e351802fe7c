// TEMLOW's rules on the engine's rule bench: a contact calls the colour's handler and the
// rules tail, and the calls count the game's one element cooldown for all balls.
#pragma once

#include "../engine/rules_bench.h"
#include "tables/temlow/rules.h"
#include "tables/temlow/temlow.h"

namespace ttest {

using Ball = rztest::BenchBall;
using rztest::ball_at;

struct Temlow : rztest::TableBench<tables::temlow::definition, tables::temlow::rules_of,
                                   tables::temlow::PlayerFields> {
    Temlow() {
        contact = Contact::handler_and_tail;
        shared_cooldown = true;
    }
};

}  // namespace ttest
