// The faults a table's picture still has, marked in the table's own tests until they are
// mended: a marked check prints what it finds and does not fail; once the fault is gone the
// mark makes the test fail, so that it is taken away.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace rztest {

// The sanitizer build (a Debug build) runs a smaller sample of the long checks.
#ifdef NDEBUG
constexpr bool kReducedSample = false;
#else
constexpr bool kReducedSample = true;
#endif

struct KnownFaults {
    bool tilted_drops = false;    // a tilted ball comes to rest short of the drain
    bool untilted_rests = false;  // an untilted ball comes to rest outside a hole or the plunger
    bool ramp_level = false;      // a ball on the ramp level in the flipper and drain rows
    bool off_map = false;         // a ball leaves the map
    bool wedges = false;          // more steps end at the pass limit than the table's bound
};

// Judges one check against its mark: prints `what`; fails on an unmarked fault, and on a
// marked fault that no longer shows (in the reduced sample that is only printed).
inline void judge_check(const std::string& what, bool failed, bool known) {
    if (failed && known) {
        std::printf("known fault (marked in this table's test): %s\n", what.c_str());
    } else if (failed) {
        ADD_FAILURE() << what;
    } else if (known && !kReducedSample) {
        ADD_FAILURE() << "the marked fault is gone: remove its mark from this table's test (" << what << ")";
    } else if (known) {
        std::printf("marked fault not seen in the reduced sample: %s\n", what.c_str());
    }
}

}  // namespace rztest
