// What a table supplies to the engine: its constants and data (a TableDef), and its rules
// with their own variables and hooks (a TableRules object, one per program).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

#include "display/lamps.h"
#include "display/sprites.h"
#include "display/table_art.h"
#include "engine/flipper_data.h"

namespace engine {

struct Game;
class VarRegistry;

// The two series of tables share one engine; many routines differ by series.
enum class Series : uint8_t { First = 1, Second = 2 };

// ---- element dispatch ----

// An element handler: entered with the map colour the scan met; reads and changes
// CurrentBall and the game state; returns to the dispatcher, which ends in rules_tail.
using ElementHandler = void (*)(Game&, uint8_t colour);
// TriggerJumpTable: one handler per map colour from AAh (index colour - AAh); an empty entry
// is the no-element handler. 90 entries (AAh-103h); map colours above FFh never arrive.
constexpr uint8_t kFirstJumpColour = 0xAA;
using TriggerJumpTable = std::array<ElementHandler, 90>;

// The map scan's colour bands for one ball level. Colours up to `ignored_top` are passed
// over; above it up to `overlay_top` they are copied into the ball's picture; above that up
// to `trigger_top` they go to the dispatcher. A second trigger band may lie below the
// overlay band (BRASKETT's B0h-B4h).
struct ScanBands {
    uint8_t ignored_top = 0;
    uint8_t overlay_top = 0;
    uint8_t trigger_top = 0;
    uint8_t low_trigger_first = 1;  // empty while first > last
    uint8_t low_trigger_last = 0;
};

// A short list of map colours.
struct ColourList {
    std::array<uint8_t, 8> colours{};
    uint8_t count = 0;
    constexpr ColourList() = default;
    constexpr ColourList(std::initializer_list<uint8_t> l) {
        for (uint8_t c : l)
            if (count < colours.size()) colours[count++] = c;
    }
    constexpr bool contains(uint8_t c) const {
        for (uint8_t i = 0; i < count; ++i)
            if (colours[i] == c) return true;
        return false;
    }
};

// The dispatcher's filter: colours below `lowest` go nowhere; a ball on the upper level
// hands on only the colours of `upper_level`; while tilted, a ball on the playfield hands on
// only the colours of `tilted`.
struct TriggerFilter {
    uint8_t lowest = 0xAA;
    ColourList upper_level;
    ColourList tilted;
};

// ---- end of ball ----

// How many times the bonus total is paid (and the digit shown) for a bonus multiplier m.
enum class BonusFactor : uint8_t {
    Multiplier,   // m (at least 1)
    Doubled,      // 1 for m = 1, else 2·(m - 1): 1, 2, 4, 6
    PowerOfTwo,   // 2^(m - 1): 1, 2, 4, 8, 16
    Stepped,      // 1, 2, 3, 4, 6, 8 for m = 1..6; 9 for 7 and above
};

// One line of the bonus tally: its text ends in a blank and the digit 1, over which the
// count is written; `offset` is where the first series appends it.
struct BonusItem {
    const char* text = "";
    uint32_t value = 0;
    uint16_t offset = 0;
};

// Where and how the bonus screens and the end-of-ball texts appear.
struct BonusScreen {
    uint16_t title_offset = 0x144;       // "BONUS"
    uint16_t item_offset = 0x640;        // second series: every item at one place
    uint16_t no_bonus_offset = 0x640;    // "NO BONUS"
    uint16_t no_bonus_frame = 0xFFFF;    // second series: shown only at this frame (FFFFh: every frame)
    const char* total_text = "TOTAL BONUS X1";
    uint8_t factor_digits = 1;           // characters of the factor at the end of the total text
    uint16_t total_offset = 0x74E;
    uint16_t total_number_offset = 0xAC3;
    uint16_t item_hold = 40;             // dmd_frame after an item is shown (0: unchanged)
    uint16_t try_again_offset = 0xA00;
    uint8_t try_again_effect = 1;
    uint16_t shoot_again_offset = 0xA00;
    uint16_t press_enter_offset = 0xF564;  // first series: the end of the game
};

// One pitch sweep of a table's sweep set: the main loop steps the rate while its counter
// runs and replays a sample at each new rate.
struct SweepDef {
    uint8_t mask = 0, phase = 0;  // a step happens when counter AND mask equals phase
    int16_t step = 0;             // rate change per step; 0: the table has no such sweep
    uint16_t end = 0;             // rising: ends at or above; falling: at or below
    // Indexes into Game::pitch_sweep_words (-1 none): the sample replayed at each step, the
    // second one (played at 22000 - rate) and the sample played once when the sweep ends.
    int8_t replay = -1, replay2 = -1, final = -1;
};

// A table's pitch sweeps in the order the main loop runs them (rising, slow rising,
// falling, double falling; a table may leave places empty) and its queue rules.
struct SweepSet {
    std::array<SweepDef, 4> sweep{};
    uint8_t drop_all_while = 0;      // bit s: while sweep s runs every queued request is dropped
    uint8_t drop_flipper_while = 0;  // bit s: while sweep s runs a flipper request is dropped
    bool drop_all_while_sound_now = false;  // every request is dropped while sound_now waits
};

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
    // After the sound step of every pass (the queued request, the sweeps, sound_now).
    virtual void after_sound_rules(Game&) {}
    // After the ball of `slot` drained; `multiball_ended` when that drain brought
    // extra_balls_in_play down to 0 (the table ends its multiball: lamp and flag).
    virtual void drain_rules(Game&, int /*slot*/, bool /*multiball_ended*/) {}
    // A table without a plunger lane: true when this drain does not end the ball (no serve
    // countdown is set for it).
    virtual bool drain_is_free(Game&) { return false; }
    // At the plunger's launch, after the launch message, sound 6 and the score display.
    virtual void launch_rules(Game&) {}
    // The launch found the last ball's bonus still showing (second series: the tally
    // running; first series: `ball_waiting`): the table resets its bonus counts, its
    // multiplier and their lamps. The engine then ends the tally or the waiting.
    virtual void bonus_cut_short(Game&) {}
    // After the keys of a pass: a new press of a flipper key moves the table's lanes.
    virtual void lane_change(Game&) {}
    // Just before the lamps are drawn (QUORVEL plots its lamps into the map here).
    virtual void before_lamps(Game&) {}
    // The list the lamp animator runs on this pass: `player` (the player's list, or the
    // intro's while the ball waits) unless the table runs a lamp show of its own.
    virtual std::span<uint8_t> lamps_to_animate(Game&, std::span<uint8_t> player) { return player; }
    // After the lamps and the flippers are drawn into draw_page: the table's own drawing
    // (a spinner, a playfield animation).
    virtual void drawing_rules(Game&) {}
    // Added to a ball's vy together with gravity each pass (the table's own pull).
    virtual int16_t extra_ball_gravity(Game&, int /*slot*/) { return 0; }
    // ---- element dispatch ----
    // The common end of the dispatcher and every handler, also after a refused colour: the
    // table-wide checks of the tables that have them.
    virtual void rules_tail(Game&) {}
    // release_balls: the table clears its lock state and lights its jackpot.
    virtual void release_balls_rules(Game&) {}

