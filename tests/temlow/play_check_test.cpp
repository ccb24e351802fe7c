// The headless play check: the demo's autopilot plays TEMLOW's picture for 150 balls (each
// launched with another pull); every element, and each part of the elements that share a
// colour, must be reached, and no ball may stay still outside the shooter lane.
#include <gtest/gtest.h>

#include "../engine/play_check.h"
#include "tables/temlow/rules.h"
#include "tables/temlow/temlow.h"

namespace {

using namespace tables::temlow;

constexpr rztest::ElementColours kElements[] = {
    {0xC7, 0xC7, "green lights"}, {0xC9, 0xC9, "speed trap"}, {0xCA, 0xCA, "ramp exits"},
    {0xCB, 0xCB, "targets"},      {0xCE, 0xCE, "blow-out hole"}, {0xD0, 0xD0, "outlanes"},
};
constexpr const char* kParts[kPartCount] = {"extra-ball saucer", "finish-line saucer", "pit", "dead man curve",
                                            "right ramp", "left ramp", "race-track gate", "one-way gate"};

TEST(TemlowPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.slots = 2;
    form.first_pull = 400;
    form.pull_base = 310;  // 310-400: every launch leaves the lane (the plunger pulls at most 400)
    form.pull_step = 6;
    // Both ramps are dead ends: a ride reaches the flag at the top.
    form.ramps = {
        {"left ramp", {80, 98, 168, 202}, {80, 98, 40, 52}, 13},
        {"right ramp", {199, 209, 168, 202}, {199, 209, 100, 109}, 3.3},
    };
    const auto count = [](engine::Game& g, rztest::Reached& reached) {
        const TemlowRules& r = rules_of(g);
        rztest::count_elements(reached, kElements, r.element_hits);
        rztest::count_parts(reached, kParts, r.part_hits);
    };
    rztest::expect_every_element_reached(definition(), form, count);
}

}  // namespace
