// ZIRAWEN's fixed tables: award values and texts, the timed modes' texts, the shooter-lane
// gate's map cells, the playfield animation's frame places, the intro's lamps and the
// attract texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tables/shared/map_cells.h"

namespace tables::zirawen {

using shared::MapPoint;

// PterodactylValues, by pterodactyl_level 1-5 (index level - 1).
inline constexpr std::array<uint32_t, 5> PterodactylValues = {50000, 100000, 250000, 500000, 1000000};

// SpecialEventTexts, by special_event_count 1-6 (index count - 1).
inline constexpr std::array<std::string_view, 6> SpecialEventTexts = {
    "DINOSAUR STAMPEDE!",        "SHOOT VOLCANO LOOP FOR 12M", "EARTHQUAKE- SHOOT LEFT RAMP",
    "T-REX ATTACK - RIGHT RAMP", "EXTINCTION - SHOOT CAVERN",  "FOSSIZATION - BALL PRESERVED",
};

// MultiplierTexts, by the new bonus_multiplier 2-9 (index multiplier - 2).
inline constexpr std::array<std::string_view, 8> MultiplierTexts = {"2X", "3X", "4X", "5X", "6X", "7X", "8X", "9X"};

// TimedModeTexts, by timed_mode; entry 0 (shown only when a tilt ended the mode's text
// while its seconds still run) repeats entry 1.
extern const std::array<const char*, 4> TimedModeTexts;

// The shooter-lane gate: 51 points along the top, from (190,3) to (227,16).
extern const std::array<MapPoint, 51> PlungerGateCells;

// Where each of the six playfield animation frames is drawn, and its size in points (the
// table data places its frames so).
struct FramePlace {
    int16_t x, y;
    uint16_t width, rows;
};
inline constexpr std::array<FramePlace, 6> AnimationFramePlaces = {{
    {128, 218, 20, 11},
    {128, 218, 20, 12},
    {128, 217, 24, 13},
    {124, 217, 28, 12},
    {124, 217, 28, 12},
    {124, 217, 28, 12},
}};

// The intro's lamp list: order counter, lamps 1-82, end byte.
extern const std::array<uint8_t, 84> AttractLamps;

// The attract texts, in pairs (first line, second line; "" = no second line).
extern const std::array<const char*, 28> AttractTexts;

// Index of each bonus item in bonus_counts (the order of the tally).
enum BonusIndex : uint8_t { kBonusRamps = 0, kBonusEggHoles = 1, kBonusVolcanoLoops = 2, kBonusCaverns = 3 };

}  // namespace tables::zirawen