    // ---- end of ball ----
    // Points of end_of_ball where the table's own resets run (ball_end_rules).
    enum class BallEnd : uint8_t {
        Start,           // before anything else
        MultiballClear,  // the table's multiball flag and lamp
        TryAgain,        // "TRY AGAIN" was given
        Tilt,            // a tilted ball lost its bonus and extra ball
        Paid,            // the bonus was paid
        ShootAgain,      // "SHOOT AGAIN" was given
        Finish,          // the end of every path, with the next player's state in place
    };
    virtual void ball_end_rules(Game&, BallEnd) {}
    // A table with its own end of ball runs it here and returns true.
    virtual bool own_end_of_ball(Game&) { return false; }
    // Second series: further tally lines after the items, in 130-frame slots (`slot_end` is
    // the running slot end; `frame` the tally's frame); adds to bonus_total what they pay.
    virtual void bonus_tally_rules(Game&, uint16_t /*frame*/, uint16_t& /*slot_end*/) {}
    // Second series: the tally has ended (the table's multiplier lamps).
    virtual void bonus_tally_end(Game&) {}
    // The bumper hook: the physics step calls it for a point of a hook colour that a ball on
    // the playfield touches, while bumper_hook_ready says so. It may set bumper_kick and
    // bumper_cooldown, add score (setting score_changed), light lamps, request sounds and
    // start a message: the physics runs at the frame's wait on the main thread, so the hook
    // may do whatever an element handler may.
    virtual void bumper_contact(Game&, int /*slot*/, uint8_t /*colour*/) {}
    // Whether the bumper hook may be called now (bumper_cooldown is 0; HESKETT uses its
    // element cooldown instead).
    virtual bool bumper_hook_ready(Game& g);
    // The palette way of showing a flipper frame (tables with palette-drawn flippers):
    // returns true when it showed the frame, and draw_flippers then draws no sprite.
    virtual bool draw_flippers_palette(Game&, uint16_t /*frame*/) { return false; }
    // A timed mode has run out (after the engine's own changes, before timed_mode = 0).
    virtual void timed_mode_ended(Game&, uint8_t /*mode*/) {}
    // The engine stopped a running mode before its time: the serve of a new ball or a tilt
    // (called while timed_mode still holds the mode).
    virtual void timed_mode_stopped(Game&, uint8_t /*mode*/) {}
};

