// Messages: the dot text of the current message (display/dot_text.h) and its animation
// effects, drawn every frame into the dot-matrix strip (second series) or over the
// playfield (first series).
#pragma once

#include <cstdint>

#include "display/dot_text.h"

namespace engine {
struct Game;
}

namespace display {

// The message effects (DmdEffect); numbers above 12 behave as 0.
enum DmdEffect : uint8_t {
    kStill = 0,
    kHoldScatter = 1,
    kDriftWave = 2,
    kGroupWave = 3,
    kDrop = 4,
    kLoopFade = 5,
    kHoldFade = 6,
    kBlink = 7,  // first series: the small group wave
    kSlideLeft = 8,
    kSlideRight = 9,
    kFadeFall = 10,
    kScrollUp = 11,
    kGlint = 12,
};

// One frame of the current message: its effect, the fade of colour FFh, and the drawing.
// Second series: the strip is redrawn and the score display comes back when a message ends.
void animate_dmd(engine::Game& g);
// First series: puts back the points that the dots covered in the page being drawn.
void restore_covered_points(engine::Game& g);

}  // namespace display
