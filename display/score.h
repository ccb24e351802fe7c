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

}  // namespace display
