#include "display/lamps.h"

#include "display/sprites.h"
#include "display/video.h"
#include "engine/game.h"

namespace display {

namespace {

// Entry 0 is never read; then the 50 lamps that every table's order starts with.
#define RZ_SHARED_ORDER                                                                            \
    46, 13, 2, 19, 32, 27, 39, 22, 42, 7, 1, 43, 23, 17, 20, 47, 37, 33, 3, 10, 49, 40, 21, 15, 18, \
        29, 24, 30, 44, 5, 9, 48, 41, 8, 11, 31, 35, 50, 12, 4, 36, 26, 38, 6, 34, 16, 45, 28, 14, 25

constexpr uint8_t kShared[] = {0, RZ_SHARED_ORDER};
constexpr uint8_t kPlombar[] = {0, RZ_SHARED_ORDER, 34, 23, 30, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62};
constexpr uint8_t kVorlan[] = {0, RZ_SHARED_ORDER, 34, 23, 30, 51, 52, 53, 54, 55};
constexpr uint8_t kDelvane[] = {0,  RZ_SHARED_ORDER, 34, 23, 30, 50, 51, 52, 53, 54, 55, 56, 57, 58,
                                59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70};
// HESKETT's own table: the shared order without its first lamp (46).
constexpr uint8_t kHeskett[] = {0, 13, 2, 19, 32, 27, 39, 22, 42, 7, 1, 43, 23, 17, 20, 47, 37,
                                33, 3, 10, 49, 40, 21, 15, 18, 29, 24, 30, 44, 5, 9, 48, 41, 8,
                                11, 31, 35, 50, 12, 4, 36, 26, 38, 6, 34, 16, 45, 28, 14, 25};
#undef RZ_SHARED_ORDER

constexpr uint16_t kPaletteLampFirst = 51;

bool is_palette_lamp(const engine::Game& g, size_t n) {
    return g.table.palette_lamp_colour != 0 && n >= kPaletteLampFirst;
}

// The lamp's sprite for its look (lit or unlit), or null when the table has none.
const PlanarSprite* lamp_sprite(const engine::Game& g, size_t n, bool lit) {
    const size_t at = 2 * (n - 1) + (lit ? 0 : 1);
    const std::vector<PlanarSprite>& lamps = g.VideoData.sprites.lamps;
    return n >= 1 && at < lamps.size() ? &lamps[at] : nullptr;
}

// Draws lamp n for its state (1-4), moves the state on and records the sprite for the
// redraw into the other page.
void draw_lamp(engine::Game& g, uint8_t& state, size_t n) {
    bool lit = false;
    switch (state) {
        case lamp::kTurnOn: state = lamp::kOn; lit = true; break;
        case lamp::kTurnOff: state = lamp::kOff; break;
        case lamp::kBlinkLit: state = lamp::kBlinkUnlit; lit = true; break;
        case lamp::kBlinkUnlit: state = lamp::kBlinkLit; break;
        default: return;
    }
    const PlanarSprite* s = lamp_sprite(g, n, lit);
    if (s) blit_sprite(g, *s);
    LampRedrawSlots& r = g.VideoData.lamp_redraw_slots;
    r.slot[r.next] = s;
    r.next = uint8_t((r.next + 1) % r.slot.size());
}

// The first lamp waiting to be turned on or off (state 1 or 2), or 0. With palette lamps
// only lamps 1-50 are looked at.
size_t find_changed_lamp(const engine::Game& g, std::span<const uint8_t> list) {
    for (size_t n = 1; n < list.size() && !is_palette_lamp(g, n); ++n)
        if (list[n] == lamp::kTurnOn || list[n] == lamp::kTurnOff) return n;
    return 0;
}

// Moves every palette lamp in a pulse phase (or set dark or bright) on by one step.
void pulse_palette_lamps(engine::Game& g, std::span<uint8_t> list) {
    for (size_t n = kPaletteLampFirst; n < list.size() && is_palette_lamp(g, n); ++n)
        if (list[n] >= lamp::kBlinkLit) list[n] = pulse_lamp_colour(g, uint16_t(n), list[n]);
}

}  // namespace

const LampOrder kLampOrderShared{kShared, 0x33};
const LampOrder kLampOrderPlombar{kPlombar, 0x42};
const LampOrder kLampOrderVorlan{kVorlan, 0x3B};
const LampOrder kLampOrderDelvane{kDelvane, 0x4B};
const LampOrder kLampOrderHeskett{kHeskett, 0x32};

void animate_lamps(engine::Game& g, std::span<uint8_t> list) {
    redraw_lamp_sprites(g);
    if (list.empty()) return;
    // The lamps end at the FFh byte; a number of the order at or past it is not a lamp.
    size_t end = 1;
    while (end < list.size() && list[end] != lamp::kEnd) ++end;
    list = list.first(end);
    const LampOrder& order = g.table.lamp_order;
    uint8_t& counter = list[0];
    // The palette lamps pulse once per call, whatever the sprite lamps do.
    pulse_palette_lamps(g, list);
    for (int i = 0; i < 3; ++i) {
        if (const size_t n = find_changed_lamp(g, list)) {
            draw_lamp(g, list[n], n);
            continue;
        }
        const uint8_t at = counter;
        counter = uint8_t(counter + 1);
        if (counter > order.wrap) {
            counter = 1;
            continue;
        }
        const size_t n = at < order.entries.size() ? order.entries[at] : 0;
        if (n == 0) continue;
        if (n >= list.size()) {
            counter = 1;
            continue;
        }
        if (is_palette_lamp(g, n)) continue;
        draw_lamp(g, list[n], n);
    }
}

void redraw_lamp_sprites(engine::Game& g) {
    for (const PlanarSprite*& s : g.VideoData.lamp_redraw_slots.slot) {
        if (s) blit_sprite(g, *s);
        s = nullptr;
    }
}

uint8_t pulse_lamp_colour(engine::Game& g, uint16_t n, uint8_t state) {
    const uint16_t k = uint16_t(n - kPaletteLampFirst);
    const uint8_t colour = uint8_t(g.table.palette_lamp_colour + k);
    const std::vector<PaletteLampRecord>& records = g.VideoData.sprites.palette_lamps;
    const PaletteLampRecord r = k < records.size() ? records[k] : PaletteLampRecord{};
    auto set = [&](uint8_t red, uint8_t green, uint8_t blue) {
        uint8_t* current = &g.current_palette[size_t(colour) * 3];
        current[0] = uint8_t(red & 0x3F);
        current[1] = uint8_t(green & 0x3F);
        current[2] = uint8_t(blue & 0x3F);
        set_palette_entry(g, colour, current[0], current[1], current[2]);
    };
    if (state == lamp::kPaletteDark) {
        set(3, 3, 3);
        return lamp::kTurnOn;
    }
    if (state == lamp::kPaletteBright) {
        if (g.table.palette_lamp_bright_unshifted)
            set(r.red_shift, r.green_shift, r.blue_shift);
        else
            set(uint8_t(0xFE >> ((r.red_shift + 1) & 7)), uint8_t(0xFE >> ((r.green_shift + 1) & 7)),
                uint8_t(0xFE >> ((r.blue_shift + 1) & 7)));
        return lamp::kTurnOff;
    }
    // A phase: rising to 49, then falling from 50 (dark through the rise when it blinks).
    uint8_t i = state < 50 ? state : (state <= 99 ? uint8_t(99 - state) : 0);
    if (r.blink == 1 && state < 50) i = 0;
    set(uint8_t(i >> (r.red_shift & 7)), uint8_t(i >> (r.green_shift & 7)), uint8_t(i >> (r.blue_shift & 7)));
    return state >= 99 ? uint8_t(5) : uint8_t(state + 1);
}

}  // namespace display
