// End of ball, bonus tally and the end of the game: "TRY AGAIN", the tilt's loss, the bonus
// tally and its payment, "SHOOT AGAIN", the next player (PlayerState swapped with the save
// areas), the next ball, and the game-over screens.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

struct Game;
struct PlayerStateBlock;

// Runs for the ball that was lost, five frames after the new ball was served. Returns,
// except at the end of a first-series game, which leaves through quit_or_exit.
void end_of_ball(Game& g);
// Second series: one step of the tally per call (bonus_tally_frame is the frame); the main
// loop calls it every frame while bonus_tally_running. First series: the whole bonus screen.
void bonus_tally(Game& g);
// The end-of-game screens ("GAME OVER", the players' scores, waiting for a key).
void game_over_sequence(Game& g);
// First series, once per frame while the next ball waits: the score list 150 frames after
// the end of the ball, then the bonus screen and the scores in turn every 300 frames.
void between_balls_display(Game& g);

// The table's bonus multiplier (the word in the player's rule bytes; 1 when it has none).
uint16_t bonus_multiplier(const Game& g);
void set_bonus_multiplier(Game& g, uint16_t m);
// How many times the bonus is paid, and shown, for the current multiplier.
uint16_t bonus_factor(const Game& g);

// Second series: the state of the player whose ball's tally runs (or ran last): PlayerState
// while that player plays on (one player, an extra ball), else that player's save area.
PlayerStateBlock& tally_player_state(Game& g);

// Cutting a running tally short (a second-series table's bonus_cut_short, at the launch):
// the bonus counts are cleared and, in the state of the player whose tally it was, each of
// the table's words (offsets in the player's state: its multiplier, its steps) is set to its
// value and each lamp range to its state. The launching player's state is left as it was.
struct PlayerWord {
    uint16_t offset;
    uint16_t value = 1;
};
struct LampRange {
    int first, last;
    uint8_t state;
};
void cut_bonus_tally_short(Game& g, std::initializer_list<PlayerWord> words,
                           std::initializer_list<LampRange> lamps = {});

// Every lamp of the player's list is drawn again: state 5 goes back to 1, 6 to 2.
void restore_new_ball_lamps(Game& g);

// The tilt ends with its ball: `tilted` and the `tilt_meter` that may still stand above the
// limit (a player who shook on after TILT) are cleared, so the next ball starts untilted.
void end_tilt(Game& g);

// What passing the turn on did.
enum class TurnEnd : uint8_t { NextPlayer, NextBall, GameOver };
// The next player, or the next ball (player 1), or the end of the game: PlayerState goes to
// the save area of the player whose turn ended and the new player's comes in with every
// lamp to be drawn again; at the end the last player's state is saved.
TurnEnd pass_turn(Game& g);
// The flippers at rest in both pages: two frames, each drawing them into the page being
// drawn and then showing that page at the view offset `view`.
void draw_flippers_at_rest(Game& g, uint16_t view);
// The flippers at rest and the view at the bottom of the table, in both pages.
void show_table_bottom(Game& g);
// The end of the game for a first-series table with its own end of ball, without "PRESS
// ENTER": the flippers at rest in both pages, game_over 1 and fade_limit FFh, then the exit
// path, whose fade-out shows "GAME OVER" and the scores. Does not return.
[[noreturn]] void game_over_exit(Game& g);

}  // namespace engine
