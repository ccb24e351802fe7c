// A soak run of ZIRAWEN: random keys and ball placements (inside walls and off the picture
// too) for sixty thousand frames, ending through the exit path.
#include <gtest/gtest.h>

#include "../engine/soak.h"
#include "tables/zirawen/zirawen.h"

namespace {

TEST(ZirawenSoak, RandomKeysAndBallsForSixtyThousandFrames) {
    const rztest::SoakResult r = rztest::soak(tables::zirawen::definition(), 15, 60000, 5);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_GE(r.frames, 60000u);
    EXPECT_GT(r.placements, 100u);
    EXPECT_GT(r.keys, 1000u);
}

}  // namespace
