// VORLAN's fixed tables: the lower lock's awards, the abyss letters, the planets, the
// intro's lamps and the attract texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tables/shared/second_series_rules.h"

namespace tables::vorlan {

using shared::kLarge;
using shared::kMedium;
using shared::Message;

struct LowerLockAward {
    std::string_view text;
    uint32_t value;
};
// By lower_lock_level 0-2 (level 3 pays the extra ball).
inline constexpr std::array<LowerLockAward, 3> LowerLockAwards = {{
    {"25,000", 25000},
    {"1 MILLION", 1000000},
    {"5 MILLION", 5000000},
}};

// The texts of the first four abyss letters.
inline constexpr std::array<std::string_view, 4> AbyssLetters = {"A", "B", "Y", "S"};

// By planet_index: the planet's name and the text its award appends, with its place.
struct PlanetAward {
    std::string_view name;
    std::string_view text;
    uint16_t at;
};
inline constexpr std::array<PlanetAward, 5> PlanetAwards = {{
    {"PLUTO", "1 MIL PERMANENTLY LIT", 5150},
    {"VENUS", "EXTRA BALL IS LIT", 5150},
    {"MERCURY", "INSTANT MULTIPLE BALL", 5150},
    {"JUPITER", "JACKPOTS LIT", 5208},
    {"MARS", "MYSTERY LIT", 5214},
}};

// The intro's lamp list: order counter, lamps 1-60, end byte.
extern const std::array<uint8_t, 62> AttractLamps;

// The attract texts, shown in pairs (first line, second line); an empty text is a line
// that the pair does not have.
extern const std::array<const char*, 32> AttractTexts;

// Index of each bonus item in bonus_counts (the order of the tally).
enum BonusIndex : uint8_t { kBonusHyperspace = 0, kBonusAsteroidRamps = 1, kBonusFlybys = 2 };

}  // namespace tables::vorlan
