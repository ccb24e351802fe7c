// The headless play check: the demo autopilot plays PLOMBAR's picture for a set number of
// balls (each launched with a different pull); the check reports which elements the balls
// reached and how they ended, and fails when an element was never reached or a ball stayed
// stuck.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../engine/support.h"
#include "tables/plombar/plombar.h"
#include "tables/plombar/rules.h"

namespace {

using rztest::kBankAt;
using rztest::kDriverAt;
using rztest::launcher_tail;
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

// Plays `balls` balls: each ball waiting in the shooter lane is launched when the demo's
// plunger has reached the next pull of a fixed sequence.
Report play(int balls, uint64_t frame_limit) {
    rztest::TableRun run(tables::plombar::definition(), launcher_tail('D', kDriverAt, kBankAt));
    engine::Game& g = *run.g;
    PlombarRules& r = tables::plombar::rules_of(g);
    Report rep;
    run.host.frame_limit = frame_limit + 10;
    uint32_t seed = 12345;
    uint16_t next_pull = 800;
    uint32_t outlane_hits = 0;
    struct Watch {
        int16_t x = -1, y = -1;
        uint32_t still = 0;
        bool counted = false;
    };
    Watch watch[3];
    bool was_active[3] = {};
    run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        rep.frames = frame;
        g.balls_per_game = 0;  // 256 balls: the demo goes on for as many as the check needs
        engine::BallSlotBlock& b = g.BallSlot;
        // The launch: the demo holds the plunger; the check lets go at the chosen pull.
        g.demo_mode = 1;
        if (b.active[0] && b.x[0] >= 280 && b.y[0] >= 220 && g.serve_countdown == 0 &&
            g.plunger_pull >= next_pull) {
            g.demo_mode = 0;
            ++rep.launches;
            seed = seed * 1103515245u + 12345u;
            next_pull = uint16_t(500 + 20 * ((seed >> 16) % 16));
        }
        // A ball has ended when it left its slot, or when a new ball was served in the
        // pass that drained the last one.
        int ended = 0;
        for (int s = 0; s < 3; ++s)
            if (was_active[s] && !b.active[s]) ++ended;
        if (g.serve_countdown == 6) ++ended;
        for (; ended > 0; --ended) {
            const uint32_t hits = r.element_hits[0xCC - 0xAA];
            if (hits != outlane_hits) ++rep.outlanes;
            else ++rep.drains;
            outlane_hits = hits;
        }
        for (int s = 0; s < 3; ++s) {
            was_active[s] = b.active[s];
            Watch& w = watch[s];
            const bool lane = b.x[s] >= 280 && b.y[s] >= 220;
            if (!b.active[s] || lane || std::abs(b.x[s] - w.x) > 2 || std::abs(b.y[s] - w.y) > 2) {
                w = {b.x[s], b.y[s], 0, false};
            } else if (++w.still > 1500 && !w.counted) {
                w.counted = true;
                ++rep.stuck;
                std::printf("stuck: slot %d at (%d, %d), frame %llu\n", s, b.x[s], b.y[s],
                            static_cast<unsigned long long>(frame));
            }
        }
        if (int(rep.drains + rep.outlanes) >= balls || frame >= frame_limit) throw plat::HostAbort{0, "done"};
    };
    try {
        run.run();
    } catch (const plat::HostAbort&) {
    }
    for (const Element& e : kElements) {
        uint32_t n = 0;
        for (int c = e.first; c <= e.last; ++c) n += r.element_hits[size_t(c - 0xAA)];
        rep.reached[e.name] = n;
    }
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
