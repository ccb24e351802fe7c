// The whole state of one table program: every engine and display variable, one instance
// per program (tests may make several). Routines of the engine and the display are free
// functions that take the Game they work on.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/dot_text.h"
#include "display/sprites.h"
#include "engine/table_def.h"
#include "engine/variables.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace engine {

struct KickoutTimer;

// The game keys' pressed bytes, written only by key_interrupt.
struct KeyStateBlock {
    uint8_t left_flipper = 0, right_flipper = 0, left_nudge = 0, right_nudge = 0;
    uint8_t left_arrow = 0, right_arrow = 0, up_arrow = 0, down_arrow = 0;
    uint8_t space = 0, ctrl = 0;
};

// Five balls as parallel arrays.
struct BallSlotBlock {
    static constexpr int kSlots = 5;
    int16_t vx[kSlots] = {}, vy[kSlots] = {};
    int16_t x_fraction[kSlots] = {}, y_fraction[kSlots] = {};
    uint16_t active[kSlots] = {};
    int16_t x[kSlots] = {}, y[kSlots] = {};
    uint16_t level[kSlots] = {};
    uint16_t element_cooldown[kSlots] = {};
};

// The current player's block: an unused byte, the score (low word first), the LampList
// (order counter, one state per lamp, FFh), then the table's rule bytes.
struct PlayerStateBlock {
    static constexpr size_t kMaxSize = 256;
    static constexpr size_t kScore = 1;
    static constexpr size_t kLampList = 5;
    std::array<uint8_t, kMaxSize> bytes{};

    uint32_t score() const {
        return uint32_t(bytes[kScore]) | uint32_t(bytes[kScore + 1]) << 8 |
               uint32_t(bytes[kScore + 2]) << 16 | uint32_t(bytes[kScore + 3]) << 24;
    }
    void set_score(uint32_t v) {
        for (size_t i = 0; i < 4; ++i) bytes[kScore + i] = uint8_t(v >> (8 * i));
    }
    uint8_t* lamp_list() { return &bytes[kLampList]; }
    const uint8_t* lamp_list() const { return &bytes[kLampList]; }
};

// The intro's LampList (order counter, one state per lamp, FFh) in storage of a fixed size,
// so that its bytes can be named variables: the table's rules fill it once.
class AttractLampList {
public:
    static constexpr size_t kCapacity = 84;  // the longest list: 82 lamps
    template <class It>
    void assign(It first, It last) {
        size_ = 0;
        for (; first != last && size_ < kCapacity; ++first) bytes_[size_++] = uint8_t(*first);
    }
    void assign(size_t n, uint8_t value) {
        size_ = std::min(n, kCapacity);
        std::fill_n(bytes_.begin(), size_, value);
    }
    template <class Range>
    AttractLampList& operator=(const Range& r) {
        assign(std::begin(r), std::end(r));
        return *this;
    }
    uint8_t& operator[](size_t i) { return bytes_.at(i); }
    const uint8_t& operator[](size_t i) const { return bytes_.at(i); }
    size_t size() const { return size_; }
    uint8_t* data() { return bytes_.data(); }
    uint8_t* begin() { return bytes_.data(); }
    uint8_t* end() { return bytes_.data() + size_; }
    const uint8_t* begin() const { return bytes_.data(); }
    const uint8_t* end() const { return bytes_.data() + size_; }
    // The whole storage, for the named variables.
    std::array<uint8_t, kCapacity>& storage() { return bytes_; }

private:
    std::array<uint8_t, kCapacity> bytes_{1, 0xFF};
    size_t size_ = 2;
};

// The display's own data block.
struct VideoDataBlock {
    std::array<uint16_t, 10> CrtcTable = {0x0D06, 0x3E07, 0x4109, 0xEA10, 0xAC11,
                                          0xDF12, 0x0014, 0xE715, 0x0616, 0xE317};
    uint16_t scroll_offset = 0;
    uint16_t shown_page = 0;
    uint16_t draw_page = 0;
    std::array<uint16_t, 480> RowOffsets{};
    std::array<uint8_t, 256> BitReverse{};
    // Sprites and lamps: one BackgroundStack per page (A, B), the lamp sprites drawn by the
    // last animate_lamps call, and the table's sprite data.
    std::array<display::BackgroundStack, 2> background{};
    display::LampRedrawSlots lamp_redraw_slots{};
    display::TableSprites sprites;
};

// The exit request that ends the game without the prompt.
constexpr uint16_t kExitNoPrompt = 0x3039;

struct Game {
    Game(plat::Machine& machine, plat::Dos& dos_services, const TableDef& def);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    plat::Machine& m;
    plat::Dos& dos;
    const TableDef& table;
    std::unique_ptr<TableRules> rules;
    VarRegistry vars;

