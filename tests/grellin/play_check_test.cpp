// The headless play check: the demo autopilot plays GRELLIN's picture for 150 balls; every
// element must be reached and no ball may stay still outside the shooter lane. And a soak
// run of random keys and ball placements that must end through the exit path.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "../engine/play_check.h"
#include "../engine/soak.h"
#include "tables/grellin/grellin.h"
#include "tables/grellin/rules.h"

namespace {

struct Element {
    uint8_t first, last;
    const char* name;
};
// The elements a shot reaches, by their trigger colours.
constexpr Element kElements[] = {
    {0xD8, 0xD8, "ramp ends"},     {0xD9, 0xD9, "ramp entries"},  {0xDA, 0xDA, "sink holes"},
    {0xDB, 0xDB, "deflector"},     {0xDC, 0xDC, "ramp awards"},   {0xDD, 0xDD, "coral reef"},
    {0xDE, 0xDE, "stingray"},      {0xDF, 0xDF, "sound element"}, {0xE0, 0xE0, "air pocket"},
    {0xE1, 0xE1, "top lanes"},     {0xE2, 0xE2, "drop targets"},
};

TEST(GrellinPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    rztest::PlayCheckForm form;
    form.first_pull = 700;  // the plunger pulls at most 708
    form.pull_base = 400;
    std::map<std::string, uint32_t> reached;
    const rztest::PlayCheckReport rep =
        rztest::play_check(tables::grellin::definition(), 150, 400000, form, {}, [&](engine::Game& g) {
            const tables::grellin::GrellinRules& r = tables::grellin::rules_of(g);
            for (const Element& e : kElements)
                for (int c = e.first; c <= e.last; ++c) reached[e.name] += r.element_hits[size_t(c - 0xAA)];
            const char* hooks[4] = {"bumper 1", "bumper 2", "bumper 3", "slingshots"};
            for (size_t i = 0; i < 4; ++i) reached[hooks[i]] = r.hook_hits[i];
        });
    std::printf("play check: %u launches, %u balls, %u stuck, %llu frames\n", rep.launches, rep.balls, rep.stuck,
                static_cast<unsigned long long>(rep.frames));
    for (const auto& [name, n] : reached) std::printf("  %-24s %u\n", name.c_str(), n);
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.balls, 150u);
    for (const auto& [name, n] : reached) EXPECT_GT(n, 0u) << name << " was never reached";
}

TEST(GrellinSoak, RandomKeysAndBallsEndThroughTheExitPath) {
    const rztest::SoakResult r = rztest::soak(tables::grellin::definition(), 20261214, 60000);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_GT(r.placements, 0u);
    EXPECT_GT(r.keys, 0u);
}

}  // namespace
