// Score display (second series) and status line (first series).
#pragma once

#include <cstdint>

namespace engine {
struct Game;
}

namespace display {

void show_score_display(engine::Game& g);
// After a score change, with the new score.
void refresh_score_display(engine::Game& g, uint32_t score);
// First series: clears the texts of the status line (not the score digits).
void clear_status_area(engine::Game& g);
// Once per frame of play: the running timed mode's seconds.
void timed_mode_countdown(engine::Game& g);
// Writes `value` right-aligned into the ten characters after buffer[0] (leading zeros as
// blanks) and ends the text after them.
void format_number(uint32_t value, char* buffer);
// One frame of the end-of-game score cycle (second series).
void cycle_player_scores(engine::Game& g, uint16_t frame_count);

}  // namespace display
