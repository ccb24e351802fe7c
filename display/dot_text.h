// Dot text: a message is a list of dots, one point each, two points apart, rendered from
// glyph bitmaps. Second series: the dots lie in the 320x30 dot-matrix strip, each with its
// own colour; first series: over the visible playfield, in colour FFh.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "display/table_data.h"

namespace engine {
struct Game;
}

namespace display {

// The dots of the current message. Offsets are points, row x 320 + column; 0 ends the list,
// 1 marks a removed dot. Nothing is ever written past the slots.
struct DotListBlock {
    static constexpr size_t kSlots = 1200;
    static constexpr size_t kFirstSeriesDisplacements = 1020;
    static constexpr uint16_t kEnd = 0, kRemoved = 1;
    std::array<uint16_t, kSlots> offsets{};
    std::array<uint16_t, kSlots> colours{};        // second series: low byte the palette index
    std::array<int16_t, kSlots> displacements{};   // pending wave moves
};

// First series: the points of a page that the dots cover, to be put back.
struct CoveredPointsBlock {
    static constexpr size_t kEntries = 1200;
    struct Entry {
        uint16_t offset;  // byte offset from the view's first byte
        uint8_t plane_mask;
        uint8_t colour;
    };
    struct Page {
        std::array<Entry, kEntries> entries{};
        uint16_t count = 0;
        uint16_t view_origin = 0;  // the page's view origin when the list was filled
    };
    std::array<Page, 2> page{};  // page A, page B
};

// Fonts of show_dmd_message: 0 medium, 1 large, 2 small (centred); 3-5 the same uncentred.
enum DmdFont : uint8_t { kMedium = 0, kLarge = 1, kSmall = 2, kMediumAt = 3, kLargeAt = 4, kSmallAt = 5 };

// Starts a message, replacing the current one (a centred text that does not fit is refused).
void show_dmd_message(engine::Game& g, std::string_view text, uint16_t start, uint8_t effect, uint8_t font);
// The same, marked as the timed-mode countdown's own message.
void show_countdown_message(engine::Game& g, std::string_view text, uint16_t start, uint8_t effect, uint8_t font);

// Render a text into the DotList from its first slot.
void dmd_text_large(engine::Game& g, std::string_view text, uint16_t start);
void dmd_text_medium(engine::Game& g, std::string_view text, uint16_t start);
void dmd_text_small(engine::Game& g, std::string_view text, uint16_t start);
// Render a further text after the last one (absolute start, never centred); nothing before
// the first text has been rendered. Second series: the dots take dmd_dot_colour.
void dmd_append_large(engine::Game& g, std::string_view text, uint16_t start);
void dmd_append_medium(engine::Game& g, std::string_view text, uint16_t start);
void dmd_append_narrow(engine::Game& g, std::string_view text, uint16_t start);

}  // namespace display
