// The headless play check: the demo autopilot plays KESTRILL's picture for a set number of
// balls (each launched with a different pull); the check reports which elements the balls
// reached and how they ended, and fails when an element was never reached or a ball stayed
// stuck.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "../engine/play_check.h"
#include "tables/kestrill/kestrill.h"
#include "tables/kestrill/rules.h"

namespace {

using tables::kestrill::KestrillRules;

struct Element {
    uint8_t first, last;
    const char* name;
};
// The elements a shot reaches, by their trigger colours.
constexpr Element kElements[] = {
    {0xBA, 0xBA, "mountain path, left end"}, {0xBB, 0xBB, "mountain path, right end"},
    {0xBC, 0xBC, "water hole"},              {0xBF, 0xBF, "base camp"},
    {0xC0, 0xC0, "cat targets"},             {0xC1, 0xC1, "rollover lanes"},
    {0xC2, 0xC2, "snake pit ramp"},          {0xC3, 0xC3, "zebra ramp"},
    {0xC4, 0xC4, "lock hole"},               {0xC5, 0xC5, "bullseye"},
    {0xC6, 0xC6, "lion's den"},              {0xC8, 0xC8, "deflector"},
    {0xC9, 0xC9, "ramp feet"},               {0xCA, 0xCA, "snake pit exit"},
    {0xCB, 0xCB, "zebra ramp and trail exits"}, {0xCC, 0xCC, "outlanes"},
};

struct Report {
    std::map<std::string, uint32_t> reached;
    uint32_t drains = 0, outlanes = 0, stuck = 0, launches = 0, trail_rides = 0, camp_exits = 0;
    uint64_t frames = 0;
};

// Plays `balls` balls; a ball that ended after an outlane contact counts as an outlane.
Report play(int balls, uint64_t frame_limit) {
    Report rep;
    uint32_t outlane_hits = 0;
    auto ended = [&](engine::Game& g) {
        const uint32_t hits = tables::kestrill::rules_of(g).element_hits[0xCC - 0xAA];
        if (hits != outlane_hits) ++rep.outlanes;
        else ++rep.drains;
        outlane_hits = hits;
    };
    auto done = [&](engine::Game& g) {
        const KestrillRules& r = tables::kestrill::rules_of(g);
        for (const Element& e : kElements) {
            uint32_t n = 0;
            for (int c = e.first; c <= e.last; ++c) n += r.element_hits[size_t(c - 0xAA)];
            rep.reached[e.name] = n;
        }
    };
    // The base camp's two ways out, told apart by the message of its eject.
    rztest::PlayCheckForm form;
    uint32_t messages = 0;
    form.each_frame = [&](engine::Game& g) {
        const KestrillRules& r = tables::kestrill::rules_of(g);
        if (r.shown.count == messages) return;
        messages = r.shown.count;
        if (r.shown.text == "HEADING TO BASE CAMP") ++rep.trail_rides;
        if (r.shown.text == "BASE CAMP NOT SETUP") ++rep.camp_exits;
    };
    const rztest::PlayCheckReport r =
        rztest::play_check(tables::kestrill::definition(), balls, frame_limit, form, ended, done);
    rep.stuck = r.stuck;
    rep.launches = r.launches;
    rep.frames = r.frames;
    return rep;
}

TEST(KestrillPlayCheck, EveryElementIsReachedAndNoBallStaysStuck) {
    const Report rep = play(150, 400000);
    std::printf("play check: %u launches, %u drains, %u outlanes, %u stuck, %llu frames\n", rep.launches,
                rep.drains, rep.outlanes, rep.stuck, static_cast<unsigned long long>(rep.frames));
    for (const auto& [name, n] : rep.reached) std::printf("  %-28s %u\n", name.c_str(), n);
    std::printf("  base camp: %u onto the trail, %u onto the playfield\n", rep.trail_rides, rep.camp_exits);
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.drains + rep.outlanes, 150u);
    for (const auto& [name, n] : rep.reached) EXPECT_GT(n, 0u) << name << " was never reached";
    EXPECT_GT(rep.trail_rides, 0u) << "the base camp never sent a ball up onto its trail";
    EXPECT_GT(rep.camp_exits, 0u) << "the base camp never ejected a ball onto the playfield";
}

}  // namespace
