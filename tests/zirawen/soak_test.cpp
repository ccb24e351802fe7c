// A soak run of ZIRAWEN: random keys and ball placements (inside walls and off the picture
// too) for sixty thousand frames, ending through the exit path.
#include <gtest/gtest.h>

#include "../engine/soak.h"
#include "tables/zirawen/zirawen.h"

namespace {

TEST(ZirawenSoak, RandomKeysAndBallsForSixtyThousandFrames) {
    rztest::expect_soak_ends_through_exit(tables::zirawen::definition(), 15, 60000, 5);
}

}  // namespace
