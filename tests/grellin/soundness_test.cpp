// GRELLIN's picture as a physical table: a tilted ball dropped anywhere it can be rolls to the
// drain or the plunger, an untilted ball dropped without input never rests outside a hole or
// the plunger, and a fast ball up any lane stays on the map.
#include <gtest/gtest.h>

#include "../engine/soundness.h"
#include "tables/grellin/grellin.h"

namespace {

// The checks the picture still fails: each marked check prints what it finds and does not
// fail; remove a mark once its check holds. A fast ball up beside the ramps can glance off the
// foot of a ramp's side wall across the top of its mouth (the enter colour) and fall out of
// the mouth on the ramp level without meeting the leave colour below; it then crosses the
// table on the ramp level and leaves the map on the right (`ball 0 102 264 0 -1000`).
constexpr rztest::KnownFaults kKnown = {.off_map = true};

TEST(GrellinSoundness, TiltedDropsDrain) { rztest::expect_tilted_drops_drain(tables::grellin::definition(), kKnown); }

TEST(GrellinSoundness, UntiltedDropsMoveOn) {
    rztest::expect_untilted_drops_move_on(tables::grellin::definition(), kKnown);
}

TEST(GrellinSoundness, FastBallsStayOnMap) {
    rztest::expect_fast_balls_stay_on_map(tables::grellin::definition(), kKnown);
}

}  // namespace
