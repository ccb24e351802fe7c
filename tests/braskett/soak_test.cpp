// BRASKETT under 60,000 frames of random keys and ball placements: no fault, no hang, and
// the program leaves through its exit path.
#include <gtest/gtest.h>

#include "../engine/soak.h"
#include "tables/braskett/braskett.h"

namespace {

TEST(BraskettSoak, RandomKeysAndBallsForSixtyThousandFrames) {
    const rztest::SoakResult r = rztest::soak(tables::braskett::definition(), 23, 60000, 3);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_GE(r.frames, 60000u);
    EXPECT_GT(r.placements, 100u);
    EXPECT_GT(r.keys, 1000u);
}

}  // namespace
