#include "display/dmd.h"

#include "engine/game.h"

namespace display {

// Placeholder until the dot text is built: keeps the message state that others read.
void show_dmd_message(engine::Game& g, std::string_view text, uint16_t start, uint8_t effect,
                      uint8_t font) {
    g.message_text = std::string(text);
    g.message_start = start;
    g.message_font = font;
    g.dmd_effect = effect;
    g.dmd_frame = 1;
}

void dmd_append_medium(engine::Game& g, std::string_view text, uint16_t) {
    g.message_text += '\n';
    g.message_text += text;
}

void restore_covered_points(engine::Game&) {}
void dmd_append_large(engine::Game& g, std::string_view text, uint16_t) {
    g.message_text += '\n';
    g.message_text += text;
}

void animate_dmd(engine::Game& g) {
    if (g.dmd_frame != 0 && g.dmd_frame != 0xFFFF) ++g.dmd_frame;
}

}  // namespace display
