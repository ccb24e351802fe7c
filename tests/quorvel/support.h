// QUORVEL's rules on the engine's rule bench.
#pragma once

#include "../engine/rules_bench.h"
#include "engine/dispatch.h"
#include "tables/quorvel/quorvel.h"
#include "tables/quorvel/rules.h"

namespace gtest_quorvel {

using Ball = rztest::BenchBall;
using rztest::bench_ball;

struct Quorvel : rztest::RulesBench {
    explicit Quorvel(char players = '1', char balls = '3')
        : RulesBench(tables::quorvel::definition(), players, balls),
          r(tables::quorvel::rules_of(g)),
          f(g.PlayerState) {}
    // The target hook for ball slot 0 touching `colour`.
    void touch(uint8_t colour) { r.bumper_contact(g, 0, colour); }
    // A contact with `colour` by a ball at (x, y).
    void at(int x, int y, uint8_t colour) {
        Ball b = bench_ball(x, y);
        hit(b, colour);
    }
    void level(int n) { f.current_level = uint16_t(n); }
    uint8_t map(int x, int y) { return engine::map_colour(g, x, y); }
    const std::string& text() const { return r.shown.text; }

    tables::quorvel::QuorvelRules& r;
    tables::quorvel::PlayerFields f;
};

}  // namespace gtest_quorvel
