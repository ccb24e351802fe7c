// First series: a table's own score digits and pause picture, checked against the places
// the engine draws them and read back from the status strip of a running game (the strip is
// video memory from offset 0, 80 bytes a row).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "display/table_data.h"
#include "engine/table_def.h"
#include "support.h"

namespace rztest {

// Eleven digits of 12 x 17 points, the blank all in the strip's colour, and a pause picture
// inside the part of the strip that is wiped before and after the pause (points 0-195, rows
// 1-18), so that none of it is left standing once play goes on.
inline void expect_status_pictures_fit(const engine::TableDef& def, const display::TableData& data) {
    ASSERT_EQ(data.digit_sprites.size(), 11u);
    for (const display::SpriteData& d : data.digit_sprites) {
        EXPECT_EQ(d.width(), 12);
        EXPECT_EQ(d.rows, 17);
    }
    const display::SpriteData& blank = data.digit_sprites[10];
    for (int y = 0; y < blank.rows; ++y)
        for (int x = 0; x < blank.width(); ++x)
            ASSERT_EQ(blank.point(x, y), def.status_clear_colour) << "blank digit at " << x << "," << y;
    const display::PointPictureData& pp = data.pause_picture;
    ASSERT_TRUE(pp.data && pp.width > 0 && pp.height > 0);
    EXPECT_GE(pp.y, 1);
    EXPECT_LE(pp.y + pp.height, 19);
    EXPECT_LE(pp.x + pp.width, 196);
}

struct StatusPictures {
    bool digit_zero_drawn = false;  // the score 0 shows the table's digit 0 where its last digit stands
    bool pause_drawn = false;       // the pause picture stands at its place while paused
};

// Starts a one-player game, reads the score's last digit, then presses P and reads the
// pause picture.
inline StatusPictures read_status_pictures(const engine::TableDef& def, const display::TableData& data) {
    constexpr uint8_t kSpace = 0x39, kP = 0x19;
    constexpr uint64_t kStart = 300, kPause = 420;
    const int last_digit_x = 76 + 12 * (def.status_digit_base + 9);
    TableRun run(def, launcher_tail('1', kDriverAt, kBankAt));
    run.host.frame_limit = kPause + 20;
    run.key_at(kStart, kSpace);
    run.key_at(kPause, kP);
    StatusPictures seen;
    const plat::Vga& vga = run.m.vga();
    auto strip = [&](int x, int y) { return vga.plane_byte(x % 4, uint16_t(y * 80 + x / 4)); };
    run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        if (frame == kPause - 10) {
            if (data.digit_sprites.size() != 11) return;
            const display::SpriteData& zero = data.digit_sprites[0];
            bool same = !zero.empty();
            for (int y = 0; y < zero.rows; ++y)
                for (int x = 0; x < zero.width(); ++x)
                    same = same && strip(last_digit_x + x, 2 + y) == zero.point(x, y);
            seen.digit_zero_drawn = same;
        }
        if (frame == kPause + 10) {
            const display::PointPictureData& pp = data.pause_picture;
            bool same = pp.data && pp.width > 0;
            for (int r = 0; same && r < pp.height; ++r)
                for (int c = 0; c < pp.width; ++c) same = same && strip(pp.x + c, pp.y + r) == pp.data[r * pp.width + c];
            seen.pause_drawn = same;
            throw plat::HostAbort{0, "seen"};
        }
    };
    try {
        run.run();
    } catch (const plat::HostAbort&) {
    }
    return seen;
}

// Both of the above: the table's own status pictures fit and are what the game draws.
inline void expect_own_status_pictures(const engine::TableDef& def, const display::TableData& data) {
    expect_status_pictures_fit(def, data);
    const StatusPictures seen = read_status_pictures(def, data);
    EXPECT_TRUE(seen.digit_zero_drawn);
    EXPECT_TRUE(seen.pause_drawn);
}

}  // namespace rztest
