// KESTRILL's ramp ends, through the map and the physics (the shared check of ramp_ends.h). Both
// ramps are dead ends whose leave bands lie above row 200 (a ball rolling back runs on out of the
// mouth); the base camp's trail, which only the camp's eject reaches, comes down to the left
// inlane.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/kestrill/kestrill.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    {.name = "snake pit ramp",
     .mouth = {"mouth", {128, 144, 166, 198}, EndMeans::RunsOn},
     .far_end = {},  // a dead end
     .summit = {128, 144, 100, 114},
     .top_x = 136, .top_y = 116,
     .shot_x = 136, .shot_y = 200, .shot_vy = -700,
     .known = {}},
    {.name = "zebra ramp",
     .mouth = {"mouth", {205, 221, 164, 196}, EndMeans::RunsOn},
     .far_end = {},  // a dead end
     .summit = {205, 221, 44, 53},
     .top_x = 213, .top_y = 56,
     .shot_x = 213, .shot_y = 200, .shot_vy = -750,
     .known = {}},
    {.name = "base camp trail",
     .mouth = {"trail's end over the left inlane", {50, 100, 220, 270}, EndMeans::Stops},
     .far_end = {},  // a dead end
     .summit = {},
     .top_x = 12, .top_y = 157,
     .known = {}},
};

TEST(KestrillRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::expect_ramp_ends(tables::kestrill::definition(), kRamps);
}

}  // namespace
