// Playfield sprite animation: one element of the playfield shown from a short cycle of
// sprite frames (a spinner, a creature). Each call draws one page; two calls make one
// visible step. A table may also write each frame into the playfield picture, so that the
// picture (from which the pages are restored, and which is also the map) shows the element
// where it stopped.
#pragma once

#include <cstdint>
#include <span>

#include "display/sprites.h"

namespace engine {
struct Game;
class VarRegistry;
}  // namespace engine

namespace tables::shared {

// A cycle through six frames.
inline constexpr uint8_t kSixFrameCycle[] = {0, 1, 2, 3, 4, 5};
// Six frames there and back, the end frames shown twice (13 steps).
inline constexpr uint8_t kThereAndBackCycle[] = {0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0};

// What a table supplies: its TableAnimationFrames (each frame a planar sprite with its own
// place and size), the frame of each step of one cycle, and whether the frames are also
// written into the playfield picture.
struct PlayfieldAnimation {
    std::span<const display::PlanarSprite> frames;
    std::span<const uint8_t> order;
    bool writes_picture = false;
};

// The animation's step counter and page phase, kept by the table's rules (from one run of
// the animation to the next); a table calls animate_playfield_sprite from its rules, in
// play from its drawing_rules (after the lamps and flippers are drawn).
struct PlayfieldAnimationState {
    uint16_t step = 0;  // index into the order; the first call shows the order's second frame
    uint8_t phase = 0;  // 0: the next call advances; 1: it draws the same frame again
};

// Registers the state as "animation_index" and "animation_page_phase".
void register_animation_variables(engine::VarRegistry& v, PlayfieldAnimationState& s);

// One page of the animation: in phase 0 the step advances (back to 0 after the cycle's last
// step); in both phases the step's frame is drawn into draw_page and, when the table writes
// the picture, into the picture whose upper half is at `picture_segment`; the phase
// alternates. A step whose frame the table does not have draws nothing.
void animate_playfield_sprite(engine::Game& g, const PlayfieldAnimation& a, PlayfieldAnimationState& s,
                              uint16_t picture_segment);

// Writes a frame into the 320-point-wide picture at `segment` (its two halves lie one after
// the other): each row's plane p bytes go to the points x + p, x + p + 4, ... of the row.
// Points past the end of the 320 × 400 picture are not written; a frame whose data is short
// of its size is not drawn.
void draw_animation_frame(engine::Game& g, uint16_t segment, const display::PlanarSprite& frame);

}  // namespace tables::shared
