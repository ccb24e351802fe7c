#include <gtest/gtest.h>
namespace {
TEST(QuorvelGame, PlaceholderUntilTheWholeGameLands) { SUCCEED(); }
}  // namespace