    bool first_series() const { return table.series == Series::First; }

    // ---- command line and start-up ----
    uint8_t player_count = 1;
    uint8_t demo_mode = 0;
    uint8_t balls_per_game = 3;
    uint8_t sound_effects_on = 0;
    uint8_t music_on = 0;
    uint8_t no_timer = 0;
    uint8_t fourth_option_flag = 0;
    uint8_t driver_present = 0;
    plat::FarPtr driver_entry;
    plat::FarPtr sample_bank;
    uint8_t sample_bank_valid = 0;  // its eight characters were all valid
    uint8_t saved_video_mode = 0;
    plat::FarPtr old_timer_vector;
    plat::FarPtr old_keyboard_vector;
    uint16_t map_segment = 0;        // upper half of the playfield map
    uint16_t map_segment_lower = 0;  // lower half, 0FA0h paragraphs later
    uint16_t intro_frame = 0;
    uint16_t picture_segment = 0;    // where the program keeps its playfield picture
    bool timer_hooked = false;
    bool keyboard_hooked = false;
    bool exiting = false;            // the exit path has begun

    // ---- frame timing and keys ----
    uint8_t frame_flag = 0;
    uint8_t menu_timing = 0;
    uint8_t physics_ticks_left = 0;
    KeyStateBlock KeyState;
    uint8_t last_scan_code = 0x8C;
    uint32_t physics_steps_run = 0;  // physics steps run so far, by the timer or the main loop
    uint32_t pass_limit_steps = 0;   // ball steps whose test loop ended at the pass limit (a wedged ball)
    plat::FarPtr timer_interrupt_address;
    plat::FarPtr key_interrupt_address;

    // ---- display ----
    VideoDataBlock VideoData;
    std::array<uint8_t, 768> table_palette{};
    std::array<uint8_t, 768> current_palette{};
    uint8_t fade_limit = 0;
    uint8_t raster_marker_on = 0;

    // ---- messages: dot text, effects, score display ----
    std::string message_text;   // the current message and its appends, one a line (for the harness)
    uint16_t message_start = 0;  // its start as given (before centring)
    uint8_t message_font = 0;    // its font, 0 medium, 1 large, 2 small
    uint8_t dmd_effect = 0;
    uint16_t dmd_phase = 0;
    uint16_t dmd_frame = 0;
    uint8_t dmd_fade = 0;
    uint8_t dmd_dot_colour = 0xFF;
    uint16_t dot_list_end = 0;
    bool dot_list_rendered = false;  // appends may follow at dot_list_end (not before a first text)
    int16_t dmd_fall = 0;
    uint16_t blink_period = 5;
    uint16_t blink_counter = 0;
    uint16_t blink_phase = 0;
    int16_t glint_position = -8;
    uint16_t score_display_state = 0;
    std::array<char, 16> score_text{};  // 4 prefix characters, 11 characters, NUL
    const display::FontSet* fonts = nullptr;
    display::DotListBlock DotList;
    display::CoveredPointsBlock CoveredPoints;

    // ---- sound ----
    uint16_t sound_request = 0xFFFF;
    uint16_t sound_gap = 0;
    uint16_t sound_now = 0;
    uint16_t sample_rate = 11000;
    std::vector<int> sounds_played;  // sample numbers, in order (for the harness)
    plat::FarPtr thunk_entry;        // the driver entry as the call thunk keeps it
    uint16_t effect_voice_slot = 0;  // the effect voice slot used last
    std::array<uint8_t, 4> EffectVoices = {0xFF, 0xFF, 0xFF, 0xFF};
    std::array<uint8_t, 4> pitch_sweep_counter{};  // per sweep of TableDef::sweeps; 0 = not running
    std::array<uint16_t, 7> pitch_sweep_words{};   // the sweeps' sample words
    uint16_t speaker_request = 0xFFFF;
    uint8_t speaker_playing = 0;
    uint16_t speaker_note = 0;  // next divisor of the list playing: an index into the note lists

    // ---- balls, physics, flippers ----
    BallSlotBlock BallSlot;
    std::array<uint16_t, 10> TuningParams{};
    uint16_t& gravity() { return TuningParams[9]; }
    // The physics step's state, one set for all balls (bumper_kick, bumper_cooldown and
    // upper_kick_window are with the main loop's variables).
    std::array<uint8_t, 52> contact_list{};
    uint16_t contact_count = 0;
    uint8_t contact_direction = 0;
    uint8_t opposite_direction = 0;
    uint8_t first_bounce_done = 0;
    uint8_t moving_flipper_contact = 0;  // 0, 1 left, 2 right
    uint8_t wall_colour_bottom = 0xD0;   // lowest wall colour (the table's; QUORVEL's rules move it)
    // Flippers: angles 9 rest .. 0 up, the angles of the lines in the map, the rising flags,
    // and draw_flippers' last frame and once-more flag per side.
    uint16_t flipper_angle[2] = {2, 2};
    uint16_t flipper_drawn_angle[2] = {2, 2};
    uint8_t flipper_rising[2] = {0, 0};
    uint16_t flipper_last_frame[2] = {0xFFFF, 0xFFFF};
    uint8_t flipper_once_more[2] = {0, 0};

