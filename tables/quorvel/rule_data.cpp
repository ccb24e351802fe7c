#include "tables/quorvel/rule_data.h"

#include <vector>

namespace tables::quorvel {

const std::array<LampRecord, 60> LampRecords = {{
    {95, 12, 0, 0xE4},    // 1 gravity target
    {95, 37, 0, 0x00},    // 2
    {233, 12, 0, 0xE1},   // 3
    {37, 32, 0, 0xE1},    // 4
    {62, 48, 0, 0xE1},    // 5
    {95, 62, 0, 0xE1},    // 6
    {205, 25, 0, 0xE1},   // 7
    {81, 164, 0, 0xE1},   // 8
    {61, 260, 0, 0xE1},   // 9
    {46, 345, 0, 0xE1},   // 10
    {263, 337, 0, 0xE1},  // 11
    {200, 44, 0, 0xEA},   // 12 brains
    {237, 46, 1, 0xE3},   // 13 mine, the lock on level 2
    {293, 79, 0, 0xE8},   // 14 spring
    {159, 64, 0, 0xE9},   // 15 level-three gem, "2,000,000"
    {16, 84, 0, 0xE8},    // 16 teddy
    {124, 85, 0, 0xE6},   // 17 level-two gem
    {77, 96, 0, 0xE1},    // 18
    {178, 100, 0, 0xE1},  // 19
    {231, 103, 0, 0xE1},  // 20
    {130, 112, 0, 0xEA},  // 21 hand
    {25, 113, 0, 0xE1},   // 22
    {296, 116, 0, 0xEA},  // 23 gem
    {222, 133, 1, 0xE7},  // 24 spiked pit
    {100, 150, 1, 0xE1},  // 25
    {153, 165, 1, 0xE1},  // 26
    {281, 143, 0, 0xE4},  // 27 lolly pop
    {38, 146, 1, 0xE3},   // 28 mine
    {186, 142, 1, 0xE3},  // 29 mine
    {116, 174, 2, 0xEB},  // 30-34 the five-target bank
    {136, 174, 2, 0xEC},
    {156, 174, 2, 0xED},
    {176, 174, 2, 0xEE},
    {196, 174, 2, 0xEF},
    {84, 175, 1, 0xEC},   // 35
    {210, 186, 1, 0xED},  // 36
    {0, 0, 0, 0x00},      // 37
    {170, 195, 1, 0xEE},  // 38
    {190, 241, 1, 0xE1},  // 39
    {143, 228, 1, 0xEF},  // 40
    {239, 238, 1, 0xE5},  // 41 ouch
    {51, 66, 0, 0xE1},    // 42
    {58, 271, 0, 0xEA},   // 43 final-sequence hole
    {154, 272, 0, 0x00},  // 44 the repulsor
    {206, 280, 1, 0xE3},  // 45 mine
    {0, 0, 0, 0x00},      // 46
    {0, 0, 0, 0x00},      // 47
    {0, 0, 0, 0x00},      // 48
    {10, 315, 1, 0xE5},   // 49 ouch
    {236, 343, 0, 0xE9},  // 50 level-three gem
    {0, 0, 0, 0x00},      // 51-57: level and hold lamps
    {0, 0, 0, 0x00},
    {0, 0, 0, 0x00},
    {0, 0, 0, 0x00},
    {0, 0, 0, 0x00},
    {0, 0, 0, 0x00},
    {0, 0, 0, 0x00},
    {208, 309, 1, 0xE1},  // 58 shoes
    {0, 0, 0, 0x00},      // 59-60: hold lamps
    {0, 0, 0, 0x00},
}};

namespace {

std::vector<uint32_t> outline(uint16_t w, uint16_t h) {
    std::vector<uint32_t> v;
    for (uint16_t c = 0; c < w; ++c) v.push_back(c);
    for (uint16_t r = 1; r + 1 < h; ++r) {
        v.push_back(uint32_t(r) * 320);
        v.push_back(uint32_t(r) * 320 + w - 1u);
    }
    for (uint16_t c = 0; c < w; ++c) v.push_back(uint32_t(h - 1u) * 320 + c);
    return v;
}

// Shape 1: a plate with a pointed roof (26 x 9): a single point at its top and both roof
// sides steep enough that a ball rolls off (a flat top held a ball, even a dead one), the
// bottom row, and four points inside (67 in all).
std::vector<uint32_t> roofed() {
    auto roof = [](int c) { return c <= 12 ? (8 * (12 - c) + 6) / 12 : (8 * (c - 12) + 6) / 13; };
    std::vector<uint32_t> v;
    auto add = [&](int c, int r) {
        const uint32_t d = uint32_t(r) * 320 + uint32_t(c);
        for (uint32_t e : v)
            if (e == d) return;
        v.push_back(d);
    };
    for (int c = 0; c < 26; ++c) {
        const int r = roof(c);
        add(c, r);
        // the lower of two rows where the roof steps, so the outline has no diagonal gap
        if (c > 0 && roof(c - 1) != r) {
            if (r < roof(c - 1)) add(c, roof(c - 1));
            else add(c - 1, r);
        }
    }
    for (int c = 0; c < 26; ++c) add(c, 8);
    for (const auto& [c, r] : {std::pair{13, 4}, {12, 4}, {14, 4}, {13, 5}}) add(c, r);
    return v;
}

const std::vector<uint32_t>& block() {
    static const std::vector<uint32_t> v = [] {
        std::vector<uint32_t> b;
        for (uint32_t r = 0; r < 4; ++r)
            for (uint32_t c = 0; c < 4; ++c) b.push_back(r * 320 + c);
        return b;
    }();
    return v;
}

}  // namespace

ShapeBox lamp_shape_box(uint16_t shape) {
    if (shape == 1) return {26, 9};
    if (shape == 2) return {16, 11};
    return {4, 4};
}

std::span<const uint32_t> lamp_shape(uint16_t shape) {
    static const std::vector<uint32_t> one = roofed();
    static const std::vector<uint32_t> two = outline(16, 11);
    if (shape == 1) return one;
    if (shape == 2) return two;
    return block();
}

namespace {

// A smooth ramp from a light colour to a dark one and back over 64 entries.
constexpr LevelColours wave(int lr, int lg, int lb, int dr, int dg, int db) {
    LevelColours c{};
    for (int i = 0; i < 64; ++i) {
        const int t = i < 32 ? i : 64 - i;  // 0 light .. 32 dark
        c[size_t(3 * i)] = uint8_t(lr + (dr - lr) * t / 32);
        c[size_t(3 * i + 1)] = uint8_t(lg + (dg - lg) * t / 32);
        c[size_t(3 * i + 2)] = uint8_t(lb + (db - lb) * t / 32);
    }
    return c;
}

}  // namespace

const std::array<LevelColours, 4> LevelPalette = {
    wave(236, 150, 92, 70, 22, 12),     // level 1: browns and reds
    wave(220, 150, 255, 44, 12, 76),    // level 2: purples
    wave(150, 206, 255, 8, 22, 84),     // level 3: blues
    wave(240, 232, 112, 56, 58, 10),    // levels 4 and 5: olive yellows
};

const std::array<const char*, 24> AttractTexts = {
    "USE UP/DOWN ARROW KEYS TO", "VIEW ALL OF THE PLAYFIELD",
    "USE SHIFT KEYS TO CONTROL", "THE FLIPPERS",
    "PRESS ENTER TO REMOVE", "THE SCOREBOARD",
    "THE OBJECTIVE IN QUORVEL", "RIZUROV IS TO COMPLETE",
    "ALL LEVELS OF THE GAME", "AND DISCOVER QUORVEL",
    "TO COMPLETE EACH LEVEL", "CERTAIN TARGET MUST BE HIT",
    "BEWARE OF MINES AND TRAPS", "WHICH DESTROY THE BALL",
    "EACH RAMP OR LANE REWARDS", "A DIFFERENT VALUE",
    "THESE VALUES INCREASE AFTER", "THE COMPLETION OF EACH LEVEL",
    "QUORVEL", "RIZUROV",
    "TABLE AND RULES", "REBUILT FOR LINUX",
    "PICTURE AND SOUNDS", "MADE FOR THIS EDITION",
};

}  // namespace tables::quorvel
