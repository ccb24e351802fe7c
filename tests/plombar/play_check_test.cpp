// The headless play check: the demo autopilot plays PLOMBAR's picture for a set number of
// balls (each launched with a different pull); the check reports which elements the balls
// reached and how they ended, and fails when an element was never reached or a ball stayed
// stuck.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "../engine/play_check.h"
#include "tables/plombar/plombar.h"
#include "tables/plombar/rules.h"

namespace {

using tables::plombar::PlombarRules;

struct Element {
    uint8_t first, last;
    const char* name;
};
// The elements a shot reaches, by their trigger colours.
constexpr Element kElements[] = {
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

struct Report {
    std::map<std::string, uint32_t> reached;
    uint32_t drains = 0, outlanes = 0, stuck = 0, launches = 0;
    uint64_t frames = 0;
};

// Plays `balls` balls; a ball that ended after an outlane contact counts as an outlane.
Report play(int balls, uint64_t frame_limit) {
    Report rep;
    uint32_t outlane_hits = 0;
    auto ended = [&](engine::Game& g) {
        const uint32_t hits = tables::plombar::rules_of(g).element_hits[0xCC - 0xAA];
        if (hits != outlane_hits) ++rep.outlanes;
        else ++rep.drains;
        outlane_hits = hits;
    };
    auto done = [&](engine::Game& g) {
        const PlombarRules& r = tables::plombar::rules_of(g);
        for (const Element& e : kElements) {
            uint32_t n = 0;
            for (int c = e.first; c <= e.last; ++c) n += r.element_hits[size_t(c - 0xAA)];
            rep.reached[e.name] = n;
        }
    };
    const rztest::PlayCheckReport r =
        rztest::play_check(tables::plombar::definition(), balls, frame_limit, rztest::PlayCheckForm{}, ended, done);
    rep.stuck = r.stuck;
    rep.launches = r.launches;
    rep.frames = r.frames;
    return rep;
}

TEST(PlombarPlayCheck, EveryElementIsReachedAndNoBallStaysStuck) {
    const Report rep = play(150, 400000);
    std::printf("play check: %u launches, %u drains, %u outlanes, %u stuck, %llu frames\n", rep.launches,
                rep.drains, rep.outlanes, rep.stuck, static_cast<unsigned long long>(rep.frames));
    for (const auto& [name, n] : rep.reached) std::printf("  %-24s %u\n", name.c_str(), n);
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.drains + rep.outlanes, 150u);
    for (const auto& [name, n] : rep.reached) EXPECT_GT(n, 0u) << name << " was never reached";
}

}  // namespace
