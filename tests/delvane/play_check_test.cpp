// The headless play check: the demo autopilot plays DELVANE's picture for 150 balls; every
// element must be reached and no ball may stay still outside the shooter lane.
#include <gtest/gtest.h>

#include "../engine/play_check.h"
#include "tables/delvane/delvane.h"
#include "tables/delvane/rules.h"

namespace {

constexpr rztest::ElementColours kElements[] = {
    {0xBC, 0xBC, "left lane 1"},  {0xBD, 0xBD, "left lane 2"},  {0xBE, 0xBE, "left lane 3"},
    {0xBF, 0xBF, "left lane 4"},  {0xC0, 0xC0, "left implant"}, {0xC1, 0xC1, "right lane 1"},
    {0xC2, 0xC2, "right lane 2"}, {0xC3, 0xC3, "right lane 3"}, {0xC4, 0xC4, "right lane 4"},
    {0xC5, 0xC5, "right implant"}, {0xC6, 0xC6, "ice lanes, crypto"}, {0xC7, 0xC7, "centre targets"},
    {0xC8, 0xC8, "implant lighting"}, {0xC9, 0xC9, "punk U N"},      {0xCA, 0xCA, "punk P K"},
    {0xCB, 0xCB, "holes"},        {0xCC, 0xCC, "implant lanes"}, {0xCD, 0xCD, "ice breaker"},
    {0xCE, 0xCE, "ramp entry"},   {0xCF, 0xCF, "ramp exit"},
};

TEST(DelvanePlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.slots = 1;
    form.lane_min_x = 280;
    form.first_pull = 690;
    form.pull_base = 400;
    // The wire ramp: from its mouth right of the middle up to the ice breaker on the top
    // section (the column at the right is its way down). The check measures 37 rides in 150
    // balls (24.7 per 100).
    form.ramps = {{"wire ramp", {180, 202, 185, 215}, {120, 161, 25, 80}, 12}};
    const auto count = [](engine::Game& g, rztest::Reached& reached) {
        const tables::delvane::DelvaneRules& r = tables::delvane::rules_of(g);
        rztest::count_elements(reached, kElements, r.element_hits);
        reached["bumpers"] = r.bumper_hits;
        reached["slingshots"] = r.slingshot_hits;
    };
    rztest::expect_every_element_reached(tables::delvane::definition(), form, count);
}

}  // namespace
