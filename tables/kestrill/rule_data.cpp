/*
 * Builds KESTRILL's fixed data: the intro's lamp list (computed once at compile time) and the
 * attract texts.
 */
#include "tables/kestrill/rule_data.h"

namespace tables::kestrill {

namespace {
// Layout: byte 0 is the order counter (1), bytes 1-50 are lamps 1-50, byte 51 is the end byte
// (FFh).
constexpr std::array<uint8_t, 52> make_attract_lamps() {
    std::array<uint8_t, 52> l{};
    l[0] = 1;
    for (int n = 1; n <= 50; ++n) {
        // Lamps 1-13, 16-18, 23-26, 47 and 48 get state 3 and every other lamp gets state 2; for
        // example, lamp 14 gets 2 and lamp 17 gets 3.
        const bool blinking = n <= 13 || (n >= 16 && n <= 18) || (n >= 23 && n <= 26) || n == 47 || n == 48;
        l[size_t(n)] = blinking ? 3 : 2;
    }
    l[51] = 0xFF;
    return l;
}
}  // namespace

const std::array<uint8_t, 52> AttractLamps = make_attract_lamps();

// The grave accent (60h) stands for the apostrophe in the table's texts.
const std::array<const char*, 32> AttractTexts = {
    "USE UP/DOWN ARROW KEYS TO", "VIEW ALL OF THE PLAYFIELD",
    "USE SHIFT KEYS TO CONTROL", "THE FLIPPERS",
    "SHOOT ALL ROLLOVER LANES",  "TO ADVANCE MULTIPLIER",
    "SHOOT BULLSEYE TARGET",     "TO OPEN BASE CAMP",
    "SHOOT LIT BASE CAMP FOR",   "DAY MILLIONS",
    "SHOOT CAT TARGETS TO",      "ADVANCE RAMP",
    "SHOOT LION`S DEON FOR",     "1MIL TIMES MULTIPLIER",
    "SHOOT LEFT RAMP TO LIGHT",  "WATER HOLE",
    "ENTER BASE CAMP TO",        "LIGHT BALL LOCK",
    "LOCK 3 BALLS FOR MULTIPLE", "BALL PLAY",
    "",                          "KESTRILL",
    "DESIGN BY",                 "MAREN OSTVIK",
    "GRAPHICS BY",               "TOBIAS QUENNELL",
    "MUSIC BY",                  "ILSE VARNHOLT",
    "SEARCH THE",                "WILDS OF...",
    "KESTRILL",                  "",
};

}  // namespace tables::kestrill
