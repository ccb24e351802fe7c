// GRELLIN's ramp ends, through the map and the physics (the shared check of ramp_ends.h). The left
// ramp is a dead end; the right one ends over the air pocket, where the ball comes back to the
// playfield high on the table. Both mouths lie in the middle of the table: a ball rolling back runs
// on out of them.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/grellin/grellin.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    {.name = "left ramp",
     .mouth = {"mouth", {107, 124, 185, 207}, EndMeans::RunsOn},
     .far_end = {},  // a dead end
     .summit = {107, 124, 70, 76},
     .top_x = 115, .top_y = 80,
     .shot_x = 115, .shot_y = 207, .shot_vy = -700,
     .known = {}},
    {.name = "right ramp",
     .mouth = {"mouth", {140, 157, 185, 207}, EndMeans::RunsOn},
     .far_end = {"air pocket", {140, 157, 80, 110}, EndMeans::RunsOn},
     .summit = {},
     .top_x = 148, .top_y = 110,
     .shot_x = 148, .shot_y = 207, .shot_vy = -700,
     .known = {}},
};

TEST(GrellinRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::expect_ramp_ends(tables::grellin::definition(), kRamps);
}

}  // namespace
