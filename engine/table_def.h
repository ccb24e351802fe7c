// What a table supplies to the engine: its constants and data (a TableDef), and its rules
// with their own variables and hooks (a TableRules object, one per program).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "display/table_art.h"

namespace engine {

struct Game;
class VarRegistry;

// The two series of tables share one engine; many routines differ by series.
enum class Series : uint8_t { First = 1, Second = 2 };

// The table's rules: variables beyond the engine's and the points where they plug into the
// engine. Each table derives its own; the defaults do nothing.
class TableRules {
public:
    virtual ~TableRules() = default;
    // Adds the table's own variables to the registry of named variables.
    virtual void register_variables(Game&, VarRegistry&) {}
    // Writes the table's initial PlayerState (lamp states, rule bytes) and attract_lamps;
    // runs once when the program is loaded, before the save areas are copied from it.
    virtual void init_player_state(Game&) {}
    // Runs after "PRESS SPACE TO BEGIN" has been shown, before the main loop begins.
    virtual void start_of_game(Game&) {}
    // Runs at the start of every wait_frame (before the message animation).
    virtual void before_wait_frame(Game&) {}
};

// The constants that set a table's engine apart. Values named after the routines that use
// them.
struct TableDef {
    const char* name = "";   // program name, lower case ("plombar")
    const char* title = "";  // as the table's texts show it ("PLOMBAR")
    Series series = Series::Second;

    // Command line.
    uint8_t option_bits = 4;             // option bits read (GRELLIN 3)
    bool developer_start = false;        // KESTRILL's start without the launcher
    char developer_letters[2] = {0, 0};  // the two letters at 83h and 85h for it

    // Start-up.
    uint8_t strip_first_row_colour = 5;  // fill_dmd_area arguments
    uint8_t strip_colour = 5;
    bool blank_decor_colours = true;     // map colours D3h-E6h become 2Ah after the copies
    bool dim_palette = false;            // table_palette to three quarters (GRELLIN)
    uint8_t fade_in_passes = 17;         // first series: passes of fade_in_palette
    uint16_t start_prompt_offset = 0x640;  // "PRESS SPACE TO BEGIN"
    uint8_t start_prompt_effect = 7;
    uint8_t start_prompt_colour = 0x34;  // second series dot colour
    bool plunger_lane = true;            // QUORVEL has none: the ball starts at launch
    int16_t serve_x = 284;               // where a new ball waits in the shooter lane
    int16_t serve_y = 336;

    // Quit prompt.
    uint16_t quit_prompt_offset = 0x140;
    bool prompt_tuning_entry = true;     // F1 at the prompt (HESKETT: during play)
    bool prompt_raster_switch = true;    // F9 at the prompt
    bool tuning_returns_to_play = false;  // after the tuning entry: play, or the prompt keys

    // Frame timing and display.
    bool timer_raster_marker = true;     // the timer handler sets the border markers
    bool wait_frame_animates_late = false;  // wait_frame animates the message after the wait (GRELLIN)
    bool game_over_sequence_in_demo = false;  // fade_out runs it in a demo too (HESKETT)

    // Physics defaults and players.
    std::array<uint16_t, 10> tuning{};   // TuningParams defaults
    uint16_t player_state_size = 143;    // PlayerState block, end byte included
    uint16_t lamp_count = 0;             // lamps of the LampList

    // Pictures and rules.
    display::TableArt (*art)() = nullptr;
    std::unique_ptr<TableRules> (*make_rules)() = nullptr;
};

// A table of the series with the series' start-up constants, to be adjusted by the table.
TableDef second_series_table(const char* name, const char* title);
TableDef first_series_table(const char* name, const char* title);

}  // namespace engine
