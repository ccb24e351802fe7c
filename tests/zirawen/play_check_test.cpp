// The headless play check: the demo's autopilot plays ZIRAWEN's picture for 150 balls (each
// launched with another pull); every element, and each part of the elements that share a
// colour, must be reached, and no ball may stay still outside the shooter lane (a ball of
// another slot than the first at rest in the lane counts as still: it could never leave).
#include <gtest/gtest.h>

#include "../engine/play_check.h"
#include "tables/zirawen/rules.h"
#include "tables/zirawen/zirawen.h"

namespace {

using namespace tables::zirawen;

constexpr rztest::ElementColours kElements[] = {
    {0xC7, 0xC7, "cavern"}, {0xC9, 0xC9, "ramp mouths"}, {0xCA, 0xCA, "ramp ends"},
};
constexpr const char* kParts[kPartCount] = {
    "left bank",   "right bank",  "STEGOSAURUS hole", "ALLOSAURUS hole", "egg hole",
    "left saucer", "left ramp",   "right ramp",       "bullseye",        "lower target",
    "volcano left", "volcano right", "pop bumpers",   "slingshots",      "skill shot",
};

TEST(ZirawenPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.first_pull = 400;
    form.pull_base = 300;
    form.pull_step = 30;
    form.lane_is_slot0_only = true;
    // Each ramp climbs its straight, turns over its hairpin and comes down to its award
    // over the nest.
    form.ramps = {
        {"pterodactyl ramp", {100, 110, 148, 183}, {50, 62, 75, 100}, 2.3},
        {"T-REX ramp", {180, 190, 148, 183}, {211, 223, 105, 130}, 3},
    };
    const auto count = [](engine::Game& g, rztest::Reached& reached) {
        const ZirawenRules& r = rules_of(g);
        rztest::count_elements(reached, kElements, r.element_hits);
        rztest::count_parts(reached, kParts, r.part_hits);
    };
    rztest::expect_every_element_reached(definition(), form, count);
}

}  // namespace
