// MURREL under 60,000 frames of random keys and ball placements: no fault, no hang, and the
// program leaves through its exit path.
#include <gtest/gtest.h>

#include "../engine/soak.h"
#include "tables/murrel/murrel.h"

namespace {

TEST(MurrelSoak, RandomKeysAndBallsForSixtyThousandFrames) {
    rztest::expect_soak_ends_through_exit(tables::murrel::definition(), 19, 60000, 2);
}

}  // namespace
