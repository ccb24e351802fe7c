/*
 * Defines the table's fixed texts and builds its lamp lists when the program is compiled.
 * lamp_list writes order counter 1 at byte 0, then 3 for each lamp 1-60 that its predicate accepts
 * and 0 for the others, then 0xFF at byte 61. Each blinking range is therefore held in one small
 * predicate.
 */
#include "tables/braskett/rule_data.h"

namespace tables::braskett {

// Indexed by the number random_award_index returns (1-13), so entry 0 is never chosen and repeats
// entry 1.
const std::array<const char*, 14> RandomAwardTexts = {
    "ADV BONUS MULTIPLIER", "ADV BONUS MULTIPLIER", "BALL LOCK LIT",      "1 MILLION",
    "2 MILLION",            "3 MILLION",            "POP BUMPERS = 300K", "SUPER SPINS = 300K",
    "DROP TARGETS = 500K",  "5 MILLION",            "FIND LEPRECHAUNS",   "EXTRA BALL IS LIT",
    "BULLSEYE LIT FOR ADVANCE", "15 MILLION",
};

// Indexed by the timed_mode value; entries 0 and 1 hold the same text.
const std::array<const char*, 6> TimedModeTexts = {
    "SUPER SPINS =300K",  "SUPER SPINS =300K",   "RAINBOW TO LIGHT JACKPOT",
    "POP BUMPERS = 300K", "DROP TARGETS = 500K", "FIND LEPRECHAUNS",
};

const std::array<const char*, 5> AdvanceTexts = {
    "ADVANCING TO BLUE MODE",   "ADVANCING TO GREEN MODE", "ADVANCING TO YELLOW MODE",
    "ADVANCING TO ORANGE MODE", "ADVANCING TO RED MODE",
};

namespace {

// Byte n holds lamp n because byte 0 is the order counter. For example, attract_blinks(4) gives
// l[4] = 3, and attract_blinks(3) leaves l[3] = 0.
constexpr LampListBytes lamp_list(bool (*blinks)(int)) {
    LampListBytes l{};
    l[0] = 1;
    for (int n = 1; n <= 60; ++n) l[size_t(n)] = blinks(n) ? 3 : 0;
    l[61] = 0xFF;
    return l;
}

// Inclusive bounds: lamps 4 through 46 blink in the intro.
constexpr bool attract_blinks(int n) { return n >= 4 && n <= 46; }
// Three inclusive ranges, so lamps 37, 38 and 42 stay 0 along with 1-8 and 46-60.
constexpr bool show_blinks(int n) { return (n >= 9 && n <= 36) || (n >= 39 && n <= 41) || (n >= 43 && n <= 45); }

}  // namespace

const LampListBytes AttractLamps = lamp_list(attract_blinks);
// All three show lists come from the same predicate; lamp_show 1-3 picks among them.
const std::array<LampListBytes, 3> LampShowLists = {lamp_list(show_blinks), lamp_list(show_blinks),
                                                    lamp_list(show_blinks)};

// Read two at a time: an even index holds a first line and the next odd index its second line.
const std::array<const char*, 32> AttractTexts = {
    "USE UP/DOWN ARROW KEYS TO",    "VIEW ALL OF THE PLAYFIELD",
    "USE SHIFT KEYS TO CONTROL",    "THE FLIPPERS",
    "PRESS ENTER TO REMOVE",        "THE SCORE BOARD",
    "SHOOT RAMPS AND DROP TARGETS", "TO LIGHT GREEN BULLSEYE",
    "SHOOT LIT GREEN BULLSEYE",     "TO ADVANCE COLOR MODE",
    "ADVANCING COLOR MODE WILL",    "INCREASE JACKPOTS AND AWARDS",
    "SHOOT RAMP TO FLASH A",        "BULLSEYE FOR A FEW SECONDS",
    "HIT FLASHING BULLSEYE TO",     "CATCH A LEPRECHAUN",
    "CATCH 3 LEPRECHAUNS FOR",      "MILLIONS",
    "SHOOT PURPLE BULLSEYE TO",     "LIGHT UP THE CAVE",
    "SHOOT THE LIT CAVE TO",        "LIGHT THE TREASURE HOLE",
    "SHOOT LIT TREASURE HOLE",      "FOR RANDOM AWARD",
    "BRASKETT",                     "RIZUROV",
    "TABLE REBUILT FOR LINUX",      "BY THE RIZUROV PROJECT",
    "RULES, PICTURE AND SOUNDS",    "MADE ANEW FOR THIS TABLE",
    "FOLLOW THE RAINBOW",           "TO THE POT OF GOLD",
};

}  // namespace tables::braskett
