// BRASKETT's fixed tables: colour-mode values, leprechaun sets, the random award's texts,
// the timed modes, the intro's lamps, the lamp shows and the attract texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tables::braskett {

// By colour_mode 0-5 (above 5 read as 5): the jackpot after a payout and a bank's value.
inline constexpr std::array<uint32_t, 6> ColourModeJackpot = {3000000, 5000000, 7000000, 10000000, 20000000, 49980000};
inline constexpr std::array<uint32_t, 6> ColourModeBank = {500000, 1000000, 1500000, 2000000, 2500000, 5000000};
// By leprechaun_sets 0-4 (above 4 read as 4).
inline constexpr std::array<uint32_t, 5> LeprechaunBonus = {0, 4000000, 12000000, 35000000, 35000000};
// By the new multiplier 2-5 (index m - 2).
inline constexpr std::array<const char*, 4> MultiplierTexts = {"2X", "3X", "4X", "5X"};
// By award index 0-13 (above 13 read as 13).
extern const std::array<const char*, 14> RandomAwardTexts;
// By timed_mode 0-5 (entry 5 belongs to no mode that a rule starts).
extern const std::array<const char*, 6> TimedModeTexts;
// "ADVANCING TO ... MODE" by the new colour_mode 1-5 (index mode - 1).
extern const std::array<const char*, 5> AdvanceTexts;
// The two lamps of each colour mode's pair, by colour_mode 1-5 (index mode - 1); the pair
// above RED is 19 and 25.
inline constexpr std::array<std::array<uint8_t, 2>, 6> ModeLampPairs = {{{24, 30}, {23, 29}, {22, 28}, {21, 27}, {20, 26}, {19, 25}}};

// The bonus items in bonus_counts.
enum BonusIndex : uint8_t { kColourAdvances = 0, kTargetBanks = 1, kSkyRamps = 2, kRainbowLanes = 3 };

// A lamp list: order counter, lamps 1-60, end byte.
using LampListBytes = std::array<uint8_t, 62>;
// The intro's lamps: 4-46 blinking.
extern const LampListBytes AttractLamps;
// The three LampShowLists (the same content): 9-36, 39-41 and 43-45 blinking.
extern const std::array<LampListBytes, 3> LampShowLists;

// The attract texts, in pairs (first line, second line); the last three pairs are credits.
extern const std::array<const char*, 32> AttractTexts;

}  // namespace tables::braskett
