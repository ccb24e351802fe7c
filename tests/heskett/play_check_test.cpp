// The headless play check: the demo autopilot plays HESKETT's picture for 150 balls; every
// element must be reached and no ball may stay still outside the shooter lane.
#include <gtest/gtest.h>

#include "../engine/play_check.h"
#include "tables/heskett/heskett.h"
#include "tables/heskett/rules.h"

namespace {

constexpr rztest::ElementColours kElements[] = {
    {0xF0, 0xF0, "ramp entry"},  {0xF1, 0xF1, "ramp exit"},       {0xF2, 0xF2, "sink hole"},
    {0xF3, 0xF3, "letter C"},    {0xF4, 0xF4, "letter L"},        {0xF5, 0xF5, "letter U"},
    {0xF6, 0xF6, "letter E"},    {0xF7, 0xF7, "letter S"},        {0xF8, 0xF8, "step target"},
    {0xF9, 0xF9, "change arrow"}, {0xFA, 0xFA, "two-lamp target"}, {0xFB, 0xFC, "outlanes"},
    {0xFD, 0xFE, "deflector"},
};

TEST(HeskettPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.slots = 2;
    form.lane_min_x = 290;
    form.first_pull = 700;
    form.pull_base = 400;
    // The fire escape: from its mouth right of the title up through the entry (row 197) to its
    // end band at the top. The floor is about half the rides the check measured when the mouth
    // was put where the flippers' shots come up (40 in 150 balls).
    form.ramps = {{"fire escape", {200, 256, 182, 202}, {258, 278, 50, 69}, 13}};
    const auto count = [](engine::Game& g, rztest::Reached& reached) {
        const tables::heskett::HeskettRules& r = tables::heskett::rules_of(g);
        rztest::count_elements(reached, kElements, r.element_hits);
        reached["bumpers"] = r.bumper_hits;
        reached["slingshots"] = r.slingshot_hits;
    };
    rztest::expect_every_element_reached(tables::heskett::definition(), form, count);
}

}  // namespace