// The physics side of a table's MapColourRanges, and the differences of its physics step.
struct PhysicsForm {
    // Walls on the playfield level: from the variable wall_colour_bottom (which starts at
    // wall_lo; only QUORVEL's rules move it) up to wall_hi, and always from always_wall_lo
    // up to wall_hi.
    uint8_t wall_lo = 0xD0, wall_hi = 0xFD, always_wall_lo = 0xD0;
    // The hook colours (only those at or above wall_colour_bottom count).
    uint8_t hook_lo = 0xD0, hook_hi = 0xD2;
    // Colours inside the wall band that never count (BRASKETT D1h-D2h; none when lo > hi).
    uint8_t free_lo = 1, free_hi = 0;
    // The flipper line colour: move_flippers draws it; a contact with it may be a flipper
    // kick (also on the upper level when it lies in the upper walls, QUORVEL).
    uint8_t flipper_line = 0xDF;
    // Walls on the upper level (no hook there).
    uint8_t upper_lo = 0xA1, upper_hi = 0xA7;
    // BRASKETT: the hook colours are walls while the hook is not ready; when it is ready they
    // call the hook without counting as a contact for a ball at x <= 260 and y >= 75, and
    // are passed through elsewhere.
    bool hook_in_area_only = false;
    uint8_t cap_x = 4, cap_y = 5;    // points moved per step at most
    uint16_t test_limit = 381;       // balls at this row or below are moved, not tested
    int16_t left_stop = 1;           // a ball left of column 1 is put here (HESKETT 0)
    int16_t right_stop = 0x7FFF;     // a ball right of this column is put here (QUORVEL 304)
    bool hard_hit_sound = true;      // sound 3 for a hard hit on exactly nine points
    uint16_t after_hook_sound = 0xFFFF;  // requested after every hook call (HESKETT 0)

    // The wall response.
    enum class UpperKick : uint8_t {
        RightFlipper,  // y < 310: the upper kick with the right flipper's angle
        BySide,        // y < 310: left-hand upper kick for x < 145 (sets upper_kick_window)
        None,          // the lower-flipper kick at every y
    };
    UpperKick upper_kick = UpperKick::RightFlipper;
    bool side_kick_any_y = false;    // the rising-flipper side kick at every y, not only y >= 300
    int8_t no_nudge_slot = -1;       // the slot that gets no nudge push (MURREL 2)
    // Ball-to-ball collision.
    uint16_t ball_ball_divisor = 35; // restitution divisors during the exchange (MURREL 45)
    uint16_t ball_ball_sound = 0xFFFF;  // requested before each collision (MURREL 0Ch)

    void set_walls(uint8_t lo, uint8_t hi) { wall_lo = always_wall_lo = lo; wall_hi = hi; }
    void set_hook(uint8_t lo, uint8_t hi) { hook_lo = lo; hook_hi = hi; }
    void set_upper_walls(uint8_t lo, uint8_t hi) { upper_lo = lo; upper_hi = hi; }
    void set_caps(uint8_t x, uint8_t y, uint16_t limit) { cap_x = x; cap_y = y; test_limit = limit; }
};

