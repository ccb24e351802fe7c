/*
 * Shows palette-drawn flippers. draw_flippers_palette asks palette_way_chosen whether the launcher
 * flag picks this way. If it does, show_palette_frame writes one frame's ten DAC colours, each
 * copied from the flipper entry or the background entry of the current palette.
 */
#include "tables/shared/palette_flippers.h"

#include <algorithm>

#include "display/video.h"
#include "engine/game.h"

namespace tables::shared {

bool palette_way_chosen(const engine::Game& g, const FlipperPalette& p) {
    // FlagIsOne accepts only a flag of 1, while FlagNonZero accepts any nonzero flag, so a flag of
    // 2 picks the palette way only for the second kind.
    return p.when == PaletteWayWhen::FlagIsOne ? g.fourth_option_flag == 1 : g.fourth_option_flag != 0;
}

void show_palette_frame(engine::Game& g, const FlipperPalette& p, uint16_t frame) {
    // Clamping sends any frame past 7 to record 7, the right flipper at rest.
    const PaletteFrameRecord& record = p.frames[std::min<uint16_t>(frame, 7)];
    // Each palette entry is three bytes, so entry 25 starts at byte 75.
    const uint8_t* flipper = &g.current_palette[size_t(p.flipper_entry) * 3];
    const uint8_t* background = &g.current_palette[size_t(p.background_entry) * 3];
    for (const PaletteFrameEntry& e : record) {
        // With records from flipper_palette_frames(0x17, 0x08) and threshold 0x0E, shown colours
        // take the flipper entry and the others take the background entry.
        const uint8_t* rgb = e.value >= p.threshold ? flipper : background;
        g.m.out8(display::port::kDacWrite, e.colour);
        for (int c = 0; c < 3; ++c) g.m.out8(display::port::kDacData, rgb[c]);
    }
}

bool draw_flippers_palette(engine::Game& g, const FlipperPalette& p, uint16_t frame) {
    if (!palette_way_chosen(g, p)) return false;
    show_palette_frame(g, p, frame);
    return true;
}

}  // namespace tables::shared
