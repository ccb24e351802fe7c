// DELVANE's ramp ends, through the map and the physics (the shared check of ramp_ends.h). The wire
// ramp climbs from its mouth at the right over the top to the ice breaker, which kicks the ball
// back down the way it came; a ball rolling back is stopped in the mouth.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/delvane/delvane.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    {.name = "wire ramp",
     .mouth = {"mouth", {255, 266, 195, 227}, EndMeans::Stops},
     .far_end = {},  // a dead end
     .summit = {125, 160, 25, 80},
     .top_x = 265, .top_y = 110,
     .shot_x = 260, .shot_y = 228, .shot_vy = -800,
     .known = {}},
};

TEST(DelvaneRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::expect_ramp_ends(tables::delvane::definition(), kRamps);
}

}  // namespace
