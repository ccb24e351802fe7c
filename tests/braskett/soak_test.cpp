// BRASKETT under 60,000 frames of random keys and ball placements: no fault, no hang, and
// the program leaves through its exit path.
#include <gtest/gtest.h>

#include "../engine/soak.h"
#include "tables/braskett/braskett.h"

namespace {

TEST(BraskettSoak, RandomKeysAndBallsForSixtyThousandFrames) {
    rztest::expect_soak_ends_through_exit(tables::braskett::definition(), 23, 60000, 3);
}

}  // namespace
