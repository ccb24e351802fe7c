// ZIRAWEN's ramp ends, through the map and the physics (the shared check of ramp_ends.h). Each ramp
// climbs its straight, turns over its hairpin and comes down into its nest, a saucer that takes the
// ball off the ramp level; a ball that does not make the crest rolls back and runs on out of the
// mouth, in the middle of the table.
#include <gtest/gtest.h>

#include "../engine/ramp_ends.h"
#include "tables/zirawen/zirawen.h"

namespace {

using rztest::EndMeans;

const std::vector<rztest::Ramp> kRamps = {
    {.name = "pterodactyl ramp",
     .mouth = {"mouth", {100, 110, 170, 202}, EndMeans::RunsOn},
     .far_end = {"nest", {50, 62, 95, 125}, EndMeans::Hole},
     .summit = {},
     .top_x = 105, .top_y = 95,
     .shot_x = 105, .shot_y = 203, .shot_vy = -800,
     .known = {}},
    {.name = "T-REX ramp",
     .mouth = {"mouth", {180, 190, 170, 202}, EndMeans::RunsOn},
     .far_end = {"egg hole", {211, 223, 120, 150}, EndMeans::Hole},
     .summit = {},
     .top_x = 185, .top_y = 130,
     .shot_x = 185, .shot_y = 203, .shot_vy = -800,
     .known = {}},
};

TEST(ZirawenRampEnds, BallsLeaveTheRampLevelWhereTheDesignMeans) {
    rztest::expect_ramp_ends(tables::zirawen::definition(), kRamps);
}

}  // namespace
