/*
 * Defines DELVANE's fixed data. The gate cells are straight lines of map points, produced at
 * compile time by line_of. The intro lamp list is built by make_attract_lamps. The attract texts
 * are stored in pairs.
 */
#include "tables/delvane/rule_data.h"

namespace tables::delvane {

namespace {
// Point i is (x + dx·i, y + dy·i). For example, line_of<14>(246, 31, -1, 1) runs from (246,31),
// (245,32) and so on to (233,44).
template <size_t N>
constexpr std::array<MapPoint, N> line_of(int x, int y, int dx, int dy) {
    std::array<MapPoint, N> l{};
    for (size_t i = 0; i < N; ++i) l[i] = {int16_t(x + dx * int(i)), int16_t(y + dy * int(i))};
    return l;
}

// Lamp 0 holds the order counter 1, lamps 1-74 start unlit, and byte 75 is the 0xFF end byte.
// After that, lamp 64 is set to blink and entry 69 is cleared to 0, the same as init_player_state
// does.
constexpr std::array<uint8_t, 76> make_attract_lamps() {
    std::array<uint8_t, 76> l{};
    l[0] = 1;
    for (size_t n = 1; n <= 74; ++n) l[n] = shared::kUnlit;
    l[64] = shared::kBlinking;
    l[69] = 0;
    l[75] = 0xFF;
    return l;
}
}  // namespace

const std::array<MapPoint, 14> PlungerGateCells = line_of<14>(246, 31, -1, 1);
const std::array<MapPoint, 16> LowerGateDiagonal = line_of<16>(269, 337, 1, 1);
// The step is (0, 1), so the column keeps x at 286 and covers y 322 to 351.
const std::array<MapPoint, 30> LowerGateColumn = line_of<30>(286, 322, 0, 1);

const std::array<uint8_t, 76> AttractLamps = make_attract_lamps();

const std::array<const char*, 28> AttractTexts = {
    "USE UP/DOWN ARROW KEYS TO",   "VIEW ALL OF THE PLAYFIELD",
    "USE SHIFT KEYS TO CONTROL",   "THE FLIPPERS",
    "SHOOT ALL ICE LANES TO",      "INCREASE ICE-BREAKER COUNT",
    "SHOOT TARGETS NEAR ICE",      "LANES TO OPEN GATE",
    "SHOOT CENTER TARGETS ONCE",   "TO LIGHT IMPLANT LANES",
    "HIT BOTH LIT IMPLANT TARGETS", "WITHIN 3S FOR EXTRA BALL",
    "SPELL PUNK FOR MULTIPLIER",   "INCREASE",
    "SHOOT CPU HOG UP TO 4 TIMES", "TO INCREASE TENSE DECK",
    "SHOOT CPU HOG 5TH TIME FOR",  "ANTI-GRAVITY",
    "SHOOT CPU HOG AGAIN TO",      "MAX OUT CPU",
    "HIT CRYPTO ROLLOVER TO",      "REVERSE BALL EJECT",
    "DELVANE",                     "RIZUROV",
    "DISCOVER THE MYSTERIES",      "OF...",
    "DELVANE",                     "",
};

}  // namespace tables::delvane
