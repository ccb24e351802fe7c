// HESKETT under 60,000 frames of random keys and ball placements: no fault, no hang, and the
// program leaves through its exit path.
#include <gtest/gtest.h>

#include "../engine/soak.h"
#include "tables/heskett/heskett.h"

namespace {

TEST(HeskettSoak, RandomKeysAndBallsForSixtyThousandFrames) {
    rztest::expect_soak_ends_through_exit(tables::heskett::definition(), 21, 60000);
}

}  // namespace
