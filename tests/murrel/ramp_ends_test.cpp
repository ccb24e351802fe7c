// MURREL's ramp ends, through the map and the physics (the shared check of ramp_ends.h). The ramp
// climbs from its mouth right of the middle to its end at the top, where the ball comes back to the
// playfield high on the table; a ball rolling back is stopped in the mouth.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/murrel/murrel.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    {.name = "ramp",
     .mouth = {"mouth", {188, 250, 225, 257}, EndMeans::Stops},
     .far_end = {"end below the upper switch", {258, 280, 80, 104}, EndMeans::RunsOn},
     .summit = {},
     .top_x = 268, .top_y = 110,
     .shot_x = 230, .shot_y = 240, .shot_vx = 400, .shot_vy = -800,
     .known = {}},
};

TEST(MurrelRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::expect_ramp_ends(tables::murrel::definition(), kRamps);
}

}  // namespace
