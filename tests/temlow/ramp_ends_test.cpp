// TEMLOW's ramp ends, through the map and the physics (the shared check of ramp_ends.h). Both ramps
// are dead ends; a ball rolling back is stopped in the mouth.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/temlow/temlow.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    {.name = "left ramp",
     .mouth = {"mouth", {80, 98, 192, 224}, EndMeans::Stops},
     .far_end = {},  // a dead end
     .summit = {80, 98, 40, 52},
     .top_x = 89, .top_y = 56,
     .shot_x = 89, .shot_y = 226, .shot_vy = -750,
     .known = {}},
    {.name = "right ramp",
     .mouth = {"mouth", {199, 209, 192, 224}, EndMeans::Stops},
     .far_end = {},  // a dead end
     .summit = {199, 209, 100, 109},
     .top_x = 204, .top_y = 112,
     .shot_x = 204, .shot_y = 226, .shot_vy = -700,
     .known = {}},
};

TEST(TemlowRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::expect_ramp_ends(tables::temlow::definition(), kRamps);
}

}  // namespace
