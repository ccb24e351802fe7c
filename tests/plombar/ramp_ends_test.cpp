// PLOMBAR's ramp ends, through the map and the physics (the shared check of ramp_ends.h). Both
// ramps are dead ends that the ball rolls back down; their leave bands lie above row 200, so a ball
// rolling back runs on out of the mouth.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/plombar/plombar.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    {.name = "skateboard ramp",
     .mouth = {"mouth", {105, 125, 166, 198}, EndMeans::RunsOn},
     .far_end = {},  // a dead end
     .summit = {107, 123, 100, 115},
     .top_x = 115, .top_y = 116,
     .shot_x = 115, .shot_y = 200, .shot_vy = -700,
     .known = {}},
    {.name = "paint shop ramp",
     .mouth = {"mouth", {203, 223, 164, 196}, EndMeans::RunsOn},
     .far_end = {},  // a dead end
     .summit = {205, 221, 40, 53},
     .top_x = 213, .top_y = 56,
     .shot_x = 213, .shot_y = 200, .shot_vy = -750,
     .known = {}},
};

TEST(PlombarRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::expect_ramp_ends(tables::plombar::definition(), kRamps);
}

}  // namespace