// How a table's flipper lines are drawn into the map and its flipper frames into the pages.
// The line shapes with their base points and the frames are the table's data (FlipperData).
struct FlipperForm {
    // The side (0 left, 1 right) whose key and angle move each line of the data, in its
    // order: left, right, then the upper flippers (PLOMBAR's upper one moves with the
    // right; TEMLOW's upper right with the right, its upper left with the left).
    std::array<uint8_t, kMaxFlipperLines> line_side = {0, 1, 1, 0};
    bool line_twice = false;         // each point also one row below (PLOMBAR, VORLAN, KESTRILL)
    uint8_t erase_colour = 0x2A;
    // blit_flipper_frame: the highest frame number (larger ones draw this one), the frames
    // drawn with a left (0-3) or right (4-7) frame (added to its number; 0 = none), and the
    // largest frame drawn (wider or taller frames are not drawn; 0 = no limit).
    uint16_t last_frame = 7;
    uint16_t left_twin = 0, right_twin = 0;
    uint16_t max_frame_bytes = 0, max_frame_rows = 0;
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
    // Without a plunger lane: Space or Ctrl set the pull to `launch_pull` at once; on release
    // ball 0 starts here with this velocity, whatever the pull.
    uint16_t launch_pull = 700;
    int16_t launch_x = 148, launch_y = 396, launch_vx = -147, launch_vy = -600;
    int16_t serve_x = 284;               // where a new ball waits in the shooter lane
    int16_t serve_y = 336;

    // Quit prompt.
    uint16_t quit_prompt_offset = 0x140;
    bool prompt_tuning_entry = true;     // F1 at the prompt (HESKETT: during play)
    bool prompt_raster_switch = true;    // F9 at the prompt
    bool tuning_returns_to_play = false;  // after the tuning entry: play, or the prompt keys
    bool play_tuning_entry = false;      // F1 during play opens the tuning entry (HESKETT)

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
    // A ball box at (x, y) lies in the shooter lane, on the plunger.
    constexpr bool on_plunger(int x, int y) const { return plunger_lane && x >= lane_min_x && y >= lane_min_y; }
    int16_t nudge_lane_x = 280;            // no nudge while ball 0 is at x >= this and y > 100
    uint8_t nudge_time = 10;               // nudge_timer of a nudge
    uint16_t nudge_view_rise = 10;         // rows the view moves up at a nudge (and the top row)
    uint16_t plunger_pull_step = 20;       // pull added per frame while below the limit
    uint16_t plunger_pull_below = 800;
    uint16_t plunger_row = 378;            // plunger sprite row: this + pull >> shift
    uint8_t plunger_row_shift = 6;
    uint8_t lamp_flash_slots = 3;          // LampFlashSlots in use (1-3)
    // While ball 0 is at x and y at least these, the lamp animator shows attract_lamps
    // instead of the player's lamps (DELVANE: the ball waits in the shooter lane; -1: never).
    int16_t waiting_lamps_x = -1, waiting_lamps_y = -1;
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
    // Map scan and dispatch.
    std::array<ScanBands, 2> scan_bands{};  // playfield level, upper level
    uint16_t last_scanned_row = 394;
    int16_t cooldown_exempt_colour = -1;  // handed on also during the cooldown (-1: none)
    bool uses_dispatch_lock = false;     // dispatch_lock stops every colour
    bool scan_transparency_test = false;  // a trigger only under a non-transparent ball point
    TriggerFilter trigger_filter;
    const TriggerJumpTable* trigger_jump_table = nullptr;
    int16_t deflector_middle = 150;
    // release_balls: where the three balls start.
    int16_t release_x = 291;
    std::array<int16_t, 3> release_y = {336, 296, 256};
    std::array<int16_t, 3> release_vy = {-700, -750, -800};

