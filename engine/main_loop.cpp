#include "engine/main_loop.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "display/dmd.h"
#include "display/lamps.h"
#include "display/score.h"
#include "display/sprites.h"
#include "display/video.h"
#include "engine/dispatch.h"
#include "engine/driver.h"
#include "engine/end_of_ball.h"
#include "engine/flippers.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/sound.h"
#include "engine/startup.h"
#include "engine/timing.h"

namespace engine {

namespace {

// What the two series do differently in the pass.
struct SeriesForm {
    uint8_t balls_handled;         // slots given gravity, scanned and drawn
    uint16_t limit_strip_hidden;   // camera_limit with the strip hidden / shown
    uint16_t limit_strip_shown;
    uint16_t slide_hide_from;      // split line where hiding starts / showing ends
    uint16_t slide_show_to;
    uint8_t flash_freed_state;     // a freed lamp flash slot leaves its lamp in this state
    uint16_t tilt_offset;
    uint16_t music_offset;         // M and S messages
    uint16_t tracking_offset;
    uint16_t tracking_choices_offset;
    uint8_t tracking_font;
};

constexpr SeriesForm kSecondForm = {3, 273, 303, 417, 421, 2, 0x640, 0x640, 0x3C0, 0x1427, display::kMedium};
constexpr SeriesForm kFirstForm = {5, 279, 298, 437, 441, 1, 0xC800, 0xE740, 0xC800, 0xAF27, display::kLarge};

constexpr uint16_t kSplitHidden = 480;
constexpr uint16_t kStripSplitMin = 421;  // the second series' menus show the strip at this line
constexpr int16_t kDrainRow = 399;
constexpr int16_t kGravityCeiling = 320;  // no gravity for a ball falling faster
constexpr uint16_t kViewMargin = 120;     // the view keeps the lowest ball this far from its top
constexpr uint8_t kTiltLimit = 80;
constexpr uint8_t kTiltPerNudge = 35;
constexpr uint8_t kEffectHold = 0, kEffectScatter = 1, kEffectTilt = 2, kEffectMenuMessage = 9;
constexpr uint8_t kSoundServed = 5, kSoundLaunch = 6;
constexpr uint8_t kStuckFrames = 25;
constexpr uint8_t kAutopilotHold = 10;

const SeriesForm& form(const Game& g) { return g.first_series() ? kFirstForm : kSecondForm; }

std::span<uint8_t> player_lamps(Game& g) {
    return std::span<uint8_t>(g.PlayerState.bytes).subspan(PlayerStateBlock::kLampList);
}

// The list the lamp animator runs on: the player's, or the intro's while the ball waits.
std::span<uint8_t> animated_lamps(Game& g) {
    const TableDef& t = g.table;
    const BallSlotBlock& b = g.BallSlot;
    if (t.waiting_lamps_x >= 0 && b.active[0] && b.x[0] >= t.waiting_lamps_x && b.y[0] >= t.waiting_lamps_y)
        return std::span<uint8_t>(g.attract_lamps);
    return player_lamps(g);
}

bool in_shooter_lane(const Game& g) {
    const BallSlotBlock& b = g.BallSlot;
    // The lane lies on the level the table serves on (BRASKETT's is on the upper level).
    const bool lane_level = b.level[0] == 0 || b.level[0] == g.table.serve_level;
    return b.active[0] && lane_level && b.x[0] >= g.table.lane_min_x && b.y[0] >= g.table.lane_min_y;
}

void menu_message(Game& g, std::string_view text) {
    display::show_dmd_message(g, text, form(g).music_offset, kEffectMenuMessage, display::kMedium);
}

// ---- step 6: attract texts ----

// A text of AttractTexts; empty past the list's end.
std::string_view attract_text(const Game& g, uint16_t n) {
    if (!g.table.attract_texts || n >= g.table.attract_text_count) return {};
    const char* t = g.table.attract_texts[n];
    return t ? std::string_view(t) : std::string_view();
}

void attract_texts(Game& g) {
    // A table without attract texts shows none (not an empty message).
    if (g.attract_text_index == 0 || g.table.attract_text_count == 0) return;
    if (++g.attract_text_timer <= g.table.attract_text_period) return;
    g.attract_text_timer = 0;
    const uint16_t i = g.attract_text_index;
    g.dmd_dot_colour = 0xFF;
    const std::string_view first = attract_text(g, uint16_t(i - 1));
    const std::string_view second = attract_text(g, i);
    // Centred by hand: appends are placed where they are told.
    uint16_t at = g.table.attract_text_offsets[1];
    const size_t len = std::min<size_t>(second.size(), 31);
    const int spare = 320 - 11 * int(len);
    if (len <= 30 && spare >= 0) at = uint16_t(at + spare / 2 + 1);
    if (first.empty() && !second.empty()) {
        // A pair without a first line shows its second line alone, in its own place.
        display::show_dmd_message(g, second, at, g.table.attract_text_effect, display::kMedium + 3);
    } else {
        display::show_dmd_message(g, first, g.table.attract_text_offsets[0], g.table.attract_text_effect,
                                  display::kMedium);
        if (!second.empty()) display::dmd_append_medium(g, second, at);
    }
    g.attract_text_index = uint16_t(i + 2);
    if (g.attract_text_index > g.table.attract_text_count) g.attract_text_index = 1;
}

// ---- step 8: counters ----

void count_down(uint8_t& v) {
    if (v) --v;
}

void counters(Game& g) {
    if (g.first_series()) {
        g.frame_phase = uint8_t((g.frame_phase + 1) & 3);
        count_down(g.element_cooldown);
        count_down(g.bumper_cooldown);
        count_down(g.dispatch_lock);
    } else {
        if (g.upper_kick_window) --g.upper_kick_window;
        uint16_t* cooldown = g.BallSlot.element_cooldown;
        if (cooldown[0]) --cooldown[0];
        count_down(g.bumper_cooldown);
        for (int s = 1; s <= 2; ++s)
            if (cooldown[s]) --cooldown[s];
    }
    display::timed_mode_countdown(g);
}

// ---- steps 9 and 10: drains and the serve ----

// Returns true when no slot of the table's count is active.
bool drains(Game& g) {
    BallSlotBlock& b = g.BallSlot;
    int inactive = 0;
    const int slots = std::clamp<int>(g.table.drain_slots, 1, BallSlotBlock::kSlots);
    for (int s = slots - 1; s >= 0; --s) {
        if (b.active[s] && b.y[s] >= kDrainRow) {
            b.active[s] = 0;
            if (!g.first_series()) b.level[s] = 0;
            bool multiball_ended = false;
            if (!g.first_series() && g.extra_balls_in_play > 0)
                multiball_ended = --g.extra_balls_in_play == 0;
            g.rules->drain_rules(g, s, multiball_ended);
            if (!g.table.plunger_lane && !g.rules->drain_is_free(g)) g.serve_countdown = 7;
        }
        if (!b.active[s]) ++inactive;
    }
    return inactive == slots;
}

void serve(Game& g) {
    BallSlotBlock& b = g.BallSlot;
    b.x[0] = g.table.serve_x;
    b.y[0] = g.table.serve_y;
    b.vx[0] = g.table.serve_vx;
    b.vy[0] = 0;
    b.active[0] = 1;
    if (g.first_series()) b.level[0] = g.table.serve_level;
    g.serve_countdown = 7;
}

// ---- step 11: the view ----

void follow_balls(Game& g) {
    const uint16_t target = view_target_row(g, false);
    uint16_t row;
    if (g.look_offset != 0) {
        row = g.look_offset;
    } else if (g.tracking_shift == 0) {
        row = target;
    } else {
        const int distance = int(target) - int(g.camera_row);
        int step = std::abs(distance) >> std::min<int>(g.tracking_shift, 15);
        if (step == 0 && distance != 0) step = 1;
        g.camera_row = uint16_t(int(g.camera_row) + (distance < 0 ? -step : step));
        row = g.camera_row;
    }
    g.view_page_base = display::flip_and_scroll(g, uint16_t(row * display::kRowBytes));
}

// The rules hear of a running mode that the serve or a tilt stops.
void stop_timed_mode(Game& g) {
    if (g.timed_mode != 0 && g.mode_seconds != 0) g.rules->timed_mode_stopped(g, g.timed_mode);
}

// ---- step 12: the shooter lane ----

uint16_t plunger_row(const Game& g) {
    return uint16_t(g.table.plunger_row + (g.plunger_pull >> g.table.plunger_row_shift));
}

void launch(Game& g) {
    BallSlotBlock& b = g.BallSlot;
    g.look_offset = 0;
    g.attract_text_index = 0;
    display::draw_plunger(g, g.table.plunger_row);
    if (!g.first_series()) g.skill_shot_armed = 1;
    if (g.table.launch_message)
        display::show_dmd_message(g, g.table.launch_message, g.table.launch_message_offset, kEffectScatter,
                                  display::kMedium);
    g.sound_request = kSoundLaunch;
    b.vy[0] = int16_t(b.vy[0] - int16_t(g.plunger_pull));
    g.plunger_pull = 0;
    --b.y[0];
    if (g.first_series()) display::clear_status_area(g);
    display::show_score_display(g);
    g.rules->launch_rules(g);
    if (g.first_series()) {
        if (g.ball_waiting) {
            g.rules->bonus_cut_short(g);
            if (g.table.launch_restores_palette) {
                for (size_t i = 0; i < 255 * 3; ++i) g.current_palette[i] = uint8_t(g.table_palette[i] >> 2);
                g.m.out8(display::port::kDacWrite, 0);
                for (size_t i = 0; i < 255 * 3; ++i) g.m.out8(display::port::kDacData, g.current_palette[i]);
            }
            g.ball_waiting = 0;
        }
        return;
    }
    if (g.strip_hidden_by_player && g.strip_shown) {
        g.strip_slide = 1;
        g.split_line = form(g).slide_hide_from;
        g.strip_shown = 0;
    }
    if (g.bonus_tally_running) {
        g.rules->bonus_cut_short(g);
        g.bonus_tally_running = 0;
    }
}

bool no_ball_active(const Game& g) {
    const BallSlotBlock& b = g.BallSlot;
    const int slots = std::clamp<int>(g.table.drain_slots, 1, BallSlotBlock::kSlots);
    return std::none_of(b.active, b.active + slots, [](uint16_t a) { return a != 0; });
}

void serve_countdown_step(Game& g) {
    --g.serve_countdown;
    if (g.serve_countdown == 2 && g.table.plunger_lane) g.sound_request = kSoundServed;
    if (g.serve_countdown == 1) {
        stop_timed_mode(g);
        g.mode_seconds = 0;
        g.mode_tick = 0;
        g.timed_mode = 0;
        end_of_ball(g);
    }
}

// Up and Down look over the table while the ball waits.
void look_keys(Game& g) {
    const KeyStateBlock& k = g.KeyState;
    if (k.up_arrow) {
        if (g.look_offset == 0) g.look_offset = g.camera_row;
        if (g.look_offset > 1) --g.look_offset;
    } else if (k.down_arrow) {
        if (g.look_offset != 0 && g.look_offset < g.camera_row) ++g.look_offset;
    }
}

// A table without a plunger lane: while no ball is active (ball 0 on the playfield level),
// the serve countdown runs the end of the ball; else the keys look, pull and launch ball 0
// from the bottom of the table.
void launch_from_bottom(Game& g) {
    BallSlotBlock& b = g.BallSlot;
    if (!no_ball_active(g) || b.level[0] != 0) return;
    const KeyStateBlock& k = g.KeyState;
    if (g.serve_countdown != 0) {
        serve_countdown_step(g);
    } else if (k.up_arrow || k.down_arrow) {
        look_keys(g);
    } else if (k.space || k.ctrl || (g.demo_mode && g.plunger_pull == 0)) {
        // The demo pulls for one frame and lets go in the next.
        g.plunger_pull = g.table.launch_pull;
    } else if (g.plunger_pull != 0) {
        const TableDef& t = g.table;
        if (t.launch_message)
            display::show_dmd_message(g, t.launch_message, t.launch_message_offset, kEffectScatter, display::kMedium);
        g.sound_request = kSoundLaunch;
        g.plunger_pull = 0;
        b.x[0] = t.launch_x;
        b.y[0] = t.launch_y;
        b.vx[0] = t.launch_vx;
        b.vy[0] = t.launch_vy;
        b.x_fraction[0] = b.y_fraction[0] = 0;
        b.active[0] = 1;
        g.look_offset = 0;
        if (g.first_series()) display::clear_status_area(g);
        display::show_score_display(g);
        g.attract_text_index = 0;
        g.rules->launch_rules(g);
    }
}

// Returns false when the pass restarts at its first step.
bool shooter_lane(Game& g) {
    if (!g.table.plunger_lane) {
        launch_from_bottom(g);
        return true;
    }
    if (!in_shooter_lane(g)) return true;
    KeyStateBlock& k = g.KeyState;
    if (g.serve_countdown != 0) {
        serve_countdown_step(g);
    } else if (k.up_arrow) {
        if (g.look_offset == 0) g.look_offset = g.camera_row;
        if (g.look_offset > 1) --g.look_offset;
    } else if (k.down_arrow) {
        if (g.look_offset != 0 && g.look_offset < g.camera_row) ++g.look_offset;
    } else if (g.demo_mode || k.space || k.ctrl) {
        if (g.plunger_pull < g.table.plunger_pull_below)
            g.plunger_pull = uint16_t(g.plunger_pull + g.table.plunger_pull_step);
        display::draw_plunger(g, plunger_row(g));
        if (!g.first_series() && g.game_over == 1) {
            g.bonus_tally_running = 0;
            return false;
        }
    } else {
        g.BallSlot.vx[0] = 0;
        if (g.plunger_pull != 0) launch(g);
    }
    return true;
}

// ---- step 13: the keys ----

void tracking_menu(Game& g) {
    const SeriesForm& f = form(g);
    display::show_dmd_message(g, "BALL TRACKING SPEED", f.tracking_offset, kEffectHold, f.tracking_font);
    if (!g.first_series()) display::set_split_line(g, kStripSplitMin);
    display::dmd_append_medium(g, "S)LOW  F)AST  I)NSTANT", f.tracking_choices_offset);
    for (;;) {
        wait_frame(g);
        const uint8_t c = g.last_scan_code;
        if (c == scan::kS) g.tracking_shift = 3;
        else if (c == scan::kF) g.tracking_shift = 2;
        else if (c == scan::kI) g.tracking_shift = 0;
        else continue;
        break;
    }
    g.camera_row = view_target_row(g, g.table.tracking_ball0_only);
    g.dmd_frame = 0xFFFF;
    wait_frame(g);
    wait_frame(g);
    g.key_debounce = 20;
    if (!g.first_series()) display::set_split_line(g, g.split_line);
}

// The pause runs the message animation, one frame at a time, while P is held, then until
// another key (or P again) has been pressed and released. No physics step is armed.
void pause(Game& g) {
    if (g.first_series()) {
        display::clear_status_area(g);
        display::draw_pause_picture(g);
    } else {
        display::show_dmd_message(g, "PAUSE", 0x780, kEffectHold, display::kLarge);
    }
    auto run_while = [&](auto held) {
        while (held(g.last_scan_code)) {
            display::animate_dmd(g);
            wait_retrace_frame(g);
        }
    };
    run_while([](uint8_t c) { return c == scan::kP; });
    run_while([](uint8_t c) { return c > scan::kBreak; });
    run_while([](uint8_t c) { return c < scan::kBreak; });
    if (g.first_series()) display::clear_status_area(g);
    display::show_score_display(g);
}

void nudge_and_tilt(Game& g) {
    const KeyStateBlock& k = g.KeyState;
    const BallSlotBlock& b = g.BallSlot;
    // No nudge while the ball waits in the shooter lane, nor before a table without one
    // has a ball.
    const bool lane = (b.x[0] >= g.table.nudge_lane_x && b.y[0] > 100) || (!g.table.plunger_lane && no_ball_active(g));
    if ((k.left_nudge || k.right_nudge || k.space) && !lane && g.nudge_timer == 0 &&
        !(g.first_series() && g.tilted)) {
        g.tilt_meter = uint8_t(g.tilt_meter + kTiltPerNudge);
        g.nudge_timer = g.table.nudge_time;
        const int row = int(g.camera_row) - int(g.table.nudge_view_rise);
        g.camera_row = uint16_t(row < 0 ? g.table.nudge_view_rise : row);
    }
    count_down(g.nudge_timer);
    count_down(g.tilt_meter);
    if (g.tilt_meter > kTiltLimit && !g.tilted) {
        display::show_dmd_message(g, "TILT", form(g).tilt_offset, kEffectTilt, display::kLarge);
        stop_timed_mode(g);
        g.mode_seconds = 0;
        g.tilted = 1;
    }
}

// A tilted ball has no flipper, bumper or hole to move it on, and one at rest exactly over
// the highest point of a post, a bumper ring or a bank has no sideways pull either: it would
// stay there for good and the game could not go on. So a tilted ball that has stayed within a
// point of one place for about two seconds, held by no element and not on the plunger, gets
// the smallest sideways push there is (its vx set to 1/128 point a step, which takes it off
// every such top), each push to the other side of the last. An untilted ball is never pushed,
// so play without a tilt is the same frame for frame. Run for each ball after its scan, which
// tells whether an element held or placed it.
constexpr uint16_t kTiltedRestFrames = 120;
constexpr int16_t kTiltedPush = 1;  // vx, in 1/128 point per step

void push_resting_tilted_ball(Game& g, int s) {
    BallSlotBlock& b = g.BallSlot;
    const bool on_plunger = g.table.on_plunger(b.x[s], b.y[s]);
    const bool moved = std::abs(b.x[s] - g.tilted_rest_x[s]) > 1 || std::abs(b.y[s] - g.tilted_rest_y[s]) > 1;
    if (!g.tilted || moved || on_plunger || g.ball_override || hole_holds_ball(g, s)) {
        g.tilted_rest_x[s] = b.x[s];
        g.tilted_rest_y[s] = b.y[s];
        g.tilted_rest_frames[s] = 0;
        return;
    }
    if (++g.tilted_rest_frames[s] < kTiltedRestFrames) return;
    g.tilted_rest_frames[s] = 0;
    b.vx[s] = g.tilted_push_left ? -kTiltedPush : kTiltedPush;
    g.tilted_push_left ^= 1;
}

void strip_toggle(Game& g) {
    if (g.key_debounce != 0) {
        --g.key_debounce;
        return;
    }
    if (g.last_scan_code != scan::kEnter) return;
    const SeriesForm& f = form(g);
    g.key_debounce = 40;
    g.strip_shown ^= 1;
    if (!g.first_series()) g.look_offset = 0;
    if (g.strip_shown) {
        g.strip_slide = 2;
        g.split_line = kSplitHidden;
        if (!g.first_series()) g.strip_hidden_by_player = 0;
    } else {
        g.strip_slide = 1;
        g.split_line = f.slide_hide_from;
        if (!g.first_series()) g.strip_hidden_by_player = 1;
    }
}

void strip_slide(Game& g) {
    const SeriesForm& f = form(g);
    if (g.strip_slide == 1) {
        g.split_line = uint16_t(g.split_line + 2);
        --g.camera_limit;
        if (g.camera_row > 0) --g.camera_row;
        display::set_split_line(g, g.split_line);
        if (g.split_line >= kSplitHidden) {
            g.split_line = kSplitHidden;
            g.strip_slide = 0;
            g.camera_limit = f.limit_strip_hidden;
        }
    } else if (g.strip_slide == 2) {
        g.split_line = uint16_t(g.split_line - 2);
        ++g.camera_limit;
        ++g.camera_row;
        display::set_split_line(g, g.split_line);
        if (g.split_line <= f.slide_show_to) {
            g.split_line = f.slide_show_to;
            g.camera_limit = f.limit_strip_shown;
            g.strip_slide = 0;
        }
    }
}

void music_and_sound_keys(Game& g) {
    if (g.key_debounce != 0) {
        --g.key_debounce;
        return;
    }
    if (g.last_scan_code == scan::kM) {
        g.key_debounce = 20;
        if (!g.driver_present) {
            menu_message(g, "NO MUSIC AVAILABLE");
        } else if (!g.music_on) {
            g.music_on = 1;
            driver_music_on(g);
            menu_message(g, "MUSIC ON");
        } else {
            g.music_on = 0;
            driver_music_off(g);
            menu_message(g, "MUSIC OFF");
        }
    } else if (g.last_scan_code == scan::kS) {
        g.key_debounce = 20;
        g.sound_effects_on ^= 1;
        menu_message(g, g.sound_effects_on ? "SOUND FX ON" : "SOUND FX OFF");
    }
}

// The keys from Esc and Q on, which the demo also runs.
void common_keys(Game& g) {
    if (g.last_scan_code == scan::kEsc || g.last_scan_code == scan::kQ) quit_or_exit(g, 0);
    strip_toggle(g);
    strip_slide(g);
    music_and_sound_keys(g);
}

void autopilot(Game& g) {
    KeyStateBlock& k = g.KeyState;
    BallSlotBlock& b = g.BallSlot;
    if (g.autopilot_hold > 0) {
        --g.autopilot_hold;
    } else {
        k.left_flipper = 0;
        k.right_flipper = 0;
    }
    for (int s = 0; s < 3; ++s) {
        if (!b.active[s]) continue;
        if (b.x[s] == g.last_ball_x[s] && b.y[s] == g.last_ball_y[s]) {
            if (++g.stuck_counter == kStuckFrames) ++b.vx[s];
        } else {
            g.last_ball_x[s] = b.x[s];
            g.last_ball_y[s] = b.y[s];
            g.stuck_counter = 0;
        }
        if (b.y[s] < 350) continue;
        if (b.x[s] >= 88 && b.x[s] <= 138) {
            k.left_flipper = 1;
        } else if (b.x[s] >= 148 && b.x[s] <= 193) {
            k.right_flipper = 1;
        } else {
            continue;
        }
        g.autopilot_hold = kAutopilotHold;
        break;
    }
    if (g.key_debounce == 0) {
        if (g.last_scan_code < scan::kBreak) quit_or_exit(g, 0);
    } else {
        --g.key_debounce;
    }
}

void keys(Game& g) {
    if (g.demo_mode) {
        autopilot(g);
        common_keys(g);
        return;
    }
    if (g.last_scan_code == scan::kF1 && g.table.play_tuning_entry) tuning_entry_in_play(g);
    if (g.last_scan_code == scan::kT) tracking_menu(g);
    if (g.last_scan_code == scan::kP) pause(g);
    nudge_and_tilt(g);
    common_keys(g);
}

// ---- steps 15 to 20: drawing ----

void lamp_flash_slots(Game& g) {
    const std::span<uint8_t> lamps = player_lamps(g);
    const size_t slots = std::min<size_t>(g.table.lamp_flash_slots, g.LampFlashSlots.size());
    for (size_t i = 0; i < slots; ++i) {
        Game::LampFlashSlot& slot = g.LampFlashSlots[i];
        if (slot.lamp == 0) continue;
        if (slot.count == 0) {
            if (slot.lamp < lamps.size()) lamps[slot.lamp] = form(g).flash_freed_state;
            slot.lamp = 0;
        } else {
            --slot.count;
        }
    }
}

void balls(Game& g) {
    BallSlotBlock& b = g.BallSlot;
    const bool second = !g.first_series();
    for (int s = 0; s < form(g).balls_handled; ++s) {
        if (!b.active[s]) continue;
        if (b.vy[s] <= kGravityCeiling) {
            int pull = int16_t(g.gravity()) + g.rules->extra_ball_gravity(g, s);
            if (second) pull += int16_t(g.extra_gravity);
            b.vy[s] = int16_t(b.vy[s] + pull);
        }
        scan_ball(g, s);
        push_resting_tilted_ball(g, s);
    }
}

}  // namespace

void scan_ball(Game& g, int s) {
    BallSlotBlock& b = g.BallSlot;
    const bool second = !g.first_series();
    const display::MaskedSprite& ball = g.VideoData.sprites.ball;
    g.CurrentBall = {b.x[s], b.y[s], b.vy[s], b.vx[s], uint8_t(b.level[s])};
    if (second) g.element_cooldown = uint8_t(b.element_cooldown[s]);
    display::save_background(g, uint16_t(b.x[s]), uint16_t(b.y[s]), uint8_t(ball.width), uint8_t(ball.height));
    g.ball_override = 0;
    draw_ball_and_check_elements(g);
    if (second) b.element_cooldown[s] = g.element_cooldown;
    b.level[s] = g.CurrentBall.level;
    if (g.ball_override) {
        b.x[s] = g.CurrentBall.x;
        b.y[s] = g.CurrentBall.y;
        b.vy[s] = g.CurrentBall.vy;
        b.vx[s] = g.CurrentBall.vx;
    }
}

namespace {

// ---- step 22 ----

void arrow_push(Game& g) {
    if (g.first_series() || g.ball_push_off != 0) return;
    const KeyStateBlock& k = g.KeyState;
    BallSlotBlock& b = g.BallSlot;
    for (int s = 0; s < 3; ++s) {
        if (k.left_arrow) b.vx[s] = int16_t(b.vx[s] - 5);
        if (k.up_arrow) b.vy[s] = int16_t(b.vy[s] - 10);
        if (k.down_arrow) b.vy[s] = int16_t(b.vy[s] + 5);
        if (k.right_arrow) b.vx[s] = int16_t(b.vx[s] + 5);
    }
}

}  // namespace

uint16_t view_target_row(const Game& g, bool ball0_only) {
    const BallSlotBlock& b = g.BallSlot;
    int lowest = -1;
    for (int s = 0; s < (ball0_only ? 1 : BallSlotBlock::kSlots); ++s)
        if (b.active[s]) lowest = std::max<int>(lowest, b.y[s]);
    if (lowest < 0) return g.camera_row;
    const int limit = std::max<int>(kViewMargin, g.camera_limit);
    return uint16_t(std::clamp<int>(lowest, kViewMargin, limit) - kViewMargin);
}

void main_loop_pass(Game& g) {
    const bool second = !g.first_series();
    // 1-2: the end-of-ball screens and the end of the game.
    if (second) {
        if (g.bonus_tally_running) {
            ++g.bonus_tally_frame;
            bonus_tally(g);
        } else if (g.game_over == 1) {
            g.fade_limit = 0xFF;
            if (!g.demo_mode) game_over_sequence(g);
            quit_or_exit(g, kExitNoPrompt);
        }
        display::set_raster_marker(g, 0x20);
        // 3-4
        if (g.extra_gravity > 0) --g.extra_gravity;
        if (g.BallSlot.x[0] <= 260 && g.BallSlot.y[0] >= 75) g.skill_shot_armed = 0;
    } else {
        between_balls_display(g);
    }
    g.rules->frame_rules(g);  // 5
    attract_texts(g);         // 6
    main_loop_sound(g);       // 7
    g.rules->after_sound_rules(g);
    counters(g);              // 8
    if (drains(g) && g.table.plunger_lane) serve(g);  // 9-10
    follow_balls(g);          // 11
    if (second) display::set_raster_marker(g, 0x61);
    if (!shooter_lane(g)) return;  // 12
    keys(g);                  // 13
    g.rules->lane_change(g);  // 14
    display::set_raster_marker(g, 0x10);
    if (!second) display::restore_covered_points(g);
    display::restore_backgrounds(g);  // 15
    g.rules->before_lamps(g);
    display::animate_lamps(g, g.rules->lamps_to_animate(g, animated_lamps(g)));
    display::set_raster_marker(g, 0x20);
    lamp_flash_slots(g);      // 16
    draw_flippers(g, uint16_t((g.flipper_angle[0] + 2) / 3));  // 17
    draw_flippers(g, uint16_t((g.flipper_angle[1] + 2) / 3 + 4));
    g.rules->drawing_rules(g);
    if (g.score_changed) {    // 18
        g.score_changed = 0;
        display::refresh_score_display(g, g.PlayerState.score());
    }
    g.bumper_kick = 0;        // 19
    balls(g);                 // 20
    frame_sync(g);            // 21
    arrow_push(g);            // 22
}

void main_loop(Game& g) {
    // The first ball of the game waits in the lane without an end of ball before it.
    const BallSlotBlock& b = g.BallSlot;
    if (g.table.plunger_lane && !std::any_of(b.active, b.active + BallSlotBlock::kSlots, [](uint16_t a) { return a != 0; })) {
        serve(g);
        g.serve_countdown = 0;
    }
    for (;;) main_loop_pass(g);
}

}  // namespace engine
