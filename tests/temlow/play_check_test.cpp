// The headless play check: the demo's autopilot plays TEMLOW's picture for 150 balls (each
// launched with another pull); every element, and each part of the elements that share a
// colour, must be reached, and no ball may stay still outside the shooter lane.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "../engine/play_check.h"
#include "tables/temlow/rules.h"
#include "tables/temlow/temlow.h"

namespace {

using namespace tables::temlow;

struct Element {
    uint8_t colour;
    const char* name;
};
constexpr Element kElements[] = {
    {0xC7, "green lights"}, {0xC9, "speed trap"}, {0xCA, "ramp exits"},
    {0xCB, "targets"},      {0xCE, "blow-out hole"}, {0xD0, "outlanes"},
};
constexpr const char* kParts[kPartCount] = {"extra-ball saucer", "finish-line saucer", "pit", "dead man curve",
                                            "right ramp", "left ramp", "race-track gate", "one-way gate"};

TEST(TemlowPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.slots = 2;
    form.first_pull = 400;
    form.pull_base = 310;  // 310-400: every launch leaves the lane (the plunger pulls at most 400)
    form.pull_step = 6;
    std::map<std::string, uint32_t> reached;
    const rztest::PlayCheckReport rep =
        rztest::play_check(definition(), 150, 400000, form, {}, [&](engine::Game& g) {
            const TemlowRules& r = rules_of(g);
            for (const Element& e : kElements) reached[e.name] = r.element_hits[size_t(e.colour - 0xAA)];
            for (int p = 0; p < kPartCount; ++p) reached[kParts[p]] = r.part_hits[size_t(p)];
        });
    std::printf("play check: %u launches, %u balls, %u stuck, %llu frames\n", rep.launches, rep.balls, rep.stuck,
                static_cast<unsigned long long>(rep.frames));
    for (const auto& [name, n] : reached) std::printf("  %-24s %u\n", name.c_str(), n);
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.balls, 150u);
    for (const auto& [name, n] : reached) EXPECT_GT(n, 0u) << name << " was never reached";
}

}  // namespace
