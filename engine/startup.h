// The table program's entry: the launcher's command line, the start-up that takes over the
// machine and shows the table, the intro, the quit prompt with its hidden keys, and the one
// exit path through which every run ends.
#pragma once

#include <cstdint>

namespace plat {
class Machine;
}

namespace engine {

struct Game;
struct TableDef;

// How the command line started the program.
enum class StartForm { Refused, Launcher, Demo, Developer };

// The form of the command tail in the program segment prefix at `psp_segment`, read by its
// fixed positions; nothing is stored.
StartForm start_form(plat::Machine& m, uint16_t psp_segment, const TableDef& table);
// Reads the command tail by its fixed positions in the program segment prefix and stores
// what it carries. Refused: nothing has been changed.
StartForm read_command_line(Game& g);
// What the program image holds when it is loaded: the playfield picture in memory, the
// table palette, the initial PlayerState and its four save areas.
void load_program(Game& g);
// The entry point: never returns (the program ends through DOS exit).
[[noreturn]] void table_main(Game& g);
// Start-up after the command line: video mode, interrupts, the picture in both pages, the
// strip, the map's decorative colours, the flippers at rest.
void start_up(Game& g);
// The intro scroll and the start prompt.
void run_intro(Game& g);
// The quit prompt, or the exit at once for kExitNoPrompt and in a demo. Returns when play
// goes on.
void quit_or_exit(Game& g, uint16_t exit_request);
// The hidden entry of the ten TuningParams words.
void tuning_entry(Game& g);
// The tuning entry opened by F1 during play: once the key that ended it is released, the
// message ends and play goes on.
void tuning_entry_in_play(Game& g);
// Fade out, driver shut down, video mode, keyboard and timer back, results, DOS exit 0.
[[noreturn]] void exit_path(Game& g);

}  // namespace engine
