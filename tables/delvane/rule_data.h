// DELVANE's fixed tables: texts, the gates' map cells, the intro's lamps and the attract
// texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tables/shared/map_cells.h"
#include "tables/shared/rule_kit.h"

namespace tables::delvane {

using shared::kLarge;
using shared::kMedium;
using shared::MapPoint;
using shared::Message;

// By multiplier_step (and panic_step) 2-5 (index step - 2).
inline constexpr std::array<std::string_view, 4> MultiplierTexts = {"2X", "4X", "8X", "16X"};
// By multiplier_step 1-5 (index step - 1).
inline constexpr std::array<std::string_view, 5> ImplantLaneTexts = {
    "5000 X1 POINTS", "5000 X2 POINTS", "5000 X4 POINTS", "5000 X8 POINTS", "5000 X16 POINTS"};

// The shooter-lane gate: 14 points down and to the left from (246,31).
extern const std::array<MapPoint, 14> PlungerGateCells;
// The lower gate: the diagonal (16 points from (269,337)) and the column (x 286, y 322-351).
extern const std::array<MapPoint, 16> LowerGateDiagonal;
extern const std::array<MapPoint, 30> LowerGateColumn;
// The two ice blocks (2 × 2 points each, by their top left points).
inline constexpr std::array<MapPoint, 2> IceBlocks = {{{125, 57}, {132, 63}}};

// The intro's lamp list (also shown while a ball waits in the shooter lane): order counter,
// lamps 1-74, end byte.
extern const std::array<uint8_t, 76> AttractLamps;

// The attract texts in pairs (first line, second line; "" = no second line).
extern const std::array<const char*, 28> AttractTexts;

// Index of each bonus item in bonus_counts (the order of the tally).
enum BonusIndex : uint8_t { kBonusIceBreakers = 0, kBonusTenseDecks = 1, kBonusCpuHogs = 2, kBonusImplants = 3 };

// The names of the extra palettes in the table data.
inline constexpr std::string_view kKernelPanicPalette = "KernelPanicPalette";
inline constexpr std::array<std::string_view, 4> kTenseDeckPalettes = {
    "TenseDeckPalette0", "TenseDeckPalette1", "TenseDeckPalette2", "TenseDeckPalette3"};

}  // namespace tables::delvane