    // ---- main loop ----
    uint8_t key_debounce = 20;
    uint16_t camera_row = 0;
    uint16_t camera_limit = 303;
    uint16_t tracking_shift = 2;
    uint16_t look_offset = 0;
    uint8_t serve_countdown = 0;
    uint16_t plunger_pull = 0;
    uint8_t tilted = 0;
    uint8_t tilt_meter = 0;
    uint8_t nudge_timer = 0;
    uint8_t ball_push_off = 1;
    uint8_t strip_shown = 1;
    uint8_t strip_hidden_by_player = 0;
    uint8_t strip_slide = 0;
    uint16_t split_line = 421;
    uint16_t attract_text_index = 1;
    uint16_t attract_text_timer = 0;
    uint8_t skill_shot_armed = 0;
    uint16_t extra_gravity = 0;
    uint8_t score_changed = 0;
    uint8_t bumper_kick = 0;
    uint8_t bumper_cooldown = 0;
    uint8_t element_cooldown = 0;  // of all balls (first series), of the scanned ball (second)
    uint8_t dispatch_lock = 0;
    uint16_t upper_kick_window = 0;
    uint8_t frame_phase = 0;
    uint8_t extra_balls_in_play = 0;
    struct LampFlashSlot {
        uint8_t lamp = 0;   // 0 = free
        uint8_t count = 0;  // frames left
    };
    std::array<LampFlashSlot, 3> LampFlashSlots{};
    uint8_t autopilot_hold = 0;
    uint8_t stuck_counter = 0;
    int16_t last_ball_x[3] = {}, last_ball_y[3] = {};
    // A tilted ball at rest (see push_resting_tilted_ball): per slot the place it rests at and
    // the frames it has stayed there; the side of the next push.
    int16_t tilted_rest_x[BallSlotBlock::kSlots] = {}, tilted_rest_y[BallSlotBlock::kSlots] = {};
    uint16_t tilted_rest_frames[BallSlotBlock::kSlots] = {};
    uint8_t tilted_push_left = 0;
    uint16_t view_page_base = 0;  // draw_page as the view's flip returned it

    // ---- element dispatch (the ball being scanned) ----
    struct CurrentBallBlock {
        int16_t x = 0, y = 0, vy = 0, vx = 0;
        uint8_t level = 0;
    };
    CurrentBallBlock CurrentBall;
    uint8_t ball_override = 0;

    // ---- end of ball (as the main loop sees it) ----
    uint8_t bonus_tally_running = 0;  // second series
    uint16_t bonus_tally_frame = 0;
    uint8_t bonus_tally_player = 0;   // second series: whose ball's tally runs (or ran last)
    uint8_t ball_waiting = 0;         // first series

    // ---- players, balls of the game, modes ----
    PlayerStateBlock PlayerState;
    std::array<PlayerStateBlock, 4> PlayerSaveAreas;
    AttractLampList attract_lamps;
    uint8_t current_player = 1;
    uint8_t ball_number = 1;
    uint8_t game_over = 0;
    uint8_t extra_ball = 0;
    uint8_t timed_mode = 0;
    uint16_t mode_seconds = 0;
    int16_t mode_tick = 0;

    // ---- map scan, holes and the end of the ball ----
    std::array<ScanBands, 2> scan_bands{};  // the table's bands; the rules may move them
    uint32_t scan_serial = 0;                // counts the scans of balls
    int8_t scan_slot = -1;                   // the slot of the ball being scanned (-1: none)
    display::MaskedSprite ball_work;         // the ball's picture with the overlay colours
    std::vector<display::MaskedSprite> ball_pictures;  // one per ball number (QUORVEL); empty: the table's ball
    std::array<KickoutTimer*, 8> kickout_timers{};  // the table's hole timers, for resets
    uint8_t kickout_timer_count = 0;
    uint32_t score_at_ball_start = 0;
    uint32_t bonus_total = 0;
    std::array<uint16_t, 8> bonus_counts{};
    std::array<std::array<char, 32>, 8> bonus_texts{};  // the items' texts with their counts
    std::array<char, 20> total_text{};                   // "TOTAL BONUS X1" with the factor
    uint16_t ball_save_timer = 0;
    uint16_t between_balls_timer = 0;  // first series
    uint8_t bonus_player = 0;          // first series: whose bonus was tallied last

private:
    void register_variables();
};

}  // namespace engine
