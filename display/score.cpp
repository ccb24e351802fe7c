/*
 * Formats scores as decimal text and shows them. The first series draws ball and player as
 * large-font text straight into video memory and the score as digit sprites on the status line;
 * the second series builds dot-matrix messages. ten_positions feeds format_number's right-aligned
 * field to format_score, number_text and draw_number_sprites. format_score and format_player_score
 * leave their text in g.score_text, which the score_text_ views read, so each format call must
 * come before its view is appended. show_strip_scores sets score_display_state, and only then does
 * refresh_score_display rebuild the strip display after a score change.
 */
#include "display/score.h"

#include <algorithm>

#include "display/dmd.h"
#include "display/sprites.h"
#include "display/video.h"
#include "engine/game.h"

namespace display {

namespace {

using engine::Game;

// Index of the blank in a digit table, right after the digits 0-9 at entries 0-9.
constexpr uint8_t kBlankDigit = 10;
// score_text[4..14] holds a blank and the ten positions and [15] the NUL; format_player_score
// writes 'P' and the player digit further left.
constexpr size_t kPrefix = 4;  // score_text: prefix characters before format_score's text

// Callers pass 0-9.
char digit_char(unsigned d) { return char('0' + d); }

// ---- digit sprites of the status line ----

// Stand-in digits while a table has none of its own: 12 x 17 points (3 bytes per plane
// row), seven segments in a light colour on the status line's background.
std::vector<PlanarSprite> stand_in_digits(uint8_t background) {
    constexpr uint16_t kBytes = 3, kRows = 17, kWidth = 12;
    // Segments a b c d e f g as bits 0-6, for 0-9; the blank has none.
    static constexpr uint8_t kSegments[11] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x00};
    constexpr uint8_t kLit = 0x3F;
    std::vector<PlanarSprite> digits;
    for (const uint8_t s : kSegments) {
        // Bars in points: horizontal ones span x 3-8 at rows 1-2, 7-8 and 14-15, vertical ones x
        // 1-2 or 9-10 over rows 2-8 or 8-15; '1' (06h) lights only x 9-10 from row 2 to 15.
        auto lit = [s](int x, int y) {
            const bool top = y >= 1 && y <= 2, mid = y >= 7 && y <= 8, bottom = y >= 14 && y <= 15;
            const bool across = x >= 3 && x <= 8;
            const bool left = x >= 1 && x <= 2, right = x >= 9 && x <= 10;
            const bool upper = y >= 2 && y <= 8, lower = y >= 8 && y <= 15;
            return ((s & 0x01) && top && across) || ((s & 0x02) && right && upper) || ((s & 0x04) && right && lower) ||
                   ((s & 0x08) && bottom && across) || ((s & 0x10) && left && lower) || ((s & 0x20) && left && upper) ||
                   ((s & 0x40) && mid && across);
        };
        PlanarSprite d{0, 0, kBytes, kRows, std::vector<uint8_t>(size_t(kRows) * 4 * kBytes)};
        // Each row holds 4 plane rows of 3 bytes; point x lands in plane x & 3, byte x >> 2, so 3
        // bytes cover the 12 points, and every byte gets either the lit colour or the background.
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kWidth; ++x)
                d.data[(size_t(y) * 4 + size_t(x & 3)) * kBytes + size_t(x >> 2)] = lit(x, y) ? kLit : background;
        digits.push_back(std::move(d));
    }
    return digits;
}

// The record of a digit (0-9, 10 the blank), with its place written into it.
PlanarSprite& digit_at(Game& g, uint8_t digit, uint16_t x, uint16_t y) {
    std::vector<PlanarSprite>& digits = g.VideoData.sprites.digits;
    if (digits.size() < 11) digits = stand_in_digits(g.table.status_clear_colour);
    // Digits above 10 draw as the blank. The returned record is shared, so its x and y hold the
    // place of the latest draw.
    PlanarSprite& d = digits[std::min<uint8_t>(digit, kBlankDigit)];
    d.x = x;
    d.y = y;
    return d;
}

