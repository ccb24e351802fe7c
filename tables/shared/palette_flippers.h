// Palette-drawn flippers: every position of both flippers is painted into the playfield
// picture in its own set of colours (left D3h-DCh, right DDh-E6h), and a position is shown
// by giving its colours the flipper colour and the flipper's other colours the background
// colour. A flipper then moves with ten DAC writes and no blit, in both pages at once.
//
// A table with these flippers supplies a FlipperPalette and answers the engine's
// TableRules::draw_flippers_palette hook with draw_flippers_palette below; when the launcher's
// fourth option does not choose the palette way, the hook returns false and the engine's
// draw_flippers draws the sprite frames.
#pragma once

#include <array>
#include <cstdint>

namespace engine {
struct Game;
}

namespace tables::shared {

constexpr uint8_t kLeftFlipperColour = 0xD3;   // D3h-DCh: the left flipper's ten colours
constexpr uint8_t kRightFlipperColour = 0xDD;  // DDh-E6h: the right flipper's ten colours
constexpr uint8_t kFlipperColours = 10;

// One entry of a frame's record: a palette colour and its value; a value at or above the
// table's threshold shows the colour in the flipper colour.
struct PaletteFrameEntry {
    uint8_t colour = 0;
    uint8_t value = 0;
};
using PaletteFrameRecord = std::array<PaletteFrameEntry, kFlipperColours>;
// FlipperPaletteFrames: by frame, 0-3 the left flipper from up to rest, 4-7 the right one.
using FlipperPaletteFrames = std::array<PaletteFrameRecord, 8>;

// The colours that show each frame, as offsets from the side's first colour, in the order
// the records list them (the same in every table).
struct FrameColours {
    std::array<uint8_t, kFlipperColours> offset{};
    uint8_t count = 0;
};
inline constexpr std::array<FrameColours, 4> kFrameColours = {{
    {{0, 1, 2, 3}, 4},           // up
    {{1, 2, 3, 4, 5, 6}, 6},
    {{2, 3, 5, 6, 7, 8}, 6},
    {{9, 8, 6, 3}, 4},           // rest
}};

// The eight records: each lists its shown colours first (with `shown`), then the side's
// other colours in ascending order (with `hidden`).
constexpr FlipperPaletteFrames flipper_palette_frames(uint8_t shown, uint8_t hidden) {
    FlipperPaletteFrames frames{};
    for (uint8_t frame = 0; frame < 8; ++frame) {
        const uint8_t first = frame < 4 ? kLeftFlipperColour : kRightFlipperColour;
        const FrameColours& fc = kFrameColours[frame % 4];
        PaletteFrameRecord& record = frames[frame];
        bool listed[kFlipperColours] = {};
        uint8_t n = 0;
        for (uint8_t i = 0; i < fc.count; ++i) {
            record[n++] = {uint8_t(first + fc.offset[i]), shown};
            listed[fc.offset[i]] = true;
        }
        for (uint8_t k = 0; k < kFlipperColours; ++k)
            if (!listed[k]) record[n++] = {uint8_t(first + k), hidden};
    }
    return frames;
}

// For painting the flipper positions into a picture: the colour of a point that the
// flipper covers at exactly the positions of `positions` (bit k: position k, 0 up to 3 at
// rest), on the left (side 0) or the right (side 1); -1 when no colour shows just those
// positions (only runs of neighbouring positions have a colour).
constexpr int palette_flipper_colour(int side, uint8_t positions) {
    const uint8_t first = side == 0 ? kLeftFlipperColour : kRightFlipperColour;
    for (uint8_t k = 0; k < kFlipperColours; ++k) {
        uint8_t shown_at = 0;
        for (uint8_t pos = 0; pos < 4; ++pos)
            for (uint8_t i = 0; i < kFrameColours[pos].count; ++i)
                if (kFrameColours[pos].offset[i] == k) shown_at = uint8_t(shown_at | 1u << pos);
        if (positions != 0 && shown_at == positions) return first + k;
    }
    return -1;
}

// When the launcher's fourth option chooses the palette way.
enum class PaletteWayWhen : uint8_t {
    FlagIsOne,    // fourth_option_flag = 1
    FlagNonZero,  // fourth_option_flag ≠ 0
};

// A table's palette-drawn flippers.
struct FlipperPalette {
    FlipperPaletteFrames frames{};
    uint8_t threshold = 0x0E;
    uint8_t flipper_entry = 0;     // the current palette's entry that gives the flipper colour
    uint8_t background_entry = 0;  // the entry that gives the background colour
    PaletteWayWhen when = PaletteWayWhen::FlagIsOne;
};

// The five tables' palette flippers.
inline constexpr FlipperPalette kMurrelFlipperPalette{flipper_palette_frames(0x17, 0x08), 0x0E, 25, 94,
                                                      PaletteWayWhen::FlagIsOne};
inline constexpr FlipperPalette kBraskettFlipperPalette{flipper_palette_frames(0x17, 0x08), 0x12, 243, 62,
                                                        PaletteWayWhen::FlagIsOne};
inline constexpr FlipperPalette kHeskettFlipperPalette{flipper_palette_frames(0x20, 0x0D), 0x0E, 24, 106,
                                                       PaletteWayWhen::FlagIsOne};
inline constexpr FlipperPalette kTemlowFlipperPalette{flipper_palette_frames(0x17, 0x08), 0x0E, 240, 77,
                                                      PaletteWayWhen::FlagNonZero};
inline constexpr FlipperPalette kZirawenFlipperPalette{flipper_palette_frames(0x17, 0x08), 0x0E, 243, 159,
                                                       PaletteWayWhen::FlagNonZero};

// Whether the launcher's fourth option chooses the palette way for this table.
bool palette_way_chosen(const engine::Game& g, const FlipperPalette& p);
// The palette way: writes the ten colours of the frame's record into the DAC, each in the
// flipper colour or the background colour as the current palette holds them now (so the
// flippers follow every fade). A frame above 7 shows frame 7.
void show_palette_frame(engine::Game& g, const FlipperPalette& p, uint16_t frame);
// The table's draw_flippers_palette hook: shows the frame the palette way and returns true
// when the fourth option chooses it; otherwise returns false (the sprite way follows).
bool draw_flippers_palette(engine::Game& g, const FlipperPalette& p, uint16_t frame);

}  // namespace tables::shared
