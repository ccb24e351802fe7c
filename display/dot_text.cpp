/*
 * Turns message text into the DotList: each lit bit of a character's glyph becomes one offset,
 * written in slot order, and three end words close the list. show_message checks and centres a
 * text, resets the effect state and displacements, renders from slot 0, and records the text,
 * start and font. The dmd_text_* calls only render from slot 0, and the dmd_append_* calls go on
 * from dot_list_end. dot_list_end and dot_list_rendered carry the position from one render to the
 * next append.
 */
#include "display/dot_text.h"

#include <algorithm>

#include "display/video.h"
#include "engine/game.h"

namespace display {

namespace {

using engine::Game;

// Dots stop three slots before the end, so that the three end words always fit.
constexpr size_t kDotCapacity = DotListBlock::kSlots - 3;
// Limits only the centred fonts 0-2; uncentred texts are cut only by the list capacity.
constexpr size_t kMaxCentredCharacters = 30;
constexpr uint16_t kLineWidth = 320;

// How a text is drawn: the glyph set, the columns used of each glyph, its rows and the
// advance from one character to the next.
struct Face {
    const FontData& font;
    uint8_t columns;
    uint8_t rows;
    uint8_t advance;
};

enum class FaceKind { Large, Medium, Small, Narrow };

// Narrow uses the small glyphs, keeps only their first three columns and advances 7 points.
Face face(const Game& g, FaceKind kind) {
    const FontSet& f = *g.fonts;
    switch (kind) {
        case FaceKind::Large: return {f.large, 7, 7, 16};
        case FaceKind::Medium: return {f.medium, 5, 5, 11};
        case FaceKind::Small: return {f.small, 4, 5, 8};
        case FaceKind::Narrow: break;
    }
    return {f.small, 3, 5, 7};
}

std::string_view up_to_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Renders `text` into the DotList from `slot`: the dots of each glyph column by column,
// top to bottom; then three end words. `colour_dots`: each dot takes dmd_dot_colour.
void render(Game& g, const Face& face, std::string_view text, uint16_t start, size_t slot, bool colour_dots) {
    DotListBlock& list = g.DotList;
    slot = std::min(slot, kDotCapacity);
    for (const char ch : up_to_nul(text)) {
        uint8_t code = uint8_t(ch);
        // In the second series, codes above 60h lose 20h, so a-z use the glyphs of A-Z.
        if (!g.first_series() && code > 0x60) code = uint8_t(code - 0x20);
        const uint8_t* glyph = face.font.glyph(code);
        for (unsigned col = 0; col < face.columns; ++col)
            for (unsigned row = 0; row < face.rows; ++row) {
                if (!(glyph[row] & (0x80u >> col))) continue;
                if (slot >= kDotCapacity) continue;  // a text too long for the list loses its end
                list.offsets[slot] = uint16_t(start + 2 * col + 640 * row);
                if (colour_dots) list.colours[slot] = g.dmd_dot_colour;
                ++slot;
            }
        start = uint16_t(start + face.advance);
        // These are set once per character, so an empty text leaves both fields as they were.
        g.dot_list_end = uint16_t(slot);
        g.dot_list_rendered = true;
    }
    for (size_t i = 0; i < 3; ++i) list.offsets[slot + i] = DotListBlock::kEnd;
}

// A text from the first slot: the list starts again, also when the text has no dots, so that
// appends follow it.
void render_text(Game& g, const Face& face, std::string_view text, uint16_t start) {
    g.dot_list_end = 0;
    g.dot_list_rendered = true;
    render(g, face, text, start, 0, false);
}

// The text joins message_text even when nothing is drawn. Both fields are read and cleared first,
// and render sets them again only if the text has a character. After an empty append, further
// appends draw nothing until a text is rendered from slot 0.
void append(Game& g, const Face& face, std::string_view text, uint16_t start) {
    g.message_text += '\n';
    g.message_text += up_to_nul(text);
    const uint16_t from = g.dot_list_end;
    const bool rendered = g.dot_list_rendered;
    g.dot_list_end = 0;
    g.dot_list_rendered = false;
    if (!rendered) return;
    render(g, face, text, start, from, !g.first_series());
}

void show_message(Game& g, std::string_view text, uint16_t start, uint8_t effect, uint8_t font, bool countdown) {
    static constexpr std::string_view kDemoText = "\x02" "DEMO";
    // In demo mode, tables with this flag show the fixed demo text instead: large, still, at 57600
    // (row 180).
    if (g.table.demo_replaces_messages && g.demo_mode) {
        text = kDemoText;
        start = 57600;
        effect = 0;
        font = kLarge;
    }
    text = up_to_nul(text);
    const bool second = !g.first_series();
    if (second) g.glint_position = -8;

    const uint16_t given_start = start;
    FaceKind kind;
    // Fonts 0-2 are centred on the 320-point line. For example, 10 large characters are 160 points
    // wide, so start moves by 80 + 1 = 81. A text over 30 characters or 320 points is refused and
    // the current message stays, though the second series still sets score_display_state to 0.
    if (font <= kSmall) {
        kind = font == kSmall ? FaceKind::Small : font == kMedium ? FaceKind::Medium : FaceKind::Large;
        const unsigned width = unsigned(text.size()) * face(g, kind).advance;
        if (text.size() > kMaxCentredCharacters || width > kLineWidth) {
            if (second) g.score_display_state = 0;
            return;
        }
        start = uint16_t(start + (kLineWidth - width) / 2 + 1);
    } else {
        // Fonts 3 and up keep the given start; f 0-2 pick medium, large and small as fonts 0-2 do,
        // and any higher font number gives large.
        const uint8_t f = uint8_t(font - 3);
        kind = f == kSmall ? FaceKind::Small : f == kMedium ? FaceKind::Medium : FaceKind::Large;
    }

    g.dmd_phase = 0;
    g.dmd_effect = effect;
    render_text(g, face(g, kind), text, start);
    DotListBlock& list = g.DotList;
    const size_t displacements = second ? DotListBlock::kSlots : DotListBlock::kFirstSeriesDisplacements;
    // Only the slots the waves move are cleared: 1020 in the first series, all 1200 in the second.
    std::fill_n(list.displacements.begin(), displacements, int16_t(0));
    if (second) list.colours.fill(g.dmd_dot_colour);
    // animate_dmd does nothing while this is 0; 1 starts the effect's frame count.
    g.dmd_frame = 1;
    const auto& c = g.table.message_colour;
    set_palette_entry(g, 0xFF, c[0], c[1], c[2]);
    if (second) g.score_display_state = 0;
    // mode_tick is set to -50 only when the table has this flag, the message is not the
    // countdown's own, and timed_mode is non-zero.
    if (g.table.message_delays_countdown && !countdown && g.timed_mode != 0) g.mode_tick = -50;

    g.message_text.assign(text);
    // The uncentred start is kept, and fonts 3-5 are stored as 0-2.
    g.message_start = given_start;
    g.message_font = kind == FaceKind::Small ? kSmall : kind == FaceKind::Medium ? kMedium : kLarge;
}

}  // namespace

void show_dmd_message(Game& g, std::string_view text, uint16_t start, uint8_t effect, uint8_t font) {
    show_message(g, text, start, effect, font, false);
}

void show_countdown_message(Game& g, std::string_view text, uint16_t start, uint8_t effect, uint8_t font) {
    show_message(g, text, start, effect, font, true);
}

void dmd_text_large(Game& g, std::string_view text, uint16_t start) {
    render_text(g, face(g, FaceKind::Large), text, start);
}
void dmd_text_medium(Game& g, std::string_view text, uint16_t start) {
    render_text(g, face(g, FaceKind::Medium), text, start);
}
void dmd_text_small(Game& g, std::string_view text, uint16_t start) {
    render_text(g, face(g, FaceKind::Small), text, start);
}

void dmd_append_large(Game& g, std::string_view text, uint16_t start) { append(g, face(g, FaceKind::Large), text, start); }

void dmd_append_medium(Game& g, std::string_view text, uint16_t start) {
    Face f = face(g, FaceKind::Medium);
    // The medium append takes its advance from the table instead of the face's 11.
    f.advance = g.table.append_medium_advance;
    append(g, f, text, start);
}

void dmd_append_narrow(Game& g, std::string_view text, uint16_t start) {
    append(g, face(g, FaceKind::Narrow), text, start);
}

}  // namespace display
