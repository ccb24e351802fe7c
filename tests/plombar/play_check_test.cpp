// The headless play check: the demo autopilot plays PLOMBAR's picture for a set number of
// balls (each launched with a different pull); the check reports which elements the balls
// reached and how they ended, and fails when an element was never reached or a ball stayed
// stuck.
#include <gtest/gtest.h>

#include "../engine/play_check.h"
#include "tables/plombar/plombar.h"
#include "tables/plombar/rules.h"

namespace {

using tables::plombar::rules_of;

// The elements a shot reaches, by their trigger colours.
constexpr rztest::ElementColours kElements[] = {
    {0xB5, 0xB5, "toy express, left end"}, {0xB6, 0xB6, "toy express, right end"},
    {0xB7, 0xBA, "G-A-M-E lanes"},         {0xBB, 0xBE, "toy-chest targets"},
    {0xBF, 0xBF, "junk heap entry"},       {0xC0, 0xC0, "clown targets"},
    {0xC1, 0xC1, "multiplier lanes"},      {0xC2, 0xC2, "skateboard ramp"},
    {0xC3, 0xC3, "paint shop ramp"},       {0xC4, 0xC4, "lock hole"},
    {0xC5, 0xC5, "superball lane"},        {0xC6, 0xC6, "display-toy hole"},
    {0xC7, 0xC7, "junk heap hole"},        {0xC8, 0xC8, "deflector"},
    {0xC9, 0xC9, "ramp entries"},          {0xCA, 0xCB, "ramp exits"},
    {0xCC, 0xCC, "outlanes"},
};

TEST(PlombarPlayCheck, EveryElementIsReachedAndNoBallStaysStuck) {
    rztest::PlayCheckForm form;
    // Both ramps are dead ends: a ride reaches the award at the top.
    form.ramps = {
        {"skateboard ramp", {107, 123, 142, 177}, {107, 123, 100, 115}, 10},
        {"paint shop ramp", {205, 221, 140, 175}, {205, 221, 40, 53}, 4.5},
    };
    rztest::expect_every_element_reached(
        tables::plombar::definition(), form,
        [](engine::Game& g, rztest::Reached& reached) {
            rztest::count_elements(reached, kElements, rules_of(g).element_hits);
        },
        150, 400000, [](engine::Game& g) { return rules_of(g).element_hits[0xCC - 0xAA]; });
}

}  // namespace
