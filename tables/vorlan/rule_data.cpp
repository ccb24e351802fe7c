/*
 * Builds VORLAN's fixed tables: the lamp list that the intro shows, and the attract texts. The
 * lamp list is computed once when the program starts. Its layout is an order counter of 1, then
 * one state byte for each lamp, then the end byte FFh at index 61.
 */
#include "tables/vorlan/rule_data.h"

#include "tables/vorlan/state.h"

namespace tables::vorlan {

namespace {
// The range checks decide each lamp's byte. For example, lamp 28 gets 2, lamp 40 gets 3 and lamp
// 59 gets 0. The ranges do not overlap, so their order does not matter.
constexpr std::array<uint8_t, 62> make_attract_lamps() {
    std::array<uint8_t, 62> l{};
    l[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) {
        uint8_t state = 3;                           // blinking
        if (n >= 27 && n <= 29) state = 2;           // the bumper lamps
        if (n >= 55 && n <= 57) state = 2;           // the hole lamps
        if (n >= 58) state = 0;                      // never drawn
        l[size_t(n)] = state;
    }
    l[61] = 0xFF;
    return l;
}
}  // namespace

const std::array<uint8_t, 62> AttractLamps = make_attract_lamps();

// The texts are read as pairs at indices 2k and 2k+1. The empty strings at 20 and 31 leave pair 10
// and pair 15 with the single line "VORLAN".
const std::array<const char*, 32> AttractTexts = {
    "USE UP/DOWN ARROW KEYS TO", "VIEW ALL OF THE PLAYFIELD",
    "USE SHIFT KEYS TO CONTROL", "THE FLIPPERS",
    "SHOOT HYPERSPACE TO LIGHT", "1 MILLION FOR A FEW SECS",
    "SPELL ASTEROID TO",         "COLLECT PLANET BONUS",
    "SPELL STAR TO LIGHT",       "MULTIPLIER ADVANCE",
    "SHOOT BALL LOCK TO TOGGLE", "RAIL GATE",
    "SHOOT A BULLSEYE TARGET",   "TOGGLE COMET/ASTEROID",
    "SHOOT ALL BULLSEYES TO",    "LIGHT BALL LOCK",
    "LOCK 3 BALLS TO LIGHT",     "MULTIPLE BALL PLAY",
    "SPELL ABYSS TO ADVANCE",    "LOWER BALL LOCK",
    "",                          "VORLAN",
    "DESIGN BY",                 "THE RIZUROV TEAM",
    "GRAPHICS BY",               "THE RIZUROV TEAM",
    "MUSIC BY",                  "THE RIZUROV TEAM",
    "TRAVEL THROUGH THE",        "SOLAR SYSTEM IN...",
    "VORLAN",                    "",
};

}  // namespace tables::vorlan
