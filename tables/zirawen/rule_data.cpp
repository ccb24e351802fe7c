/*
 * Defines ZIRAWEN's fixed data declared in rule_data.h: the timed-mode texts, the 51 points of the
 * shooter-lane gate, the intro's lamp list and the attract texts. The intro lamp list is computed
 * once, at static initialisation, by a lambda, and init_player_state copies it into the game's
 * attract lamps.
 */
#include "tables/zirawen/rule_data.h"

namespace tables::zirawen {

// Indexed by timed_mode, where 1 is ICE AGE, 2 STAMPEDE and 3 EARTHQUAKE, matching the
// start_timed_mode calls in rules.cpp.
const std::array<const char*, 4> TimedModeTexts = {
    "ICEAGE-SHOOT EGG FOR JACKPOT",
    "ICEAGE-SHOOT EGG FOR JACKPOT",
    "STAMPEDE! - SHOOT TARGETS",
    "EARTHQUAKE - SHOOT LEFT RAMP",
};

// plunger_gate_update passes these points to the shared gate routine, which writes them into the
// map whenever plunger_gate_closed changes.
const std::array<MapPoint, 51> PlungerGateCells = {{
    {190, 3},  {191, 3},  {192, 3},  {193, 3},  {193, 4},  {194, 4},  {195, 4},  {196, 4},  {197, 4},
    {197, 5},  {198, 5},  {199, 5},  {200, 5},  {201, 5},  {201, 6},  {202, 6},  {203, 6},  {204, 6},
    {204, 7},  {205, 7},  {206, 7},  {207, 7},  {207, 8},  {208, 8},  {209, 8},  {210, 8},  {210, 9},
    {211, 9},  {212, 9},  {213, 9},  {213, 10}, {214, 10}, {215, 10}, {215, 11}, {216, 11}, {217, 11},
    {217, 12}, {218, 12}, {219, 12}, {219, 13}, {220, 13}, {221, 13}, {221, 14}, {222, 14}, {223, 14},
    {223, 15}, {224, 15}, {225, 15}, {225, 16}, {226, 16}, {227, 16},
}};

// The intro blinks the dinosaur lights, the T-REX eggs and the egg ladder (every blinking
// lamp lies in the animator's order, 1-50), and lights the T-REX lights and the always-lit
// lamp.
const std::array<uint8_t, 84> AttractLamps = [] {
    // Index n of the array is lamp n, because byte 0 is the order counter and byte 83 is the end
    // byte.
    std::array<uint8_t, 84> l{};
    l[0] = 1;
    // Every lamp first gets 2; the later loops overwrite their ranges, so the last write wins. For
    // example lamp 5 ends at 3, lamp 10 keeps 2, and lamp 60 ends at 1.
    for (int n = 1; n <= 82; ++n) l[size_t(n)] = 2;
    for (int n = 1; n <= 7; ++n) l[size_t(n)] = 3;
    for (int n = 14; n <= 20; ++n) l[size_t(n)] = 3;
    for (int n = 26; n <= 36; ++n) l[size_t(n)] = 3;
    for (int n = 39; n <= 48; ++n) l[size_t(n)] = 3;
    for (int n = 59; n <= 68; ++n) l[size_t(n)] = 1;
    // Lamp 82 was set to 2 by the first loop and is rewritten here, since no range loop reaches
    // it.
    l[82] = 1;
    l[83] = 0xFF;
    return l;
}();

// Read in pairs, so the 28 entries give 14 screens; a pair whose second entry is empty has only
// one line.
const std::array<const char*, 28> AttractTexts = {
    "USE UP/DOWN ARROW KEYS TO",  "VIEW ALL OF THE PLAYFIELD",
    "USE SHIFT KEYS TO CONTROL",  "THE FLIPPERS",
    "SHOOT CAVERN FROM PLUNGER",  "FOR 2 MILLION SKILL SHOOT",
    "SHOOT CAVERN FOR",           "1-2-3-4-5...MILLION",
    "SHOOT EGG HOLE TO INCREASE", "JACKPOT BY 1 MILLION",
    "SHOOT RIGHT RAMP TO LIGHT",  "A TYRANNOSAURUS REX EGG",
    "LIGHT ALL T-REX EGGS FOR",   "EGG NEST AWARD OF 8M",
    "SHOOT VOLCANO LOOP FOR",     "2 MILLION",
    "ILLUMINATE ALL DINOSAUR",    "LIGHTS FOR SPECIAL EVENT",
    "SHOOT LEFT TARGET BANKS",    "TO LIGHT BALL LOCK",
    "LOCK 3 BALLS FOR",           "MULTIPLE BALL PLAY",
    "ZIRAWEN",                    "RIZUROV",
    "PREPARE TO GO BACK IN",      "TIME TO...",
    "ZIRAWEN",                    "",
};

}  // namespace tables::zirawen
