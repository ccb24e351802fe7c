// GRELLIN's picture as a physical table: a tilted ball dropped anywhere it can be rolls to the
// drain or the plunger, an untilted ball dropped without input never rests outside a hole or
// the plunger, and a fast ball up any lane stays on the map.
#include <gtest/gtest.h>

#include "../engine/soundness.h"
#include "tables/grellin/grellin.h"

namespace {

// The checks the picture still fails: each marked check prints what it finds and does not
// fail; remove a mark once its check holds.
constexpr rztest::KnownFaults kKnown = {};

TEST(GrellinSoundness, TiltedDropsDrain) { rztest::expect_tilted_drops_drain(tables::grellin::definition(), kKnown); }

TEST(GrellinSoundness, UntiltedDropsMoveOn) {
    rztest::expect_untilted_drops_move_on(tables::grellin::definition(), kKnown);
}

TEST(GrellinSoundness, FastBallsStayOnMap) {
    rztest::expect_fast_balls_stay_on_map(tables::grellin::definition(), kKnown);
}

}  // namespace
