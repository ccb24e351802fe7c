// GRELLIN's fixed tables: the timed modes, their lamps and times, the intro's lamps and the
// attract texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tables::grellin {

// TimedModeTexts, index = timed_mode (index 0 repeats mode 1's text).
extern const std::array<const char*, 11> TimedModeTexts;
// The seconds each mode runs, by mode (index 0 unused).
inline constexpr std::array<uint16_t, 11> ModeSeconds = {0, 20, 5, 15, 15, 20, 15, 20, 10, 15, 15};
// The lamp of the scheduled modes 5-9 (0 for the others).
inline constexpr std::array<uint8_t, 11> ModeLamps = {0, 0, 0, 0, 0, 23, 24, 26, 25, 27, 0};

// The intro's lamp list: order counter, lamps 1-60, end byte.
extern const std::array<uint8_t, 62> AttractLamps;

// The attract texts, in pairs (first line, second line).
extern const std::array<const char*, 30> AttractTexts;

// Index of each bonus item in bonus_counts (the order of the tally).
enum BonusIndex : uint8_t { kShipWrecks = 0, kEelNests = 1, kCoralReefs = 2, kAirPockets = 3, kTreasureRamps = 4 };

}  // namespace tables::grellin
