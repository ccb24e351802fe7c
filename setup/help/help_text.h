// The text the help program shows.
#pragma once

namespace help {

inline constexpr const char* kEnglish = R"(RIZUROV - HOW TO INSTALL, SET UP AND PLAY

Installing
  On a Debian machine, from the project's folder:
      bash tools/play.sh plombar
  installs the packages the build needs, builds the programs and their data, and plays
  PLOMBAR in a window. The programs are then in build/bin.

The setup program (this one called you)
  build/bin/setup chooses the sound card, the language of its texts and, when it runs
  from a CD, copies the game's files to the hard disk.
    Arrow keys    move in a menu          Enter   choose
    Esc           back (in the main menu: Exit and Save)
    Ctrl+C        leave without saving
  The terminal should be at least 80 columns by 25 rows; a smaller one shows the top of
  the screen and says that it is too small.
  Drive C: is the folder RIZUROV_DRIVE_C names, else a folder of your own data folder;
  drive D: is the folder of the programs.
  The card you choose is recorded in SOUNDCRD.INF; "No Sound Card" makes the tables play
  without the sound driver (their effects on the PC speaker).

Starting a table
      build/bin/rizurov TABLE [options]
  The tables: QUORVEL, BRASKETT, TEMLOW, MURREL, GRELLIN, HESKETT, ZIRAWEN, DELVANE,
  PLOMBAR, VORLAN, KESTRILL (any case).
    --players N        1 to 4 players           --demo          the table plays itself
    --balls N          1 to 9 balls per player  --slope N       -1, 0 or 1
    --no-sound         no sound effects         --music         music on
    --speaker          without the sound driver (effects on the PC speaker)
    --scale N          the picture at N times 320x240     --fit   stretch to 4:3
    --fullscreen       full screen (Alt+Enter switches)   --no-audio   silent
  rizurov --help lists every option. When the game ends the launcher prints the scores.

Playing
  Shift keys (or X and full stop, or the arrow keys)  the flippers
  Space or Ctrl      pull the plunger; it launches when you let go
  Z, comma, slash    nudge the table (too much tilts it)
  Up and Down        look over the table before the launch
  Enter              hide or show the display strip
  P                  pause                  T   ball tracking speed
  M and S            music and sound effects on or off
  Esc or Q           asks whether to quit (Y leaves, N plays on)
  The window stands still while it is not in front.

Each table has its own rules: hit the targets the display strip names, light the lanes,
and keep the ball in play for the bonus at the end of each ball.
)";

}  // namespace help
