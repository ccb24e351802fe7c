// DELVANE's ramp ends, through the map and the physics (the shared check of ramp_ends.h). The wire
// ramp climbs from its mouth right of the middle to the ice breaker on the top section, which
// kicks the ball back to the right, over the top and down the column at the right; a ball
// rolling back down either way is stopped, in the mouth or at the column's foot.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/delvane/delvane.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    {.name = "wire ramp",
     .mouth = {"mouth", {182, 200, 205, 216}, EndMeans::Stops},
     .far_end = {"foot of the column", {255, 266, 195, 227}, EndMeans::Stops},
     .summit = {120, 161, 25, 80},
     .top_x = 265, .top_y = 110,
     .shot_x = 192, .shot_y = 262, .shot_vy = -800,
     .known = {}},
};

TEST(DelvaneRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::expect_ramp_ends(tables::delvane::definition(), kRamps);
}

}  // namespace