    // End of ball and bonus.
    std::array<BonusItem, 8> bonus_items{};
    uint8_t bonus_item_count = 0;
    uint16_t bonus_multiplier_at = 0;    // PlayerState offset of the multiplier word (0: none)
    BonusFactor bonus_factor = BonusFactor::Multiplier;
    bool bonus_refresh_once = false;     // first series: the score shown once after the m payments
    bool ball_save = false;              // second series: a drain in the ball-save time tries again
    bool shoot_again_from_tally = false;  // the tally shows "SHOOT AGAIN" (DELVANE)
    uint8_t shoot_again_lamp = 0;        // unlit by "SHOOT AGAIN" and by a tilt's loss of the extra ball (0: none)
    BonusScreen bonus_screen;
    bool dim_at_end_of_ball = false;     // first series: the palette dimmed until the launch
    bool flippers_at_rest_at_end_of_ball = false;  // first series: drawn at rest in both pages before the tilt test
    uint8_t lamp_refresh_bytes = 0;      // lamp states redrawn for the next player (0: to the end)
    bool between_balls_scores = true;    // first series: the score list between balls

    // Frame timing and display.
    bool timer_raster_marker = true;     // the timer handler sets the border markers
    bool wait_frame_animates_late = false;  // wait_frame animates the message after the wait (GRELLIN)
    bool game_over_sequence_in_demo = false;  // fade_out runs it in a demo too (HESKETT)

    // Physics defaults and players.
    std::array<uint16_t, 10> tuning{};   // TuningParams defaults
    PhysicsForm physics;
    FlipperForm flippers;
    uint16_t player_state_size = 143;    // PlayerState block, end byte included
    uint16_t lamp_count = 0;             // lamps of the LampList

    // Sound effects.
    SweepSet sweeps;                     // pitch sweeps and queue rules

    // Dot text and message effects.
    std::array<uint8_t, 3> message_colour = {0x3F, 0, 0};  // palette entry 255 at each message
    uint8_t dmd_row0_colour = 0x10;      // second series: the strip as animate_dmd redraws it
    uint8_t dmd_background_colour = 0x1E;
    uint8_t append_medium_advance = 11;  // points per character of dmd_append_medium
    bool demo_replaces_messages = false;  // in a demo every message shows "DEMO" instead
    bool message_delays_countdown = false;  // a message pushes the next countdown second back
    uint16_t scatter_hold = 150;         // effect 1: count at which the scatter begins
    uint16_t fade_hold = 200;            // effect 6: count at which the fade begins
    uint16_t scatter_sound = 0x700D;     // effect 1's sound, 0Dh at position 7 (FFFFh none)
    uint16_t slide_sound = 0x000E;       // effects 8, 9 and 11, 0Eh (FFFFh none)
    bool dmd_raster_markers = true;      // animate_dmd sets the border markers
    bool dmd_two_pass_plot = false;      // first series: save under all dots, then plot all

    // Score display, status line and timed modes.
    uint8_t score_line_colour = 0x24;    // second series: ball and player line
    uint8_t other_scores_colour = 0x2A;  // second series: the other players' scores
    uint8_t score_cycle_colour = 0xFF;   // second series: the end-of-game score cycle
    uint8_t status_clear_colour = 0x2F;  // first series: clear_status_area
    uint8_t status_digits_first = 0;     // first series: first score character drawn (0-9)
    uint8_t status_digit_base = 10;      // first series: status position of character 0
    bool tilt_clears_timed_mode = true;  // show_score_display while tilted ends the mode
    bool countdown_mode2_score = true;   // second series: mode 2 shows the score too
    std::array<uint8_t, 16> mode_end_lamps{};  // lamp set to 1 when mode m runs out (0 none)
    const char* const* timed_mode_texts = nullptr;  // TimedModeTexts, index = timed_mode
    uint8_t timed_mode_text_count = 0;

    // Pictures and rules.
    display::TableArt (*art)() = nullptr;
    // The flipper line shapes and frames (none while a table has no flipper data).
    FlipperData (*flipper_data)() = nullptr;
    std::unique_ptr<TableRules> (*make_rules)() = nullptr;
};

// A table of the series with the series' start-up constants, to be adjusted by the table.
TableDef second_series_table(const char* name, const char* title);
TableDef first_series_table(const char* name, const char* title);

}  // namespace engine
