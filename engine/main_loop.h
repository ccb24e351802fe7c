// The main loop: one pass per video frame after the intro.
#pragma once

#include <cstdint>

namespace engine {

struct Game;

// Scan codes of the play keys read from last_scan_code.
namespace scan {
constexpr uint8_t kT = 0x14, kP = 0x19, kEnter = 0x1C, kS = 0x1F, kF = 0x21, kI = 0x17, kM = 0x32;
}

// Runs the passes until the program leaves through the exit path.
void main_loop(Game& g);
// One pass: from the end-of-ball screens to the frame synchronisation and the arrow-key
// push. A pass that restarts early (the plunger pulled after the game ended) returns
// before the synchronisation.
void main_loop_pass(Game& g);

// One ball slot's scan and drawing (after its gravity): the slot into CurrentBall, the
// background saved under the ball box, the map scan with the element dispatch, and the
// slot's level, cooldown and (when overridden) position and velocity taken back.
void scan_ball(Game& g, int slot);

// The row the view aims at: the lowest active ball (of all slots, or ball 0 alone), held
// within 120 and camera_limit, minus 120; camera_row when no ball is active.
uint16_t view_target_row(const Game& g, bool ball0_only);

}  // namespace engine
