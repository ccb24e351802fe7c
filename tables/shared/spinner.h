// The spinner of the first-series tables with a playfield animation: a hit sets its speed
// (spin_count), which runs down by one a frame; while it is high the blade advances one frame
// every video frame, then ever more slowly, each slow advance drawn into the second page in
// the next frame. Every sixth advance is a full turn, which the table pays.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tables/shared/playfield_animation.h"

namespace display {
struct TableData;
}  // namespace display

namespace engine {
struct Game;
class VarRegistry;
}  // namespace engine

namespace tables::shared {

struct SpinnerState {
    uint16_t spin_count = 0;        // speed left, -1 a frame
    uint8_t spin_steps = 0;         // advances of the current turn, 0..5
    uint16_t spin_wait = 0;         // frames since the last slow advance
    uint8_t spin_half_pending = 0;  // the frame just advanced still goes into the other page
};

// Where a spinner's six blade frames are drawn: the box they cover (x and w multiples of 4),
// the axle's row, the columns the blade spans and its half height in each frame. Picture
// colours for which `keep` is true (walls, a trigger) stay over the blade.
struct SpinnerBlade {
    int x, y, w, h, axle, left, right;
    std::array<int, 6> half_height;
    bool (*keep)(uint8_t colour);
};

// The six frames of the blade over the table's picture, as planar sprites: frames 0-2 in the
// light steel colours 2Dh (edge) / 2Eh, frames 3-5 in the dark ones 2Bh / 2Ch.
std::vector<display::PlanarSprite> make_spinner_frames(const display::TableData& d, const SpinnerBlade& b);

// Registers spin_count, spin_steps, spin_wait and spin_half_pending.
void register_spinner_variables(engine::VarRegistry& v, SpinnerState& s);

// One frame of the spinner (after the flippers are drawn): the pending half of a slow
// advance, then the speed's count down and an advance (into both pages while spin_count / 32
// is above 9; else one page after 9 - spin_count / 32 frames). Returns true when this frame
// completed a full turn of six advances.
bool run_spinner(engine::Game& g, const PlayfieldAnimation& a, PlayfieldAnimationState& anim, SpinnerState& s,
                 uint16_t picture_segment);

}  // namespace tables::shared
