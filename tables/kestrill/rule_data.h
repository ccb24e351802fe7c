// KESTRILL's fixed tables: the zebra ramp's awards, the intro's lamps and the attract texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tables/shared/second_series_rules.h"

namespace tables::kestrill {

using shared::kLarge;
using shared::kMedium;
using shared::Message;

struct ZebraRampAward {
    std::string_view text;
    uint32_t value;
};
// By zebra_level 1-7 (index level - 1).
inline constexpr std::array<ZebraRampAward, 7> ZebraRampAwards = {{
    {"RHINO STAMPEDE-100K", 100000},
    {"AVALANCHE-1M", 1000000},
    {"HUNTERS-5M", 5000000},
    {"PANTHER ATTACK-10M", 10000000},
    {"BLIZZARD-12M", 12000000},
    {"GOLD MINE-15M", 15000000},
    {"MYSTERY-20M", 20000000},
}};

// The intro's lamp list: order counter, lamps 1-50, end byte.
extern const std::array<uint8_t, 52> AttractLamps;

// The attract texts, shown in pairs (first line, second line); an empty text is a line
// that the pair does not have.
extern const std::array<const char*, 32> AttractTexts;

// Index of each bonus item in bonus_counts (the order of the tally).
enum BonusIndex : uint8_t { kBonusWaterHoles = 0, kBonusZebraRamps = 1, kBonusSnakePits = 2, kBonusMountainPaths = 3 };

}  // namespace tables::kestrill
