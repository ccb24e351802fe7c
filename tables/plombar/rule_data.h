// PLOMBAR's fixed tables: award values and texts, lamp order, the intro's lamps, the attract
// texts and the places of the toy-chest gates.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tables/shared/rule_kit.h"

namespace tables::plombar {

using shared::kLarge;
using shared::kMedium;
using shared::Message;

// Toy-chest target values (targets 1-4 use the first four).
inline constexpr std::array<uint32_t, 5> ToyChestValues = {1500000, 600000, 200000, 50000, 50000};

struct DisplayToyAward {
    std::string_view text;
    uint32_t value;
};
// By display_toy_level 1-4 (index level - 1).
inline constexpr std::array<DisplayToyAward, 4> DisplayToyAwards = {{
    {"TEDDY BEAR - 100K", 100000},
    {"BASKETBALL - 1M", 1000000},
    {"TOY SWORD - 5M", 5000000},
    {"CONTROLLER - 10M", 10000000},
}};

// By junk_heap_level 1-4 (index level - 1).
inline constexpr std::array<std::string_view, 4> JunkHeapTexts = {"JUNK HEAP-5M", "JUNK HEAP-10M",
                                                                 "JUNK HEAP-15M", "JUNK HEAP-20M"};

// The letters of the title word, one text each.
inline constexpr std::array<std::string_view, 7> TitleLetters = {"P", "L", "O", "M", "B", "A", "R"};

struct Point {
    int16_t x, y;
};
// The lowest row's left point of each toy-chest gate.
inline constexpr std::array<Point, 4> ChestGatePositions = {{{53, 92}, {61, 104}, {70, 120}, {79, 135}}};

// The intro's lamp list: order counter, lamps 1-61, end byte.
extern const std::array<uint8_t, 63> AttractLamps;

// The attract texts, shown in pairs (first line, second line); an empty text is a line
// that the pair does not have.
extern const std::array<const char*, 32> AttractTexts;

// Index of each bonus item in bonus_counts (the order of the tally).
enum BonusIndex : uint8_t { kBonusSuperball = 0, kBonusPaintShop = 1, kBonusSkateboard = 2, kBonusToyExpress = 3 };

}  // namespace tables::plombar
