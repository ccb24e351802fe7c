// HESKETT's ramp ends, through the map and the physics (the shared check of ramp_ends.h). The fire
// escape climbs from its mouth to its end at the top, where the ball comes back to the playfield
// high on the table; a ball rolling back is stopped in the mouth.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/heskett/heskett.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    {.name = "fire escape",
     .mouth = {"mouth", {180, 245, 195, 222}, EndMeans::Stops},
     .far_end = {"end at the top", {258, 278, 50, 70}, EndMeans::RunsOn},
     .summit = {},
     .top_x = 268, .top_y = 75,
     .shot_x = 192, .shot_y = 232, .shot_vx = 400, .shot_vy = -800,
     .known = {}},
};

TEST(HeskettRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::expect_ramp_ends(tables::heskett::definition(), kRamps);
}

}  // namespace
