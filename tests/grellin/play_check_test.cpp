// The headless play check: the demo autopilot plays GRELLIN's picture for 150 balls; every
// element must be reached and no ball may stay still outside the shooter lane. And a soak
// run of random keys and ball placements that must end through the exit path.
#include <gtest/gtest.h>

#include "../engine/play_check.h"
#include "../engine/soak.h"
#include "tables/grellin/grellin.h"
#include "tables/grellin/rules.h"

namespace {

// The elements a shot reaches, by their trigger colours.
constexpr rztest::ElementColours kElements[] = {
    {0xD8, 0xD8, "ramp ends"},     {0xD9, 0xD9, "ramp entries"},  {0xDA, 0xDA, "sink holes"},
    {0xDB, 0xDB, "deflector"},     {0xDC, 0xDC, "ramp awards"},   {0xDD, 0xDD, "coral reef"},
    {0xDE, 0xDE, "stingray"},      {0xDF, 0xDF, "sound element"}, {0xE0, 0xE0, "air pocket"},
    {0xE1, 0xE1, "top lanes"},     {0xE2, 0xE2, "drop targets"},
};

TEST(GrellinPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.first_pull = 700;  // the plunger pulls at most 708
    form.pull_base = 400;
    // The left ramp is a dead end (a ride reaches the award at its top); the right one ends
    // in the air pocket's pocket, over its end band.
    form.ramps = {
        {"left ramp", {107, 124, 160, 205}, {107, 124, 70, 76}, 4.3},
        {"right ramp", {140, 157, 160, 205}, {140, 157, 85, 107}, 18},
    };
    const auto count = [](engine::Game& g, rztest::Reached& reached) {
        const tables::grellin::GrellinRules& r = tables::grellin::rules_of(g);
        rztest::count_elements(reached, kElements, r.element_hits);
        constexpr const char* kHooks[4] = {"bumper 1", "bumper 2", "bumper 3", "slingshots"};
        rztest::count_parts(reached, kHooks, r.hook_hits);
    };
    rztest::expect_every_element_reached(tables::grellin::definition(), form, count);
}

TEST(GrellinSoak, RandomKeysAndBallsEndThroughTheExitPath) {
    rztest::expect_soak_ends_through_exit(tables::grellin::definition(), 20261214, 60000);
}

}  // namespace
