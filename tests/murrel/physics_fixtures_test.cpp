// MURREL's physics fixtures: each script puts a ball where the picture once let it fall through
// the table, rest for good, wedge or be shot out (its comment says what it showed); the
// dumps it writes must show the fault gone.
#include <gtest/gtest.h>

#include "../engine/physics_fixtures.h"

namespace {

// `true` marks a fault the picture still has: its fixture prints what it shows and does not
// fail; remove the mark once the picture is mended.
const std::vector<rztest::Fixture> kFixtures = {
    {"murrel-off-table.txt", rztest::Shows::StaysOnPlayfield, false},
    // The ramp's mouth has since moved left and down: the ball is put onto the wall outside
    // its left rail, is pushed out into the mouth and rides a little way up on the ramp level
    // (inside the rails, as any ball entering the mouth does); it must come back to the
    // playfield level in the mouth, not fall through the table.
    {"murrel-ramp-side-drain.txt", rztest::Shows::NoFallThrough, false},
    {"murrel-shelf-rest.txt", rztest::Shows::MovesOn, false},
    {"murrel-under-right-flipper.txt", rztest::Shows::NoShot, false},
};

TEST(MurrelPhysicsFixtures, FaultsAreGone) { rztest::expect_fixture_faults_gone("murrel", kFixtures); }

}  // namespace
