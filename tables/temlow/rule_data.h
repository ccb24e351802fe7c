// TEMLOW's fixed tables: award values and texts, the timed modes' texts, the intro's lamps
// and the attract texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tables::temlow {

// MphMultiplierTexts, by the new multiplier 2-6 (index multiplier - 2).
inline constexpr std::array<std::string_view, 5> MphMultiplierTexts = {"2X", "3X", "4X", "5X", "6X"};

struct SaucerAward {
    std::string_view count_text;  // its first character is replaced by the visit's digit
    std::string_view award_text;
    uint32_t award;
};
// ExtraBallSaucerAwards, by award group 1-5 (index group - 1).
inline constexpr std::array<SaucerAward, 5> ExtraBallSaucerAwards = {{
    {"1 OF 8 FOR 10 MIL", "TEN MILLION", 10000000},
    {"1 OF 8 FOR 15 MIL", "FIFTEEN MILLION", 15000000},
    {"1 OF 8 FOR 20 MIL", "TWENTY MILLION", 20000000},
    {"1 OF 8 FOR 25 MIL", "TWENTY FIVE MILLION", 25000000},
    {"1 OF 8 FOR 30 MIL", "THIRTY MILLION", 30000000},
}};

struct PlaceAward {
    std::string_view text;
    uint32_t award;
    int lamp;
};
// FinishPlaceAwards, by finish_places capped at 3 (index places - 1).
inline constexpr std::array<PlaceAward, 3> FinishPlaceAwards = {{
    {"THIRD PLACE-3M", 3000000, 15},
    {"SECOND PLACE-10M", 10000000, 14},
    {"FIRST PLACE-35M", 35000000, 13},
}};

// LapTexts, by the lap number capped at 3 (index lap - 1). The third and later laps pay
// 30,000,000 (10,000,000 times the capped lap number), and their text says so.
inline constexpr std::array<std::string_view, 3> LapTexts = {"LAP 1 COMPLETE, 10 MIL", "LAP 2 COMPLETE, 20 MIL",
                                                             "LAP 3 COMPLETE, 30 MIL"};

// TimedModeTexts, by timed_mode; entry 0 (never shown while a mode runs) repeats entry 1.
extern const std::array<const char*, 5> TimedModeTexts;

// The intro's lamp list: order counter, lamps 1-60, end byte.
extern const std::array<uint8_t, 62> AttractLamps;

// The attract texts, in pairs (first line, second line).
extern const std::array<const char*, 26> AttractTexts;

// Index of each bonus item in bonus_counts (the order of the tally).
enum BonusIndex : uint8_t { kBonusCurves = 0, kBonusPitStops = 1, kBonusBlowouts = 2, kBonusFinishLines = 3 };

}  // namespace tables::temlow
