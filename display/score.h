// Score display (second series: a message of the dot-matrix strip), status line (first
// series: ball, player and score under the playfield), the timed-mode countdown and the
// decimal formatting of scores.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
struct Game;
}

namespace display {

// A number field as format_number fills it: a blank, ten positions, NUL, and the NUL the
// routine writes two bytes after the last digit.
using NumberBuffer = std::array<char, 13>;

// Second series: starts the score display; first series: redraws the status line.
void show_score_display(engine::Game& g);
// After a score change: second series, rebuilds the score display while it is showing;
// first series, redraws the status line's score (neither in a demo).
void refresh_score_display(engine::Game& g, uint32_t score);

// Writes `value` right-aligned into the ten positions after buffer[0], leading zeros as
// blanks (left untouched), and a NUL after them plus one; callers fill blanks first.
void format_number(uint32_t value, NumberBuffer& buffer);
// The same into a caller's buffer of at least 13 characters.
void format_number(uint32_t value, char* buffer);
// A blank-filled field with the value: " " and ten positions ("          0" for 0).
struct NumberText {
    NumberBuffer buffer;
    std::string_view view() const { return {buffer.data(), 11}; }
};
NumberText number_text(uint32_t value);
// score_text: the 11 characters after the prefix (format_score), or all 15 with "P" and
// the player digit before the number (format_player_score).
void format_score(engine::Game& g, uint32_t value);
void format_player_score(engine::Game& g, uint32_t value, uint8_t player);
// The texts as the score display appends them.
std::string_view score_text_number(const engine::Game& g);
std::string_view score_text_player(const engine::Game& g);

// Second series, each frame of the end-of-game score cycle (f restarts at 200 x players).
void cycle_player_scores(engine::Game& g, uint16_t f);
// Once per frame after the intro: counts the running timed mode down and shows its second.
void timed_mode_countdown(engine::Game& g);
// Writes `value` right-aligned into the ten characters after buffer[0] (leading zeros as
// blanks) and ends the text after them.
void format_number(uint32_t value, char* buffer);
// One frame of the end-of-game score cycle (second series).
void cycle_player_scores(engine::Game& g, uint16_t frame_count);

// ---- first series: the status line ----
// A large-font character straight into the strip, 8 x 7 points, at text column 0-79.
void draw_vram_char(engine::Game& g, uint8_t ch, uint8_t colour, uint8_t column);
// A text whose first byte is its colour, from text column `column` on.
void draw_vram_string(engine::Game& g, std::string_view coloured_text, uint8_t column);
// The value as ten digit sprites on the status line (line 0), or the digits only on line
// 1-4 of the end-of-game list.
void draw_number_sprites(engine::Game& g, uint32_t value, uint8_t line = 0);
// Digit 0-9 or 10 (blank) at status position 0-20 (x 76 + 12N, strip row 2).
void draw_score_digit(engine::Game& g, uint8_t digit, uint8_t position);
// The same at an explicit x and a row of 200 or more from the top of video memory; the
// sprite page base stays 0 afterwards (draw_page = 0) until the next page selection.
void draw_score_digit_at(engine::Game& g, uint8_t digit, uint16_t x, uint16_t row);
// Fills strip rows 1-18, points 0-195, with the table's status colour.
void clear_status_area(engine::Game& g);

}  // namespace display
