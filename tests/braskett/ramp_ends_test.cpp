// BRASKETT's ramp ends, through the map and the physics (the shared check of ramp_ends.h). The sky
// ramp climbs from its mouth, turns over the top and comes down the left column to the return over
// the left inlane, where the ball is stopped; a ball rolling back runs on out of the mouth. The
// shot up the mouth comes straight up the funnel under it, as the left flipper's shots do, and
// the guide turns it in. The leave rollovers stop a ball at 75 <= y < 100 or y >= 200.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/braskett/braskett.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    {.name = "sky ramp",
     .mouth = {"mouth", {71, 84, 180, 205}, EndMeans::RunsOn},
     .far_end = {"return over the left inlane", {22, 40, 280, 330}, EndMeans::Stops},
     .summit = {},
     .top_x = 78, .top_y = 135,
     .shot_x = 92, .shot_y = 240, .shot_vy = -800,
     .known = {}},
};

TEST(BraskettRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::RampEndsForm form;
    form.rule = {"75 <= y < 100 or y >= 200", [](int y) { return (y >= 75 && y < 100) || y >= 200; }};
    rztest::expect_ramp_ends(tables::braskett::definition(), kRamps, form);
}

}  // namespace