// The ten positions of a number: ' ' before the first digit.
NumberBuffer ten_positions(uint32_t value) {
    NumberBuffer b;
    // Blanks first, because format_number leaves leading zero positions untouched; b[11] gets the
    // terminator format_number skips. 1234 leaves b[1..6] blank and puts 1-4 in b[7..10].
    b.fill(' ');
    b[11] = 0;
    format_number(value, b);
    return b;
}

// The text of a seconds count: tens digit (blank for 0) and units digit.
std::array<char, 3> seconds_text(uint16_t seconds) {
    // 45 gives "45" and 7 gives " 7"; the caller caps seconds at 99 so the tens stay one digit.
    return {seconds / 10 ? digit_char(seconds / 10) : ' ', digit_char(seconds % 10), 0};
}

// Players count from 1, so save area 0 belongs to player 1.
uint32_t saved_score(const Game& g, unsigned player) { return g.PlayerSaveAreas[player - 1].score(); }

void show_status_line(Game& g) {
    // A demo shows only DEMO, and a tilt draws nothing and may end the timed mode; in both cases
    // the status line keeps its old text.
    if (g.demo_mode) {
        show_dmd_message(g, "DEMO", 57600, kStill, kLarge);
        return;
    }
    if (g.tilted) {
        if (g.table.tilt_clears_timed_mode) g.timed_mode = 0;
        return;
    }
    // The first byte is the colour draw_vram_string reads; index 1 + 5 is text position 5, one
    // blank after BALL. Column 40 starts the strip's second text row. Balls above 9 show 9.
    char ball[] = "\x5F" "BALL    ";
    ball[1 + 5] = digit_char(std::min<unsigned>(g.ball_number, 9));
    draw_vram_string(g, ball, 40);
    char player[] = "\x62" "PLAYER       ";
    player[1 + 7] = digit_char(g.current_player % 10);
    draw_vram_string(g, player, 48);
    refresh_score_display(g, g.PlayerState.score());
}

void show_strip_scores(Game& g) {
    if (g.demo_mode) {
        show_dmd_message(g, "DEMO", 320, kStill, kLarge);
    } else if (g.tilted) {
        if (g.table.tilt_clears_timed_mode) g.timed_mode = 0;
    } else {
        // Ball digit at index 5 and player digit at 15; the line uses the table's colour, then
        // 0xFF again for the score.
        char line[] = "BALL    PLAYER  ";
        line[5] = digit_char(std::min<unsigned>(g.ball_number, 9));
        line[15] = digit_char(g.current_player % 10);
        g.dmd_dot_colour = g.table.score_line_colour;
        show_dmd_message(g, line, 546, kStill, kSmall);
        g.dmd_dot_colour = 0xFF;
        format_score(g, g.PlayerState.score());
        dmd_append_large(g, score_text_number(g), 1095);
        g.dmd_dot_colour = g.table.other_scores_colour;
        // Other players' saved scores stack from 6390, 110 apart, skipping the current player:
        // with three players and player 2 up, players 1 and 3 go to 6390 and 6500.
        uint16_t at = 6390;
        for (unsigned p = 1; p <= 4 && p <= g.player_count; ++p) {
            if (p == g.current_player) continue;
            format_player_score(g, saved_score(g, p), uint8_t(p));
            dmd_append_narrow(g, score_text_player(g), at);
            at = uint16_t(at + 110);
        }
    }
    // Set on every branch, demo and tilt included, so later refresh_score_display calls rebuild
    // this display.
    g.score_display_state = 1;
    g.dmd_dot_colour = 0xFF;
}

}  // namespace

void show_score_display(Game& g) {
    if (g.first_series())
        show_status_line(g);
    else
        show_strip_scores(g);
}

void refresh_score_display(Game& g, uint32_t score) {
    // In the second series, while score_display_state is still 0 a score change redraws nothing.
    if (g.demo_mode) return;
    if (g.first_series())
        draw_number_sprites(g, score);
    else if (g.score_display_state != 0)
        show_score_display(g);
}

void format_number(uint32_t value, NumberBuffer& buffer) { format_number(value, buffer.data()); }

