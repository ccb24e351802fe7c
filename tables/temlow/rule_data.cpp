/*
 * Defines TEMLOW's out-of-line data: the timed modes' texts, the intro's lamp list built at static
 * initialisation, and the attract texts.
 */
#include "tables/temlow/rule_data.h"

namespace tables::temlow {

const std::array<const char*, 5> TimedModeTexts = {
    "BLOWOUT=X2JACKPOT PIT=JACKPOT", "BLOWOUT=X2JACKPOT PIT=JACKPOT", "ENGINE TUNEUP-SHOOT LEFT RAMP",
    "TIRE BLOWOUT-SHOOT BLOW OUT",   "NEED TO REFUEL-SHOOT PIT",
};

// Entry 0, the order counter, is 1. Lamps 3-21 and 28-46 take the value 3, every other lamp stays
// 0, and entry 61 is the end byte.
const std::array<uint8_t, 62> AttractLamps = [] {
    std::array<uint8_t, 62> l{};
    l[0] = 1;
    for (int n = 3; n <= 21; ++n) l[size_t(n)] = 3;
    for (int n = 28; n <= 46; ++n) l[size_t(n)] = 3;
    l[61] = 0xFF;
    return l;
}();

// Thirteen pairs, each read as two consecutive entries.
const std::array<const char*, 26> AttractTexts = {
    "USE UP/DOWN ARROW KEYS TO",   "VIEW ALL OF THE PLAYFIELD",
    "USE SHIFT KEYS TO CONTROL",   "THE FLIPPERS",
    "SHOOT RIGHT RAMP AT OVER",    "240 MPH TO LIGHT BALL LOCK",
    "SHOOT BLOW OUT HOLE TO",      "ADVANCE MYSTERY BONUS",
    "BLOW OUT HOLE ALSO AWARDS",   "100,000 X # OF TIMES HITS",
    "HITTING THE BUMPER WILL",     "JACKPOT VALUE",
    "WHEN FLASHING, RIGHT RAMP",   "LOCK OR RELEASES BALLS",
    "SHOOT BOTH RAMPS TO LIGHT",   "FINISH LINE SINK HOLE",
    "WHEN FLASHING, FINISH LINE",  "HOLE AWARDS 1ST 2ND OR 3RD",
    "DURING DUAL BALL PLAY, BLOW", "OUT HOLE AWARDS JACKPOT",
    "DURING DUAL BALL PLAY, PIT",  "AWARDS DOUBLE JACKPOT",
    "TEMLOW",                      "RIZUROV",
    "IT IS TIME TO PLAY",          "TEMLOW",
};

}  // namespace tables::temlow
