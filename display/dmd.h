// Dot text: messages in the dot-matrix strip (second series) or over the playfield (first).
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
struct Game;
}

namespace display {

// Fonts of show_dmd_message: 0 medium, 1 large, 2 small (centred); 3-5 the same uncentred.
enum DmdFont : uint8_t { kMedium = 0, kLarge = 1, kSmall = 2 };

// Starts a message, replacing the current one.
void show_dmd_message(engine::Game& g, std::string_view text, uint16_t start, uint8_t effect,
                      uint8_t font);
// Renders a further text into the current message at an absolute start offset.
void dmd_append_medium(engine::Game& g, std::string_view text, uint16_t start);
// First series: puts back, on the page about to be drawn, the points the message dots
// covered when that page was last drawn.
void restore_covered_points(engine::Game& g);
void dmd_append_large(engine::Game& g, std::string_view text, uint16_t start);
// One frame of the current message's animation.
void animate_dmd(engine::Game& g);

}  // namespace display
