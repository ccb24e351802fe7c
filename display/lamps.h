// Lamps drawn from their LampList states: the lamp animator with its order table, the
// redraw of last frame's lamps into the other page, and the palette lamps of the tables
// that have them.
#pragma once

#include <cstdint>
#include <span>

namespace engine {
struct Game;
}

namespace display {

// LampList states.
namespace lamp {
constexpr uint8_t kNone = 0, kTurnOn = 1, kTurnOff = 2, kBlinkLit = 3, kBlinkUnlit = 4, kOn = 5,
                  kOff = 6, kEnd = 0xFF;
// Palette lamps: set dark, set bright.
constexpr uint8_t kPaletteDark = 0xFD, kPaletteBright = 0xFE;
}  // namespace lamp

// A LampOrderTable: the lamp numbers in the order the animator visits them, read from
// entry 1 on (entry 0 is never read), and the limit at which the order counter wraps.
struct LampOrder {
    std::span<const uint8_t> entries;
    uint8_t wrap;  // W: counter values 1 to W - 1 are used
};

// The order tables of the eleven tables.
extern const LampOrder kLampOrderShared;   // the 50 shared entries, W 33h
extern const LampOrder kLampOrderPlombar;  // the 50, 34, 23, 30, 51-62; W 42h (also KESTRILL)
extern const LampOrder kLampOrderVorlan;   // the 50, 34, 23, 30, 51-55; W 3Bh
extern const LampOrder kLampOrderDelvane;  // the 50, 34, 23, 30, 50-70; W 4Bh
extern const LampOrder kLampOrderHeskett;  // the shared order from its second entry; W 32h

// Redraws last call's lamps, then draws up to three lamps of `list` (order counter at
// byte 0, lamp n at byte n, FFh at the end).
void animate_lamps(engine::Game& g, std::span<uint8_t> list);
// Blits the lamp sprites recorded by the last animate_lamps call and empties the slots.
void redraw_lamp_sprites(engine::Game& g);
// Sets palette lamp n's colour for `state` (FDh dark, FEh bright, 3-99 a pulse phase) and
// returns its next state.
uint8_t pulse_lamp_colour(engine::Game& g, uint16_t n, uint8_t state);

}  // namespace display
