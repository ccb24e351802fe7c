// A table picture's map read the way its data tests need: the colours under the ball's box
// and every point of one colour.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "display/table_data.h"

namespace rztest {

// The colours under the ball's 15 x 14 box with its top left at (x, y); points off the map
// are left out.
inline std::set<uint8_t> colours_under_ball(const display::TableData& t, int x, int y) {
    std::set<uint8_t> c;
    for (int r = 0; r < 14; ++r)
        for (int k = 0; k < 15; ++k)
            if (x + k >= 0 && x + k < display::kPictureWidth && y + r >= 0 && y + r < display::kPictureHeight)
                c.insert(t.at(x + k, y + r));
    return c;
}

// Every point of the map in `colour`, row by row.
inline std::vector<std::pair<int, int>> points_of(const display::TableData& t, uint8_t colour) {
    std::vector<std::pair<int, int>> p;
    for (int y = 0; y < display::kPictureHeight; ++y)
        for (int x = 0; x < display::kPictureWidth; ++x)
            if (t.at(x, y) == colour) p.push_back({x, y});
    return p;
}

// Lanes told apart by x: the map's patches of `colour` stand in exactly four runs of columns,
// and a ball centred over run i lies inside [lo[i], hi[i]] by its left edge.
inline void expect_lanes_within(const display::TableData& t, uint8_t colour, const int (&lo)[4],
                                const int (&hi)[4]) {
    std::vector<std::pair<int, int>> spans;
    for (int x = 0; x < display::kPictureWidth; ++x) {
        bool here = false;
        for (int y = 0; y < display::kPictureHeight && !here; ++y) here = t.at(x, y) == colour;
        if (!here) continue;
        if (!spans.empty() && spans.back().second == x - 1) spans.back().second = x;
        else spans.push_back({x, x});
    }
    ASSERT_EQ(spans.size(), 4u);
    for (size_t lane = 0; lane < 4; ++lane) {
        const int ball_x = (spans[lane].first + spans[lane].second) / 2 - 7;
        EXPECT_GE(ball_x, lo[lane]) << "lane " << lane;
        EXPECT_LE(ball_x, hi[lane]) << "lane " << lane;
    }
}

}  // namespace rztest
