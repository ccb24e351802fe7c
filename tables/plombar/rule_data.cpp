/*
 * Builds the intro's lamp list at compile time and holds the attract texts. The list is an order
 * counter of 1, then a state byte for each of lamps 1-61, then an FFh end byte. Lamps 11-15 and
 * 41-46 get state 2 and all the others get state 3.
 */
#include "tables/plombar/rule_data.h"

namespace tables::plombar {

namespace {
// 63 bytes: one counter byte, 61 lamp bytes and one end byte at index 62.
constexpr std::array<uint8_t, 63> make_attract_lamps() {
    std::array<uint8_t, 63> l{};
    l[0] = 1;
    for (int n = 1; n <= 61; ++n) {
        // For example, n = 12 and n = 44 give 2, while n = 16 gives 3.
        const bool unlit = (n >= 11 && n <= 15) || (n >= 41 && n <= 46);
        l[size_t(n)] = unlit ? 2 : 3;
    }
    l[62] = 0xFF;
    return l;
}
}  // namespace

const std::array<uint8_t, 63> AttractLamps = make_attract_lamps();

const std::array<const char*, 32> AttractTexts = {
    "USE UP/DOWN ARROW KEYS TO", "VIEW ALL OF THE PLAYFIELD",
    "USE SHIFT KEYS TO CONTROL", "THE FLIPPERS",
    "SHOOT ALL ROLLOVER LANES",  "TO ADVANCE MULTIPLIER",
    "SPELL PLOMBAR TO",          "LIGHT JACKPOT",
    "SPELL GAME TO LIGHT",       "BALL LOCK AND JUNK HEAP",
    "SHOOT CLOWN TARGETS TO",    "LIGHT A DISPLAY TOY",
    "ADVANCE ASSEMBLY LINE",     "TO INCREASE AWARDS",
    "SHOOT LEFT RAMP TO LIGHT",  "SUPERBALL LANE",
    "SPELL SHOP TO LIGHT",       "BALL LOCK",
    "LOCK 3 BALLS FOR MULTIPLE", "BALL PLAY",
    "",                          "PLOMBAR",
    "DESIGN BY",                 "THE RIZUROV TEAM",
    "GRAPHICS BY",               "THE RIZUROV TEAM",
    "MUSIC BY",                  "THE RIZUROV TEAM",
    "EXPLORE THE",               "MYSTERIES OF...",
    "PLOMBAR",                   "",
};

}  // namespace tables::plombar
