// The headless play check: the demo autopilot plays KESTRILL's picture for a set number of
// balls (each launched with a different pull); the check reports which elements the balls
// reached and how they ended, and fails when an element was never reached or a ball stayed
// stuck.
#include <gtest/gtest.h>

#include <cstdio>

#include "../engine/play_check.h"
#include "tables/kestrill/kestrill.h"
#include "tables/kestrill/rules.h"

namespace {

using tables::kestrill::KestrillRules;
using tables::kestrill::rules_of;

// The elements a shot reaches, by their trigger colours.
constexpr rztest::ElementColours kElements[] = {
    {0xBA, 0xBA, "mountain path, left end"}, {0xBB, 0xBB, "mountain path, right end"},
    {0xBC, 0xBC, "water hole"},              {0xBF, 0xBF, "base camp"},
    {0xC0, 0xC0, "cat targets"},             {0xC1, 0xC1, "rollover lanes"},
    {0xC2, 0xC2, "snake pit ramp"},          {0xC3, 0xC3, "zebra ramp"},
    {0xC4, 0xC4, "lock hole"},               {0xC5, 0xC5, "bullseye"},
    {0xC6, 0xC6, "lion's den"},              {0xC8, 0xC8, "deflector"},
    {0xC9, 0xC9, "ramp feet"},               {0xCA, 0xCA, "snake pit exit"},
    {0xCB, 0xCB, "zebra ramp and trail exits"}, {0xCC, 0xCC, "outlanes"},
};

TEST(KestrillPlayCheck, EveryElementIsReachedAndNoBallStaysStuck) {
    // The base camp's two ways out, told apart by the message of its eject.
    rztest::PlayCheckForm form;
    // Both ramps are dead ends: a ride reaches the award at the top.
    form.ramps = {
        {"snake pit ramp", {128, 144, 142, 177}, {128, 144, 100, 114}, 15},
        {"zebra ramp", {205, 221, 140, 175}, {205, 221, 44, 53}, 8},
    };
    uint32_t messages = 0, trail_rides = 0, camp_exits = 0;
    form.each_frame = [&](engine::Game& g) {
        const KestrillRules& r = rules_of(g);
        if (r.shown.count == messages) return;
        messages = r.shown.count;
        if (r.shown.text == "HEADING TO BASE CAMP") ++trail_rides;
        if (r.shown.text == "BASE CAMP NOT SETUP") ++camp_exits;
    };
    rztest::expect_every_element_reached(
        tables::kestrill::definition(), form,
        [](engine::Game& g, rztest::Reached& reached) {
            rztest::count_elements(reached, kElements, rules_of(g).element_hits);
        },
        150, 400000, [](engine::Game& g) { return rules_of(g).element_hits[0xCC - 0xAA]; });
    std::printf("  base camp: %u onto the trail, %u onto the playfield\n", trail_rides, camp_exits);
    EXPECT_GT(trail_rides, 0u) << "the base camp never sent a ball up onto its trail";
    EXPECT_GT(camp_exits, 0u) << "the base camp never ejected a ball onto the playfield";
}

}  // namespace
