// BRASKETT's physics fixtures: each script puts a ball where the picture once let it fall through
// the table, rest for good, wedge or be shot out (its comment says what it showed); the
// dumps it writes must show the fault gone.
#include <gtest/gtest.h>

#include "../engine/physics_fixtures.h"

namespace {

// `true` marks a fault the picture still has: its fixture prints what it shows and does not
// fail; remove the mark once the picture is mended.
const std::vector<rztest::Fixture> kFixtures = {
    {"braskett-tilt-rest.txt", rztest::Shows::Drains, false},
    {"braskett-wedge.txt", rztest::Shows::NoWedge, false},
    {"braskett-apex-tilt.txt", rztest::Shows::Drains, false},
    {"braskett-flipper-pivot-tilt.txt", rztest::Shows::Drains, false},
};

TEST(BraskettPhysicsFixtures, FaultsAreGone) { rztest::expect_fixture_faults_gone("braskett", kFixtures); }

}  // namespace
