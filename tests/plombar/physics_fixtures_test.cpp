// PLOMBAR's physics fixtures: each script puts a ball where the picture once let it fall through
// the table, rest for good, wedge or be shot out (its comment says what it showed); the
// dumps it writes must show the fault gone.
#include <gtest/gtest.h>

#include "../engine/physics_fixtures.h"

namespace {

// `true` marks a fault the picture still has: its fixture prints what it shows and does not
// fail; remove the mark once the picture is mended.
const std::vector<rztest::Fixture> kFixtures = {
    {"plombar-lock-hole-tilt.txt", rztest::Shows::Drains, false},
    {"plombar-post-top-rest.txt", rztest::Shows::MovesOn, false},
    {"plombar-wedge.txt", rztest::Shows::NoWedge, false},
    {"plombar-left-pocket-tilt.txt", rztest::Shows::Drains, false},
};

TEST(PlombarPhysicsFixtures, FaultsAreGone) { rztest::expect_fixture_faults_gone("plombar", kFixtures); }

}  // namespace
