// The map scan under each ball and the dispatch of trigger colours to the table's element
// handlers; the handlers that several tables share; the multiball release.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct Game;

// The playfield map kept in memory (320 × 400, one colour byte per point). Points outside
// it read as 0 and are not written.
uint8_t map_colour(Game& g, int x, int y);
void set_map_colour(Game& g, int x, int y, uint8_t colour);

// Adds to the current player's score (32 bits, carried into the high word) and refreshes the
// score display with the new score.
void add_to_score(Game& g, uint32_t points);
// Sets a lamp's LampList state of the current player.
void set_lamp(Game& g, int lamp, uint8_t state);
// Lamp flash slot `slot` shows `lamp` in `state` for `frames` frames (the main loop then
// frees the slot and gives the lamp the series' resting state). A different lamp that the
// slot still held is given that resting state at once, so no lamp is left flashed.
void flash_lamp(Game& g, size_t slot, int lamp, uint8_t state, uint8_t frames);

// Once per frame for each ball the main loop handles, with CurrentBall copied from the slot
// and ball_override cleared: scans the map under the ball's box (overlay colours go into the
// ball's picture, trigger colours to dispatch_element), then draws the ball unless a handler
// set ball_override.
void draw_ball_and_check_elements(Game& g);

// The table's dispatcher: filters the colour by the ball's level and the tilt, runs the
// handler of the TriggerJumpTable, and ends through the table's rules_tail in every case.
void dispatch_element(Game& g, uint8_t colour);
// True when the filter hands `colour` on for a ball on `level`.
bool trigger_passes(const Game& g, uint8_t colour, uint8_t level);

// The handlers that several tables share (TriggerJumpTable entries).
void no_element_handler(Game& g, uint8_t colour);
void cooldown_only_handler(Game& g, uint8_t colour);
void enter_ramp_handler(Game& g, uint8_t colour);
void leave_ramp_handler(Game& g, uint8_t colour);
void deflector_handler(Game& g, uint8_t colour);
void dispatch_lock_tail(Game& g, uint8_t colour);

// The three-ball multiball: the table's own clearing (release_balls_rules), then slots 0-2
// that are free start from the table's release points; the calling ball's cooldown 10; two
// extra balls in play; "BALLS RELEASED".
void release_balls(Game& g);

}  // namespace engine
