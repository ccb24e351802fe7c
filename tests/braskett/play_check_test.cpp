// The headless play check: the demo autopilot plays BRASKETT's picture for 150 balls; every
// element must be reached and no ball may stay still outside the shooter lane.
#include <gtest/gtest.h>

#include "../engine/play_check.h"
#include "tables/braskett/braskett.h"
#include "tables/braskett/rules.h"

namespace {

using tables::braskett::BraskettRules;

constexpr const char* kVisitNames[BraskettRules::kVisits] = {
    "top lanes",      "treasure hole",  "cave",     "green bullseye", "purple bullseye", "third bullseye",
    "right rainbow",  "top-left rainbow", "spinner", "drop targets",  "sky ramp entrance", "sky ramp",
    "inlanes",        "left outlane",   "right outlane", "upper level return",
};

TEST(BraskettPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.slots = 3;
    form.first_pull = 700;
    form.pull_base = 400;
    // The sky ramp: up from its mouth, round the top and down to the return over the left
    // inlane; the funnel under the mouth takes the left flipper's shots that come up left of
    // the wedge (30 rides per 100 balls here, about 40 over other pull sequences).
    form.ramps = {{"sky ramp", {71, 84, 150, 192}, {26, 39, 270, 320}, 15}};
    const auto count = [](engine::Game& g, rztest::Reached& reached) {
        const BraskettRules& r = tables::braskett::rules_of(g);
        rztest::count_parts(reached, kVisitNames, r.visits);
        reached["pop bumpers"] += r.hook_hits[0] + r.hook_hits[1] + r.hook_hits[2];
        reached["slingshots"] += r.hook_hits[3];
    };
    rztest::expect_every_element_reached(tables::braskett::definition(), form, count);
}

}  // namespace
