/*
 * Defines GRELLIN's constant data: the eleven timed-mode texts, the intro's lamp list and the
 * thirty attract lines. The lamp list is produced by a constexpr builder in the same layout that
 * init_player_state writes for a player: a leading 1, one state byte per lamp and an FFh end byte.
 */
#include "tables/grellin/rule_data.h"

namespace tables::grellin {

// Eleven entries, indexed by g.timed_mode from 0 to 10, the same length as ModeSeconds and
// ModeLamps.
const std::array<const char*, 11> TimedModeTexts = {
    "SHOOT ANY HOLE FOR MILLIONS",  "SHOOT ANY HOLE FOR MILLIONS", "SHOOT TREASURE RAMP FOR GOLD",
    "SHOOT MYSTERY HOLE",           "BUMPERS WORTH 4X",            "SHARK ATTACK - AIR TO ESCAPE",
    "SHOOT LEFT RAMP TO ADD DIVER", "DANGER - SHOOT 3 RAMPS",      "QUICK, REFILL YOUR AIR",
    "BOTH RAMPS FOR MYSTERY BONUS", "SHOOT TREASURE FOR JACKPOT",
};

namespace {
// The intro lights the table: the holes, modes and bumpers blink, the rest is lit.
constexpr std::array<uint8_t, 62> make_attract_lamps() {
    std::array<uint8_t, 62> l{};
    l[0] = 1;
    for (int n = 1; n <= 60; ++n) {
        uint8_t s = 0;
        // Lamps 1-36 get 3 when their number divides by 3 or lies in 19-27, and 1 otherwise; lamps
        // 37-60 stay 0. For example, n = 4 gives 1, n = 21 gives 3 and n = 40 gives 0.
        if (n <= 36) s = (n % 3 == 0 || (n >= 19 && n <= 27)) ? 3 : 1;
        l[size_t(n)] = s;
    }
    // The FFh byte closes the list, as lamps[kLampCount + 1] does in init_player_state.
    l[61] = 0xFF;
    return l;
}
}  // namespace

const std::array<uint8_t, 62> AttractLamps = make_attract_lamps();

const std::array<const char*, 30> AttractTexts = {
    "USE UP/DOWN ARROW KEYS TO",   "VIEW ALL OF THE PLAYFIELD",
    "USE SHIFT KEYS TO CONTROL",   "THE FLIPPERS",
    "SHOOT REEF UNTIL IT LIGHTS",  "THE TREASURE RAMP",
    "INCREASE TREASURE RAMP VALUE", "BY SHOOTING DROP TARGETS",
    "SHOOT BOTH RAMPS TO LIGHT",   "THE EELS NEST",
    "SHOOT ALL SINK HOLES TO",     "LIGHT AIR SINK HOLE",
    "SHOOT FLASHING ROLLOVER",     "FROM PLUNGER FOR SKILL SHOT",
    "SHOOT ALL ROLLOVER LANES TO", "INCREASE MULTIPLIER UP TO 9X",
    "SHOOT STINGRAY TAIL LANE 5X", "TO QUADRUPLE BUMPER VALUE",
    "SHOOT STINGRAY TAIL LANE 10X", "FOR EXTRABALL",
    "STINGRAY TAIL LANE ALWAYS",   "LIGHTS THE RIGHT RAMP",
    "GRELLIN",                     "RIZUROV",
    "DESIGNED AND BUILT BY",       "THE RIZUROV TEAM",
    "DIVE DEEP, SHOOT THE RAMPS",  "AND FIND THE TREASURE",
    "PRESS SPACE",                 "TO START YOUR DIVE",
};

}  // namespace tables::grellin