// Each power from 10^9 down to 10 is subtracted repeatedly to count its digit; zeros before the
// first nonzero digit are skipped. pos ends at 10, where the units digit always goes, even for 0,
// and the NUL lands at 12, leaving buffer[11] as the caller set it.
void format_number(uint32_t value, char* buffer) {
    size_t pos = 1;
    bool started = false;
    for (uint32_t power = 1000000000; power >= 10; power /= 10, ++pos) {
        unsigned d = 0;
        while (value >= power) {
            value -= power;
            ++d;
        }
        if (d != 0 || started) {
            buffer[pos] = digit_char(d);
            started = true;
        }
    }
    buffer[pos] = digit_char(value);
    buffer[pos + 2] = 0;
}

NumberText number_text(uint32_t value) { return {ten_positions(value)}; }

void format_score(Game& g, uint32_t value) {
    const NumberBuffer b = ten_positions(value);
    // score_text[4..14] receives b[0..10], the blank and the ten positions.
    std::copy_n(b.begin(), 11, g.score_text.begin() + kPrefix);
    g.score_text[15] = 0;
}

void format_player_score(Game& g, uint32_t value, uint8_t player) {
    // Clears the prefix too, where 'P' and the digit of an earlier call may sit.
    std::fill_n(g.score_text.begin(), 15, ' ');
    format_score(g, value);
    // first stops at the first digit, at most 14. For 1234 the digits sit at 11-14, so 'P' goes to
    // 8 and the player digit to 9, one blank before the number; a ten-digit score puts 'P' at 2.
    size_t first = kPrefix + 1;
    while (first < kPrefix + 10 && g.score_text[first] == ' ') ++first;
    g.score_text[first - 3] = 'P';
    g.score_text[first - 2] = digit_char(player % 10);
}

std::string_view score_text_number(const Game& g) { return {g.score_text.data() + kPrefix, 11}; }
std::string_view score_text_player(const Game& g) { return {g.score_text.data(), 15}; }

void cycle_player_scores(Game& g, uint16_t f) {
    unsigned player;
    switch (f) {
        // Frames 3, 200, 400 and 600 each start one player's page; other frames change nothing,
        // and a player beyond player_count is skipped.
        case 3: player = 1; break;
        case 200: player = 2; break;
        case 400: player = 3; break;
        case 600: player = 4; break;
        default: return;
    }
    if (player > g.player_count) return;
    char title[] = "PLAYER 1";
    title[7] = digit_char(player);
    g.dmd_dot_colour = g.table.score_cycle_colour;
    show_dmd_message(g, title, 2464, kHoldScatter, kLarge);
    dmd_append_large(g, number_text(saved_score(g, player)).view(), 2704);
    g.dmd_dot_colour = 0xFF;
}

void timed_mode_countdown(Game& g) {
    // mode_seconds 0 means no countdown; mode_tick counts calls, so 60 calls make one second.
    if (g.mode_seconds == 0) return;
    if (++g.mode_tick < 60) return;
    g.mode_tick = 0;
    // At zero the mode's end lamp is lit if the table lists one and its index stays below kMaxSize
    // - kLampList. The rules are told which mode ended, and only then is timed_mode cleared.
    if (--g.mode_seconds == 0) {
        const uint8_t mode = g.timed_mode;
        const uint8_t lamp = mode < g.table.mode_end_lamps.size() ? g.table.mode_end_lamps[mode] : 0;
        if (lamp != 0 && lamp < engine::PlayerStateBlock::kMaxSize - engine::PlayerStateBlock::kLampList)
            g.PlayerState.lamp_list()[lamp] = 1;
        g.rules->timed_mode_ended(g, mode);
        g.timed_mode = 0;
        return;
    }
    // Caps both the kept count and the shown value at 99 so seconds_text has two digits.
    g.mode_seconds = std::min<uint16_t>(g.mode_seconds, 99);
    const auto seconds = seconds_text(g.mode_seconds);
    const std::string_view text =
        g.timed_mode < g.table.timed_mode_text_count ? g.table.timed_mode_texts[g.timed_mode] : "";
    if (g.first_series()) {
        show_countdown_message(g, text, 320, kHoldScatter, kMedium);
        dmd_append_large(g, seconds.data(), 4803);
        return;
    }
    show_countdown_message(g, text, 5440, kHoldScatter, kMedium);
    dmd_append_large(g, seconds.data(), 760);
    // Mode 2 on tables that ask for it adds the current score in medium font, dot colour 8, reset
    // to 0xFF after.
    if (g.timed_mode == 2 && g.table.countdown_mode2_score) {
        g.dmd_dot_colour = 8;
        format_score(g, g.PlayerState.score());
        dmd_append_medium(g, score_text_number(g), 1135);
        g.dmd_dot_colour = 0xFF;
    }
}

