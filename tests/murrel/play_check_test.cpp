// The headless play check: the demo autopilot plays MURREL's picture for 150 balls; every
// element must be reached and no ball may stay still outside the shooter lane.
#include <gtest/gtest.h>

#include "../engine/play_check.h"
#include "tables/murrel/murrel.h"
#include "tables/murrel/rules.h"

namespace {

// The elements a shot reaches, by their trigger colours.
constexpr rztest::ElementColours kElements[] = {
    {0xF0, 0xF0, "ramp mouth"},           {0xF1, 0xF1, "ramp end"},       {0xF2, 0xF2, "target pair"},
    {0xF3, 0xF3, "inlanes"},              {0xF4, 0xF4, "five targets"},   {0xF5, 0xF5, "first counting lane"},
    {0xF6, 0xF6, "second counting lane"}, {0xF7, 0xF7, "lower switch"},   {0xF8, 0xF8, "middle switch"},
    {0xF9, 0xF9, "upper switch"},         {0xFA, 0xFA, "sink hole"},      {0xFB, 0xFB, "spinner"},
    {0xFC, 0xFC, "outlanes"},             {0xFD, 0xFD, "left deflector"}, {0xFE, 0xFE, "right deflector"},
};

TEST(MurrelPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.slots = 2;
    form.lane_min_x = 290;
    form.first_pull = 700;
    form.pull_base = 400;
    // The ramp: up from its mouth right of the middle to its end band at the top; the check
    // measures 41 rides per 100 balls (no ball climbed it before its mouth was moved to where
    // the flippers' shots come up).
    form.ramps = {{"ramp", {205, 270, 198, 234}, {258, 278, 80, 103}, 20}};
    const auto count = [](engine::Game& g, rztest::Reached& reached) {
        const tables::murrel::MurrelRules& r = tables::murrel::rules_of(g);
        rztest::count_elements(reached, kElements, r.element_hits);
        // D0h-D2h: the bumper hook.
        reached["bumpers and slingshots"] += r.hook_hits[0] + r.hook_hits[1] + r.hook_hits[2];
    };
    rztest::expect_every_element_reached(tables::murrel::definition(), form, count);
}

}  // namespace
