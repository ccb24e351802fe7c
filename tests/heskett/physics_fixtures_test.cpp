// HESKETT's physics fixtures: each script puts a ball where the picture once let it fall through
// the table, rest for good, wedge, be shot out or roll off the ramp at full speed (its comment
// says what it showed); the dumps it writes must show the fault gone.
#include <gtest/gtest.h>

#include "../engine/physics_fixtures.h"

namespace {

// `true` marks a fault the picture still has: its fixture prints what it shows and does not
// fail; remove the mark once the picture is mended.
const std::vector<rztest::Fixture> kFixtures = {
    {"heskett-bumper-top-tilt.txt", rztest::Shows::Drains, false},
    {"heskett-ramp-roll-down.txt", rztest::Shows::StopsOffRamp, false},
    {"heskett-ramp-side-drain.txt", rztest::Shows::StaysOnPlayfield, false},
    {"heskett-wedge.txt", rztest::Shows::NoWedge, false},
};

TEST(HeskettPhysicsFixtures, FaultsAreGone) { rztest::expect_fixture_faults_gone("heskett", kFixtures); }

}  // namespace
