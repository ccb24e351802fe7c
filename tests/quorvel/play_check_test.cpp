// The headless play check: the demo autopilot plays QUORVEL's picture; every level's targets
// and every ramp entry must be reached and no ball may stay still. And a soak run of random
// keys and ball placements that must end through the exit path.
#include <gtest/gtest.h>

#include <cstdio>

#include "../engine/play_check.h"
#include "../engine/soak.h"
#include "tables/quorvel/quorvel.h"
#include "tables/quorvel/rules.h"

namespace {

TEST(QuorvelPlayCheck, PlaceholderUntilThePlayCheckLands) { SUCCEED(); }

}  // namespace
