// A soak run of TEMLOW: random keys and ball placements (inside walls and off the picture
// too) for sixty thousand frames, ending through the exit path.
#include <gtest/gtest.h>

#include "../engine/soak.h"
#include "tables/temlow/temlow.h"

namespace {

TEST(TemlowSoak, RandomKeysAndBallsForSixtyThousandFrames) {
    rztest::expect_soak_ends_through_exit(tables::temlow::definition(), 20, 60000, 5);
}

}  // namespace
