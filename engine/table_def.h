// What a table supplies to the engine: its constants and data (a TableDef), and its rules
// with their own variables and hooks (a TableRules object, one per program).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "display/lamps.h"
#include "display/sprites.h"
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

    // The main loop's points for the rules, in the order a pass meets them.
    // Every pass of play, after the skill-shot window (before the attract texts).
    virtual void frame_rules(Game&) {}
    // After the ball of `slot` drained; `multiball_ended` when that drain brought
    // extra_balls_in_play down to 0 (the table ends its multiball: lamp and flag).
    virtual void drain_rules(Game&, int /*slot*/, bool /*multiball_ended*/) {}
    // At the plunger's launch, after the launch message, sound 6 and the score display.
    virtual void launch_rules(Game&) {}
    // The launch found the last ball's bonus still showing (second series: the tally
    // running; first series: `ball_waiting`): the table resets its bonus counts, its
    // multiplier and their lamps. The engine then ends the tally or the waiting.
    virtual void bonus_cut_short(Game&) {}
    // After the keys of a pass: a new press of a flipper key moves the table's lanes.
    virtual void lane_change(Game&) {}
    // Added to a ball's vy together with gravity each pass (the table's own pull).
    virtual int16_t extra_ball_gravity(Game&, int /*slot*/) { return 0; }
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

    // Main loop.
    const char* const* attract_texts = nullptr;  // AttractTexts: 2·n lines, in pairs ("" = none)
    uint16_t attract_text_count = 0;
    uint16_t attract_text_period = 225;  // a pair when the frame counter passes this
    uint8_t attract_text_effect = 11;
    uint16_t attract_text_offsets[2] = {0x280, 0x1540};
    const char* launch_message = nullptr;  // shown at the launch (nullptr: none)
    uint16_t launch_message_offset = 0x640;
    bool launch_restores_palette = false;  // first launch after an end of ball: colours 0-254 back
    uint8_t drain_slots = 5;               // slots drained and counted for the serve (from 0)
    int16_t serve_vx = 0;
    uint8_t serve_level = 0;               // first series: the level the serve sets
    int16_t lane_min_x = 280;              // the shooter lane: ball 0 at x and y at least these
    int16_t lane_min_y = 220;
    int16_t nudge_lane_x = 280;            // no nudge while ball 0 is at x >= this and y > 100
    uint8_t nudge_time = 10;               // nudge_timer of a nudge
    uint16_t nudge_view_rise = 10;         // rows the view moves up at a nudge (and the top row)
    uint16_t plunger_pull_step = 20;       // pull added per frame while below the limit
    uint16_t plunger_pull_below = 800;
    uint16_t plunger_row = 378;            // plunger sprite row: this + pull >> shift
    uint8_t plunger_row_shift = 6;
    uint8_t lamp_flash_slots = 3;          // LampFlashSlots in use (1-3)
    bool tracking_ball0_only = false;      // the tracking menu places the view by ball 0 alone

    // Sprites and lamps.
    display::TableSprites (*sprites)() = nullptr;  // the table's sprite data
    display::LampOrder lamp_order = display::kLampOrderShared;
    bool blit_strip_rows = false;          // blit_sprite: y <= 4 draws into the status strip
    uint16_t blit_clamp_bytes = 0;         // blit_sprite draws at most this b and h (0: no limit)
    uint16_t blit_clamp_rows = 0;
    uint16_t blit_skip_bytes = 0;          // blit_sprite draws nothing beyond this b or h (0: none)
    uint16_t blit_skip_rows = 0;
    bool masked_fixed_box = false;         // the ball is drawn as 15 × 14 whatever its size words
    bool plunger_row_test = false;         // a plunger row above 399 draws nothing
    uint16_t plunger_max_bytes = 0;        // no plunger sprite beyond these (0: no limit)
    uint16_t plunger_max_rows = 0;
    uint8_t palette_lamp_colour = 0;       // colour of lamp 51 when lamps after the 50th are palette lamps
    bool palette_lamp_bright_unshifted = false;  // FEh sets the record's bytes as they are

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
