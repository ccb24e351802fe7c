// The headless play check: the demo autopilot plays MURREL's picture for a set number of
// balls (each launched with a different pull); the check reports which elements the balls
// reached and how they ended, and fails when an element was never reached or a ball stayed
// still outside the shooter lane.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "../engine/support.h"
#include "tables/murrel/murrel.h"
#include "tables/murrel/rules.h"

namespace {

using rztest::kBankAt;
using rztest::kDriverAt;
using rztest::launcher_tail;
using tables::murrel::MurrelRules;

struct Element {
    uint8_t first, last;
    const char* name;
};
// The elements a shot reaches, by their trigger colours (D0h-D2h: the bumper hook).
constexpr Element kElements[] = {
    {0xF0, 0xF0, "ramp mouth"},      {0xF1, 0xF1, "ramp end"},        {0xF2, 0xF2, "target pair"},
    {0xF3, 0xF3, "inlanes"},         {0xF4, 0xF4, "five targets"},    {0xF5, 0xF5, "first counting lane"},
    {0xF6, 0xF6, "second counting lane"}, {0xF7, 0xF7, "lower switch"}, {0xF8, 0xF8, "middle switch"},
    {0xF9, 0xF9, "upper switch"},    {0xFA, 0xFA, "sink hole"},       {0xFB, 0xFB, "spinner"},
    {0xFC, 0xFC, "outlanes"},        {0xFD, 0xFD, "left deflector"},  {0xFE, 0xFE, "right deflector"},
    {0xD0, 0xD2, "bumpers and slingshots"},
};

struct Report {
    std::map<std::string, uint32_t> reached;
    uint32_t balls = 0, stuck = 0, launches = 0;
    uint64_t frames = 0;
};

Report play(int balls, uint64_t frame_limit) {
    rztest::TableRun run(tables::murrel::definition(), launcher_tail('D', kDriverAt, kBankAt));
    engine::Game& g = *run.g;
    MurrelRules& r = tables::murrel::rules_of(g);
    Report rep;
    run.host.frame_limit = frame_limit + 10;
    uint32_t seed = 12345;
    uint16_t next_pull = 700;
    struct Watch {
        int16_t x = -1, y = -1;
        uint32_t still = 0;
        bool counted = false;
    };
    Watch watch[2];
    run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        rep.frames = frame;
        g.balls_per_game = 0;  // 256 balls: the demo goes on for as many as the check needs
        engine::BallSlotBlock& b = g.BallSlot;
        g.demo_mode = 1;
        if (b.active[0] && b.x[0] >= 290 && b.y[0] >= 220 && g.serve_countdown == 0 && g.plunger_pull >= next_pull) {
            g.demo_mode = 0;
            ++rep.launches;
            seed = seed * 1103515245u + 12345u;
            next_pull = uint16_t(400 + 20 * ((seed >> 16) % 16));
        }
        if (g.serve_countdown == 6) ++rep.balls;
        for (int s = 0; s < 2; ++s) {
            Watch& w = watch[s];
            const bool lane = b.x[s] >= 290 && b.y[s] >= 220;
            if (!b.active[s] || lane || std::abs(b.x[s] - w.x) > 2 || std::abs(b.y[s] - w.y) > 2) {
                w = {b.x[s], b.y[s], 0, false};
            } else if (++w.still >= 1500 && !w.counted) {
                w.counted = true;
                ++rep.stuck;
                std::printf("stuck: slot %d at (%d, %d), frame %llu\n", s, b.x[s], b.y[s],
                            static_cast<unsigned long long>(frame));
            }
        }
        if (int(rep.balls) >= balls || frame >= frame_limit) throw plat::HostAbort{0, "done"};
    };
    try {
        run.run();
    } catch (const plat::HostAbort&) {
    }
    for (const Element& e : kElements) {
        uint32_t n = 0;
        for (int c = e.first; c <= e.last; ++c)
            n += c >= 0xD0 && c <= 0xD2 ? r.hook_hits[size_t(c - 0xD0)] : r.element_hits[size_t(c - 0xAA)];
        rep.reached[e.name] = n;
    }
    return rep;
}

TEST(MurrelPlayCheck, EveryElementIsReachedAndNoBallStaysStill) {
    const Report rep = play(150, 400000);
    std::printf("play check: %u launches, %u balls, %u stuck, %llu frames\n", rep.launches, rep.balls, rep.stuck,
                static_cast<unsigned long long>(rep.frames));
    for (const auto& [name, n] : rep.reached) std::printf("  %-24s %u\n", name.c_str(), n);
    EXPECT_EQ(rep.stuck, 0u);
    EXPECT_GE(rep.balls, 150u);
    for (const auto& [name, n] : rep.reached) EXPECT_GT(n, 0u) << name << " was never reached";
}

}  // namespace
