#include "display/score.h"

#include "engine/game.h"

namespace display {

// Placeholders until the score display is built.
void show_score_display(engine::Game&) {}
void refresh_score_display(engine::Game&, uint32_t) {}
void clear_status_area(engine::Game&) {}
void timed_mode_countdown(engine::Game&) {}
void cycle_player_scores(engine::Game&, uint16_t) {}

void format_number(uint32_t value, char* buffer) {
    for (int i = 10; i >= 1; --i) {
        buffer[i] = (value != 0 || i == 10) ? char('0' + value % 10) : ' ';
        value /= 10;
    }
    buffer[11] = 0;
}

}  // namespace display