void draw_vram_char(Game& g, uint8_t ch, uint8_t colour, uint8_t column) {
    // Columns 0-39 fill the text row from strip row 2, 40-79 the one from row 10, 8 points each:
    // column 45 starts at point 40, byte 10. Characters outside 20h-9Fh draw the glyph of 20h.
    if (column >= 80) return;
    uint8_t glyph_number = uint8_t(ch - 0x20);
    if (glyph_number >= 0x80) glyph_number = 0;
    const uint8_t* glyph = g.fonts->large.glyph(uint8_t(0x20 + glyph_number));
    const uint16_t x = column < 40 ? 8 * column : 8 * (column - 40);
    const uint16_t top = column < 40 ? 2 : 10;
    // Each glyph row's BitReverse entry is split into nibbles: the low one selects the planes, and
    // so the points, written at byte at, the high one those at at + 1; empty nibbles are skipped.
    for (uint16_t r = 0; r < 7; ++r) {
        const uint8_t bits = g.VideoData.BitReverse[glyph[r]];
        const uint16_t at = uint16_t((top + r) * kRowBytes + x / 4);
        for (int half = 0; half < 2; ++half) {
            const uint8_t mask = uint8_t(half ? bits >> 4 : bits & 0x0F);
            if (!mask) continue;
            map_mask(g, mask);
            g.m.wr8(plat::FarPtr(kVideoSegment, uint16_t(at + half)), colour);
        }
    }
    map_mask(g, 0x0F);
}

void draw_vram_string(Game& g, std::string_view coloured_text, uint8_t column) {
    // The first byte is the colour and is not drawn; a NUL ends the text early, and draw_vram_char
    // drops columns past 79.
    if (coloured_text.empty()) return;
    const uint8_t colour = uint8_t(coloured_text[0]);
    for (const char c : coloured_text.substr(1)) {
        if (c == 0) break;
        draw_vram_char(g, uint8_t(c), colour, column++);
    }
}

void draw_number_sprites(Game& g, uint32_t value, uint8_t line) {
    const NumberBuffer b = ten_positions(value);
    for (unsigned k = 0; k < 10; ++k) {
        const char c = b[1 + k];
        const uint8_t digit = c == ' ' ? kBlankDigit : uint8_t(c - '0');
        if (line == 0) {
            if (k >= g.table.status_digits_first) draw_score_digit(g, digit, uint8_t(g.table.status_digit_base + k));
        } else if (digit != kBlankDigit) {
            draw_score_digit_at(g, digit, uint16_t(141 + 12 * k), uint16_t(275 + 20 * (line - 1)));
        }
    }
}

void draw_score_digit(Game& g, uint8_t digit, uint8_t position) {
    // Positions above 20 draw at 20, x = 76 + 240 = 316.
    position = std::min<uint8_t>(position, 20);
    blit_sprite(g, digit_at(g, digit, uint16_t(76 + 12 * position), 2));  // row 2: in the strip
}

void draw_score_digit_at(Game& g, uint8_t digit, uint16_t x, uint16_t row) {
    // draw_page is 0 from here on, also when the row check below returns.
    g.VideoData.draw_page = 0;  // rows counted from the top of video memory
    if (row >= g.VideoData.RowOffsets.size()) return;
    blit_sprite(g, digit_at(g, digit, x, row));
}

void clear_status_area(Game& g) {
    // Only the first series has a status strip.
    if (!g.first_series()) return;
    map_mask(g, 0x0F);
    // 49 bytes per row with all planes enabled cover points 0-195; each byte write sets all four
    // of its points.
    for (uint16_t r = 1; r <= 18; ++r)
        for (uint16_t b = 0; b < 49; ++b)
            g.m.wr8(plat::FarPtr(kVideoSegment, uint16_t(r * kRowBytes + b)), g.table.status_clear_colour);
}

}  // namespace display
