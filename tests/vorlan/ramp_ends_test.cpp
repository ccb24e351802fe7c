// VORLAN's ramp ends, through the map and the physics (the shared check of ramp_ends.h). Hyperspace
// climbs the left lane and comes down the left column to the rail to the left inlane (or, through
// the open gate, into the abyss); the asteroid/comet ramp and the flyby come down their wires to
// the inlanes. A ball that rolls back out of hyperspace (at the left, over the left inlane) or out
// of the flyby (left of the centre) is stopped in the mouth; it runs on out of the asteroid/comet
// ramp's mouth, high on the table.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/vorlan/vorlan.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    // Its leave band (rows 213-215) is met at y 200-215, below row 200 at any speed.
    {.name = "hyperspace ramp",
     .mouth = {"mouth", {54, 72, 182, 216}, EndMeans::Stops},
     .far_end = {"rail's end over the left inlane", {50, 76, 270, 300}, EndMeans::Stops},
     .summit = {},
     .top_x = 63, .top_y = 175,
     .shot_x = 63, .shot_y = 215, .shot_vy = -800,
     .known = {}},
    // One of its steep shots crosses to the flyby and comes back out of the flyby's mouth, where
    // it is stopped.
    {.name = "asteroid/comet ramp",
     .mouth = {"mouth", {236, 254, 160, 192}, EndMeans::RunsOn},
     .far_end = {"wire's end over the right inlane", {225, 256, 235, 265}, EndMeans::Stops},
     .summit = {},
     .top_x = 245, .top_y = 162,
     .shot_x = 245, .shot_y = 195, .shot_vy = -800,
     .known = {}},
    // Its leave band (rows 213-215) is met at y 200-215: a ball rolling back out of the lane is
    // stopped in the mouth at any speed.
    {.name = "space station flyby",
     .mouth = {"mouth", {113, 131, 182, 216}, EndMeans::Stops},
     .far_end = {"wire's end over the left inlane", {40, 80, 235, 265}, EndMeans::Stops},
     .summit = {},
     .top_x = 122, .top_y = 178,
     .shot_x = 122, .shot_y = 212, .shot_vy = -800,
     .known = {}},
};

TEST(VorlanRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::expect_ramp_ends(tables::vorlan::definition(), kRamps);
}

}  // namespace
