// The headless play check: the demo autopilot plays VORLAN's picture for a set number of
// balls (each launched with a different pull); the check reports which elements the balls
// reached and how they ended, and fails when an element was never reached or a ball stayed
// stuck.
#include <gtest/gtest.h>

#include "../engine/play_check.h"
#include "tables/vorlan/rules.h"
#include "tables/vorlan/vorlan.h"

namespace {

using tables::vorlan::rules_of;

// Every element colour C1h-CFh, by name.
constexpr rztest::ElementColours kElements[] = {
    {0xC1, 0xC1, "S-T-A-R lanes"}, {0xC2, 0xC2, "asteroid/comet ramp"}, {0xC3, 0xC3, "hyperspace"},
    {0xC4, 0xC4, "lock hole"},     {0xC5, 0xC5, "space station flyby"}, {0xC6, 0xC6, "lower lock"},
    {0xC7, 0xC7, "abyss"},         {0xC8, 0xC8, "deflector"},           {0xC9, 0xC9, "ramp entries"},
    {0xCA, 0xCA, "ramp exit A"},   {0xCB, 0xCB, "ramp exit B"},         {0xCC, 0xCC, "outlanes"},
    {0xCD, 0xCD, "bullseye 1"},    {0xCE, 0xCE, "bullseye 2"},          {0xCF, 0xCF, "bullseye 3"},
};

TEST(VorlanPlayCheck, EveryElementIsReachedAndNoBallStaysStuck) {
    rztest::expect_every_element_reached(
        tables::vorlan::definition(), {},
        [](engine::Game& g, rztest::Reached& reached) {
            rztest::count_elements(reached, kElements, rules_of(g).element_hits);
        },
        150, 400000, [](engine::Game& g) { return rules_of(g).element_hits[0xCC - 0xAA]; });
}

}  // namespace
