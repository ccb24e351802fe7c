// Where a ball at rest touches one element of a table's picture: the ball box's outline meets
// no wall of its level and the box covers the element's colour and no other trigger colour.
// The whole-game scripts put their balls there.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics.h"

namespace rztest {

// The colours of a table's map that matter here (defaults: PLOMBAR's).
struct SpotColours {
    uint8_t wall_first = 0xD0, wall_last = 0xFD;    // playfield walls
    uint8_t blank_first = 0xD3, blank_last = 0xE6;  // blanked at start-up: no walls
    uint8_t rail_first = 0xA1, rail_last = 0xA7;    // the walls of the ramp level
    uint8_t trigger_first = 0xB5, trigger_last = 0xCF;
};

class Spots {
public:
    Spots(std::vector<uint8_t> map, const SpotColours& colours = {}) : map_(std::move(map)), c_(colours) {}

    // "X Y" of a spot on `colour` for a ball of `level` with x in [x_min, x_max].
    std::string at(uint8_t colour, uint8_t level = 0, int x_min = 0, int x_max = 319) const {
        std::vector<std::pair<int, int>> found;
        for (int y = 1; y < 381; ++y)
            for (int x = std::max(x_min, 1); x <= std::min(x_max, 304); ++x)
                if (clear(x, y, level) && only(x, y, colour)) found.push_back({x, y});
        EXPECT_FALSE(found.empty()) << "no place for colour " << int(colour);
        if (found.empty()) return "0 0";
        const auto [x, y] = found[found.size() / 2];
        return std::to_string(x) + " " + std::to_string(y);
    }

private:
    uint8_t colour(int x, int y) const { return map_[size_t(y) * 320 + size_t(x)]; }
    bool clear(int x, int y, uint8_t level) const {
        for (size_t k = 1; k < engine::PerimeterOffsets.size(); ++k) {
            const uint8_t c = colour(x + engine::PerimeterOffsets[k].column, y + engine::PerimeterOffsets[k].row);
            const bool wall = level ? (c >= c_.rail_first && c <= c_.rail_last)
                                    : (c >= c_.wall_first && c <= c_.wall_last &&
                                       !(c >= c_.blank_first && c <= c_.blank_last));
            if (wall) return false;
        }
        return true;
    }
    bool only(int x, int y, uint8_t wanted) const {
        bool seen = false;
        for (int yy = y; yy < std::min(y + 14, 395); ++yy)
            for (int xx = x; xx < x + 15; ++xx) {
                const uint8_t c = colour(xx, yy);
                if (c == wanted) seen = true;
                else if (c >= c_.trigger_first && c <= c_.trigger_last) return false;
            }
        return seen;
    }
    std::vector<uint8_t> map_;
    SpotColours c_;
};

}  // namespace rztest
