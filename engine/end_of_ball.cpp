/*
 * Ends a ball and the game for both table series: end_of_ball takes the first- or second-series
 * path unless the table's rules take it over. Each path runs the same order of steps and reports
 * each stage to g.rules->ball_end_rules: the try-again check, the tilt's loss, the bonus tally and
 * its payment, then an extra ball or a passed turn, and finally a new score_at_ball_start for the
 * next try-again check. The second-series tally is stepped by the main loop through
 * bonus_tally_frame, while the first series draws its whole bonus screen at once. pass_turn swaps
 * PlayerState with the four save areas.
 */
#include "engine/end_of_ball.h"

#include <algorithm>
#include <cstring>

#include "display/dmd.h"
#include "display/score.h"
#include "display/video.h"
#include "engine/dispatch.h"
#include "engine/flippers.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/startup.h"
#include "engine/timing.h"

namespace engine {

namespace {

using BallEnd = TableRules::BallEnd;

constexpr uint8_t kEnterKey = 0x1C;
constexpr uint8_t kLampUnlit = 2;
constexpr uint16_t kSecondSeriesGameOverLine = 421;

// A last scan code below scan::kBreak is read as a key held down; one at or above it is read as a
// release.
bool key_down(const Game& g) { return g.last_scan_code < scan::kBreak; }

// The first series shows its game-over screens inside the exit path's fade-out, where the
// frame wait no longer leaves for the host: a quit the host asks for ends their key waits.
bool host_quit(const Game& g) { return g.m.quit_requested(); }

// Each stage of the end of ball is handed to the table's rules, with the stage passed as `at`.
void ball_end(Game& g, BallEnd at) { g.rules->ball_end_rules(g, at); }

// Writes a count (at most 99) over the last two characters of a text: tens digit or a
// blank, then the units digit.
void write_two_digits(char* text, uint16_t n) {
    // A text shorter than two characters is left as it is. For example, 7 gives " 7" and 42 gives
    // "42". A value of 100 or more keeps only its last two digits (123 gives "23"), so callers cap
    // it at 99 first.
    const size_t len = std::strlen(text);
    if (len < 2) return;
    text[len - 2] = n >= 10 ? char('0' + n / 10 % 10) : ' ';
    text[len - 1] = char('0' + n % 10);
}

// The total line with the factor (second series) or the multiplier digit (first series).
const char* total_line(Game& g, uint16_t factor) {
    const BonusScreen& s = g.table.bonus_screen;
    char* t = g.total_text.data();
    // The template is copied into g.total_text, cut to its size less one and always terminated.
    // The second-series tally later shows that buffer without calling this again.
    std::strncpy(t, s.total_text, g.total_text.size() - 1);
    t[g.total_text.size() - 1] = 0;
    const size_t len = std::strlen(t);
    // Two-digit tables get the factor capped at 99. Others have only their last character
    // replaced, so a factor of 12 shows as 9.
    if (s.factor_digits == 2) {
        write_two_digits(t, uint16_t(std::min<uint16_t>(factor, 99)));
    } else if (len > 0) {
        t[len - 1] = char('0' + std::min<uint16_t>(factor, 9));
    }
    return t;
}

// The formatted total: a blank and ten positions.
void append_total_number(Game& g, uint32_t total, uint16_t offset) {
    // The terminator at index 11 leaves eleven characters of the sixteen spaces for format_number
    // to write into.
    char buffer[16];
    std::memset(buffer, ' ', sizeof buffer);
    buffer[11] = 0;
    display::format_number(total, buffer);
    display::dmd_append_medium(g, buffer, offset);
}

// The item's count, capped at 99 (the cap is kept), written into its text.
const char* item_line(Game& g, size_t i) {
    uint16_t& c = g.bonus_counts[i];
    // The cap is written back, so the capped count is also the one paid: a count of 150 is shown
    // and paid as 99.
    c = std::min<uint16_t>(c, 99);
    char* t = g.bonus_texts[i].data();
    write_two_digits(t, c);
    return t;
}

void clear_bonus_counts(Game& g) { g.bonus_counts.fill(0); }

// "TRY AGAIN" for a ball that was not tilted and scored nothing (or was `saved`): the same
// player plays the same ball again.
bool try_again(Game& g, bool saved) {
    // A tilted ball never gets another try. Otherwise a saved ball always does, and an unsaved one
    // only when its score still equals score_at_ball_start, which each finish step sets.
    if (g.tilted || (!saved && g.PlayerState.score() != g.score_at_ball_start)) return false;
    display::show_dmd_message(g, "TRY AGAIN", g.table.bonus_screen.try_again_offset,
                              g.table.bonus_screen.try_again_effect, display::kLarge);
    ball_end(g, BallEnd::TryAgain);
    return true;
}

// A tilted ball loses its bonus and its extra ball (and the lamp that promised it), and the
// tilt ends.
void lose_tilted_bonus(Game& g) {
    if (!g.tilted) return;
    g.bonus_total = 0;
    // The shoot-again lamp is put out only when an extra ball was pending.
    if (g.extra_ball) set_lamp(g, g.table.shoot_again_lamp, kLampUnlit);
    g.extra_ball = 0;
    end_tilt(g);
    // Clearing the counts as well as the total means the tally that follows adds up nothing, so
    // nothing is paid.
    clear_bonus_counts(g);
    ball_end(g, BallEnd::Tilt);
}

void pay_bonus(Game& g, uint16_t times) {
    // The tally's total is added `times` over: a total of 5000 with times 3 adds 15000.
    g.PlayerState.set_score(g.PlayerState.score() + g.bonus_total * times);
}

}  // namespace

// Every lamp of the new player's list is drawn again: 5 becomes 1, 6 becomes 2.
void restore_new_ball_lamps(Game& g) {
    PlayerStateBlock& p = g.PlayerState;
    // The scan is bounded by the table's state size, capped at kMaxSize. With lamp_refresh_bytes
    // set, exactly that many bytes from kLampList are scanned. With it 0, the scan starts one byte
    // past kLampList and stops at an FFh terminator or at the bound.
    const size_t limit = std::min<size_t>(g.table.player_state_size, PlayerStateBlock::kMaxSize);
    const uint8_t fixed = g.table.lamp_refresh_bytes;
    size_t at = PlayerStateBlock::kLampList + (fixed ? 0 : 1);
    const size_t end = fixed ? std::min(limit, PlayerStateBlock::kLampList + fixed) : limit;
    for (; at < end; ++at) {
        uint8_t& s = p.bytes[at];
        if (!fixed && s == 0xFF) break;
        // States other than 5 and 6 are left as they are.
        if (s == 5) s = 1;
        else if (s == 6) s = 2;
    }
}

namespace {

void go_to_player(Game& g, uint8_t ended, uint8_t next) {
    // The ended player's state is saved before the next one is loaded over PlayerState; with a
    // single player the same area is saved and read back. A number outside 1-4 is neither saved
    // nor loaded, so PlayerState stays as it was.
    if (ended >= 1 && ended <= 4) g.PlayerSaveAreas[ended - 1u] = g.PlayerState;
    g.current_player = next;
    if (next >= 1 && next <= 4) g.PlayerState = g.PlayerSaveAreas[next - 1u];
    restore_new_ball_lamps(g);
}

// The view's offset at the bottom of the table.
uint16_t bottom_view(const Game& g) { return uint16_t((g.camera_limit - 120) * 80); }

// The players' scores over the playfield (first series).
void show_scores_list(Game& g, uint16_t title_offset, int first_row, int name_x, bool large_for_bonus_player,
                      int large_x, int medium_x) {
    display::show_dmd_message(g, "SCORES", title_offset, 0, display::kLarge);
    char name[] = "PLAYER 1";
    for (uint8_t p = 1; p <= g.player_count && p <= 4; ++p) {
        // Rows are 20 apart and each offset is row * 320 + x. With first_row 105 and name_x 40,
        // player 3's name sits at row 145, offset 46440.
        const int row = first_row + 20 * (p - 1);
        name[7] = char('0' + p);
        display::dmd_append_medium(g, name, uint16_t(row * 320 + name_x));
        char buffer[16];
        std::memset(buffer, ' ', sizeof buffer);
        buffer[11] = 0;
        display::format_number(g.PlayerSaveAreas[p - 1u].score(), buffer);
        if (large_for_bonus_player && p == g.bonus_player)
            display::dmd_append_large(g, buffer, uint16_t(row * 320 + large_x));
        else
            display::dmd_append_medium(g, buffer, uint16_t(row * 320 + medium_x));
    }
}

// Frame by frame with the view at the bottom (first series) until a key is pressed and
// released.
void wait_key_press_and_release(Game& g, bool view_at_bottom) {
    // A key already held at entry counts as the press, so the wait ends at its release.
    bool pressed = false;
    while (!host_quit(g)) {
        if (view_at_bottom) display::flip_and_scroll(g, bottom_view(g));
        wait_frame(g);
        if (key_down(g)) pressed = true;
        else if (pressed) return;
    }
}

// Up to 410 frames, ended early by a key press, whose release is then waited for.
void wait_up_to_410(Game& g, bool view_at_bottom) {
    for (int n = 0; n < 410 && !host_quit(g); ++n) {
        if (view_at_bottom) display::flip_and_scroll(g, bottom_view(g));
        wait_frame(g);
        // The release is waited for here. Otherwise, in game_over_first, the same held key would
        // count as the press of the following wait_key_press_and_release and end it at once.
        if (key_down(g)) {
            while (key_down(g) && !host_quit(g)) wait_frame(g);
            return;
        }
    }
}

void scatter_message(Game& g) {
    // Starts the message's effect, fade and time, then lets 20 frames run before the caller goes
    // on.
    g.dmd_effect = 1;
    g.dmd_fade = 0x3F;
    g.dmd_frame = 500;
    for (int i = 0; i < 20; ++i) wait_frame(g);
}

// ---- second series ----

void finish_second(Game& g, bool with_frame, bool show_score = true) {
    if (with_frame) {
        wait_frame(g);
        if (show_score) display::show_score_display(g);
    }
    // The next ball's try-again check compares against the score from here.
    g.score_at_ball_start = g.PlayerState.score();
    ball_end(g, BallEnd::Finish);
}

void end_of_ball_second(Game& g) {
    ball_end(g, BallEnd::Start);
    // A strip the player hid slides back in, and it is marked shown so this happens only once.
    if (g.strip_hidden_by_player && !g.strip_shown) {
        g.strip_slide = 2;
        g.split_line = 480;
        g.strip_shown = 1;
    }
    g.extra_balls_in_play = 0;
    for (int s = 0; s < 3; ++s) g.BallSlot.level[s] = 0;
    ball_end(g, BallEnd::MultiballClear);
    reset_kickout_timers(g);

    // A ball counts as saved only on a table with ball save whose save timer is still running.
    if (try_again(g, g.table.ball_save && g.ball_save_timer != 0)) {
        finish_second(g, false);
        return;
    }
    lose_tilted_bonus(g);
    // Frame 0 runs here, while this player's state and multiplier are still in PlayerState. It
    // adds up bonus_total for the payment just below and writes the factor into total_text;
    // bonus_tally_player lets later steps find this player's state.
    g.bonus_tally_player = g.current_player;
    g.bonus_tally_running = 1;
    g.bonus_tally_frame = 0;
    bonus_tally(g);
    pay_bonus(g, bonus_factor(g));
    display::refresh_score_display(g, g.PlayerState.score());
    ball_end(g, BallEnd::Paid);

    if (g.extra_ball) {
        set_lamp(g, g.table.shoot_again_lamp, kLampUnlit);
        // Both cases start the tally past frame 2, so its "BONUS" title is skipped. When the tally
        // shows "SHOOT AGAIN" itself, extra_ball is left set here.
        if (g.table.shoot_again_from_tally) {
            g.bonus_tally_frame = 6;  // the tally shows "SHOOT AGAIN" itself
        } else {
            g.extra_ball = 0;
            display::show_dmd_message(g, "SHOOT AGAIN", g.table.bonus_screen.shoot_again_offset, 1,
                                      display::kLarge);
            g.bonus_tally_frame = 5;
        }
        ball_end(g, BallEnd::ShootAgain);
        // "SHOOT AGAIN" stays up until its own time ends or the tally shows an item; the score
        // display started at once would replace it after a single frame.
        finish_second(g, true, g.table.shoot_again_from_tally);
        return;
    }
    // Without an extra ball the turn passes. At the end of the game the flippers rest at the
    // table's bottom and game_over is set.
    display::show_score_display(g);
    if (pass_turn(g) == TurnEnd::GameOver) {
        show_table_bottom(g);
        g.game_over = 1;
    }
    finish_second(g, true);
}

// The extra ball's "SHOOT AGAIN" of this end of ball is still up (its own time has not ended).
bool shoot_again_showing(const Game& g) {
    // All three must hold: the message's time is still running, the score display has not taken
    // over, and the text is "SHOOT AGAIN".
    return g.dmd_frame != 0 && g.score_display_state == 0 && g.message_text == "SHOOT AGAIN";
}

void bonus_tally_second(Game& g) {
    const TableDef& t = g.table;
    const BonusScreen& s = t.bonus_screen;
    const uint16_t f = g.bonus_tally_frame;
    // bonus_total is added up again at every step from the counts, which stay until the last step
    // clears them.
    g.bonus_total = 0;
    uint16_t end = 0;
    if (f == 2) display::show_dmd_message(g, "BONUS", s.title_offset, 3, display::kLarge);
    for (size_t i = 0; i < t.bonus_item_count && i < g.bonus_counts.size(); ++i) {
        if (g.bonus_counts[i] == 0) continue;
        // Each item with a count takes 130 frames and is shown at the end of its step. With two
        // such items they appear at frames 130 and 260, the total at 380, and the tally ends at
        // 500; items with a zero count take no time.
        end = uint16_t(end + 130);
        const char* line = item_line(g, i);
        if (f == end) {
            display::show_dmd_message(g, line, s.item_offset, 1, display::kMedium);
            // When item_hold is set, it replaces the time the message was given.
            if (s.item_hold) g.dmd_frame = s.item_hold;
        }
        g.bonus_total += t.bonus_items[i].value * g.bonus_counts[i];
    }
    // The table's rules see the frame and the end of the item steps before the total step.
    g.rules->bonus_tally_rules(g, f, end);
    // The factor is written in the first step, which end_of_ball runs before the next
    // player's state (and multiplier) comes in.
    if (f == 0) total_line(g, bonus_factor(g));
    // With nothing to pay, the total step is left out. "NO BONUS" shows at every step when
    // no_bonus_frame is FFFFh, else only at that frame, and with no items the tally ends at frame
    // 120. While "SHOOT AGAIN" is still up, the total step runs even for a zero total.
    if (g.bonus_total == 0 && !shoot_again_showing(g)) {
        if (s.no_bonus_frame == 0xFFFF || f == s.no_bonus_frame)
            display::show_dmd_message(g, "NO BONUS", s.no_bonus_offset, 1, display::kLarge);
    } else {
        end = uint16_t(end + 120);
        if (f == end) {
            display::show_dmd_message(g, g.total_text.data(), s.total_offset, 1, display::kLarge);
            append_total_number(g, g.bonus_total, s.total_number_offset);
        }
    }
    end = uint16_t(end + 120);
    if (f == end) {
        // The counts are cleared only at this last step.
        clear_bonus_counts(g);
        g.rules->bonus_tally_end(g);
        g.bonus_tally_running = 0;
    }
}

// ---- first series ----

void dim_palette(Game& g) {
    // Each colour byte loses an eighth plus one, three times over, and stops at 0: 63 becomes 55,
    // then 48, then 41. The whole palette is then sent to the DAC from index 0.
    for (uint8_t& v : g.current_palette)
        for (int k = 0; k < 3; ++k)
            if (v) v = uint8_t(v - (v >> 3) - 1);
    g.m.out8(display::port::kDacWrite, 0);
    for (uint8_t v : g.current_palette) g.m.out8(display::port::kDacData, v);
}

// The exit at the end of a first-series game: the fade-out shows "GAME OVER" and the scores.
[[noreturn]] void leave_for_game_over(Game& g) {
    display::clear_status_area(g);
    g.game_over = 1;
    g.fade_limit = 0xFF;
    quit_or_exit(g, kExitNoPrompt);
    exit_path(g);  // quit_or_exit does not come back from this request
}

// The end of a first-series game: the flippers at rest, "PRESS ENTER" and its wait, then
// the exit (whose fade-out shows the game-over screens).
[[noreturn]] void first_series_game_end(Game& g) {
    display::clear_status_area(g);
    show_table_bottom(g);
    // Demo mode leaves out the wait. Otherwise it lasts at most 251 frames, and Enter ends it
    // early.
    if (!g.demo_mode) {
        display::dmd_append_medium(g, "PRESS ENTER", g.table.bonus_screen.press_enter_offset);
        for (int n = 0; n <= 250; ++n) {
            display::flip_and_scroll(g, bottom_view(g));
            wait_frame(g);
            if (g.last_scan_code == kEnterKey) break;
        }
    }
    leave_for_game_over(g);
}

void finish_first(Game& g) {
    wait_frame(g);
    display::clear_status_area(g);
    display::show_score_display(g);
    wait_frame(g);
    g.bonus_total = 0;
    g.score_at_ball_start = g.PlayerState.score();
    ball_end(g, BallEnd::Finish);
    // between_balls_display counts on from 150. Its score list therefore comes 150 frames after
    // this, and the bonus screen and the list then follow each other 300 frames apart.
    g.between_balls_timer = 150;
}

void end_of_ball_first(Game& g) {
    ball_end(g, BallEnd::Start);
    if (g.table.dim_at_end_of_ball) dim_palette(g);
    // ball_waiting lets between_balls_display run.
    g.ball_waiting = 1;
    // The next ball waits on the level the table serves on.
    g.BallSlot.level[0] = g.table.serve_level;
    g.BallSlot.level[1] = 0;
    reset_kickout_timers(g);
    if (g.table.flippers_at_rest_at_end_of_ball)
        draw_flippers_at_rest(g, uint16_t(g.camera_row * display::kRowBytes));
    // The first series has no ball save, so only an untilted ball that scored nothing is played
    // again.
    if (try_again(g, false)) {
        finish_first(g);
        return;
    }
    lose_tilted_bonus(g);
    bonus_tally(g);
    const uint16_t m = bonus_multiplier(g);
    // The bonus is paid once per multiplier step, and at least once: a multiplier of 3 adds the
    // total three times. The score is refreshed after each payment unless the table refreshes it
    // once at the end.
    for (uint16_t k = 0; k < std::max<uint16_t>(m, 1); ++k) {
        pay_bonus(g, 1);
        if (!g.table.bonus_refresh_once) display::refresh_score_display(g, g.PlayerState.score());
    }
    if (g.table.bonus_refresh_once) display::refresh_score_display(g, g.PlayerState.score());
    // The multiplier goes back to 1 in PlayerState before any turn passes, so it is saved with
    // this player.
    set_bonus_multiplier(g, 1);
    ball_end(g, BallEnd::Paid);
    // An extra ball keeps the same player, so the turn does not pass.
    if (g.extra_ball) {
        g.extra_ball = 0;
        display::dmd_append_medium(g, "SHOOT AGAIN", g.table.bonus_screen.shoot_again_offset);
        ball_end(g, BallEnd::ShootAgain);
        g.bonus_player = g.current_player;
        finish_first(g);
        return;
    }
    display::clear_status_area(g);
    display::show_score_display(g);
    g.bonus_player = g.current_player;
    // first_series_game_end does not return, so finish_first runs only while the game goes on.
    if (pass_turn(g) == TurnEnd::GameOver) first_series_game_end(g);
    finish_first(g);
}

void bonus_tally_first(Game& g) {
    const TableDef& t = g.table;
    const BonusScreen& s = t.bonus_screen;
    g.bonus_total = 0;
    // Every item with a count is drawn at its own offset on one screen under this title.
    display::show_dmd_message(g, "BONUS", s.title_offset, 100, display::kMedium);
    for (size_t i = 0; i < t.bonus_item_count && i < g.bonus_counts.size(); ++i) {
        if (g.bonus_counts[i] == 0) continue;
        display::dmd_append_medium(g, item_line(g, i), t.bonus_items[i].offset);
        if (s.item_hold) g.dmd_frame = s.item_hold;
        g.bonus_total += t.bonus_items[i].value * g.bonus_counts[i];
    }
    // With nothing to pay, "NO BONUS" replaces the screen and no total is drawn.
    if (g.bonus_total == 0) {
        display::show_dmd_message(g, "NO BONUS", s.no_bonus_offset, 0, display::kLarge);
        return;
    }
    // The total line carries the multiplier itself, not bonus_factor.
    display::dmd_append_medium(g, total_line(g, bonus_multiplier(g)), s.total_offset);
    append_total_number(g, g.bonus_total, s.total_number_offset);
}

void game_over_second(Game& g) {
    g.mode_seconds = 0;
    display::show_dmd_message(g, "GAME OVER", 0xB40, 5, display::kLarge);
    display::set_split_line(g, kSecondSeriesGameOverLine);
    while (key_down(g)) wait_frame(g);
    wait_up_to_410(g, false);
    g.mode_seconds = 0;
    // The scores cycle over 200 frames per player: with three players mode_seconds runs 0-599 and
    // wraps. A press and release ends the cycle.
    const uint16_t wrap = uint16_t(200 * std::max<uint8_t>(g.player_count, 1));
    bool pressed = false;
    for (;;) {
        display::cycle_player_scores(g, g.mode_seconds);
        if (++g.mode_seconds >= wrap) g.mode_seconds = 0;
        wait_frame(g);
        if (key_down(g)) pressed = true;
        else if (pressed) break;
    }
    scatter_message(g);
}

void game_over_first(Game& g) {
    g.mode_seconds = 0;
    display::show_dmd_message(g, "GAME OVER", 0x7080, 5, display::kLarge);
    display::flip_and_scroll(g, bottom_view(g));
    // This wait for release runs through spin_until rather than a frame loop, and a host quit also
    // ends it.
    g.m.spin_until([&] { return !key_down(g) || host_quit(g); });
    wait_up_to_410(g, true);
    show_scores_list(g, 0x5780, 105, 40, false, 148, 148);
    wait_key_press_and_release(g, true);
    scatter_message(g);
}

}  // namespace

uint16_t bonus_multiplier(const Game& g) {
    const uint16_t at = g.table.bonus_multiplier_at;
    // Offset 0 means the table has no multiplier, so 1 is used. The word is read low byte first,
    // so bytes 03h 00h give 3.
    if (at == 0 || at + 1u >= PlayerStateBlock::kMaxSize) return 1;
    return uint16_t(g.PlayerState.bytes[at] | g.PlayerState.bytes[at + 1u] << 8);
}

void set_bonus_multiplier(Game& g, uint16_t m) {
    const uint16_t at = g.table.bonus_multiplier_at;
    // Without a multiplier word, this does nothing.
    if (at == 0 || at + 1u >= PlayerStateBlock::kMaxSize) return;
    g.PlayerState.bytes[at] = uint8_t(m);
    g.PlayerState.bytes[at + 1u] = uint8_t(m >> 8);
}

uint16_t bonus_factor(const Game& g) {
    const uint16_t m = bonus_multiplier(g);
    // For m = 4 this gives 4 (Multiplier), 6 (Doubled), 8 (PowerOfTwo) and 4 (Stepped). Stepped
    // gives 9 from 7 up, and PowerOfTwo gives 8000h from 16 up.
    if (m <= 1) return 1;
    switch (g.table.bonus_factor) {
        case BonusFactor::Multiplier:
            return m;
        case BonusFactor::Doubled:
            return uint16_t(2 * (m - 1));
        case BonusFactor::PowerOfTwo:
            return m > 16 ? uint16_t(0x8000) : uint16_t(1u << (m - 1));
        case BonusFactor::Stepped: {
            static constexpr uint16_t kSteps[] = {1, 1, 2, 3, 4, 6, 8};
            return m < 7 ? kSteps[m] : 9;
        }
    }
    return 1;
}

void end_tilt(Game& g) {
    g.tilted = 0;
    g.tilt_meter = 0;
}

PlayerStateBlock& tally_player_state(Game& g) {
    const uint8_t p = g.bonus_tally_player;
    // A number outside the save areas also falls back to PlayerState.
    if (p == g.current_player || p < 1 || p > g.PlayerSaveAreas.size()) return g.PlayerState;
    return g.PlayerSaveAreas[p - 1u];
}

void cut_bonus_tally_short(Game& g, std::initializer_list<PlayerWord> words, std::initializer_list<LampRange> lamps) {
    clear_bonus_counts(g);
    PlayerStateBlock& p = tally_player_state(g);
    const size_t size = std::min<size_t>(g.table.player_state_size, PlayerStateBlock::kMaxSize);
    for (const PlayerWord& w : words) {
        // Offset 0 and any word that would run past the table's state size are skipped. Values are
        // stored low byte first.
        if (w.offset == 0 || w.offset + 1u >= size) continue;
        p.bytes[w.offset] = uint8_t(w.value);
        p.bytes[w.offset + 1u] = uint8_t(w.value >> 8);
    }
    for (const LampRange& r : lamps)
        for (int n = std::max(r.first, 1); n <= r.last; ++n) {
            const size_t at = PlayerStateBlock::kLampList + size_t(n);
            if (at < size) p.bytes[at] = r.state;
        }
}

TurnEnd pass_turn(Game& g) {
    // The ended player is kept before current_player changes, because the next-ball path sets it
    // to 0 before go_to_player.
    const uint8_t ended = g.current_player;
    if (g.current_player < g.player_count) {
        go_to_player(g, ended, uint8_t(g.current_player + 1));
        return TurnEnd::NextPlayer;
    }
    ++g.ball_number;
    g.current_player = 0;
    // Here the ball number has passed the last ball: with 3 balls, the end of ball 3 makes it 4
    // and the game is over.
    if (g.ball_number != uint8_t(g.balls_per_game + 1)) {
        go_to_player(g, ended, 1);
        return TurnEnd::NextBall;
    }
    // current_player is left at the last player, and that player's state is saved with the others
    // for the score lists.
    g.current_player = g.player_count;
    if (g.current_player >= 1 && g.current_player <= 4) g.PlayerSaveAreas[g.current_player - 1u] = g.PlayerState;
    return TurnEnd::GameOver;
}

void draw_flippers_at_rest(Game& g, uint16_t view) {
    for (int k = 0; k < 2; ++k) {
        wait_frame(g);
        // Frames 3 and 7 are the two flippers at rest. Two frames put them into both pages; on the
        // second pass, draw_flippers' once-more rule draws the unchanged frame again.
        draw_flippers(g, 3);
        draw_flippers(g, 7);
        display::flip_and_scroll(g, view);
    }
}

void show_table_bottom(Game& g) { draw_flippers_at_rest(g, bottom_view(g)); }

void game_over_exit(Game& g) {
    show_table_bottom(g);
    leave_for_game_over(g);
}

void end_of_ball(Game& g) {
    // A table whose rules do their own end of ball skips both paths.
    if (g.rules->own_end_of_ball(g)) return;
    if (g.first_series()) end_of_ball_first(g);
    else end_of_ball_second(g);
}

void bonus_tally(Game& g) {
    if (g.first_series()) bonus_tally_first(g);
    else bonus_tally_second(g);
}

void game_over_sequence(Game& g) {
    if (g.first_series()) game_over_first(g);
    else game_over_second(g);
}

void between_balls_display(Game& g) {
    // This runs only while a ball waits, with two or more players, on a table that asks for it.
    if (!g.ball_waiting || g.player_count <= 1 || !g.table.between_balls_scores) return;
    ++g.between_balls_timer;
    if (g.between_balls_timer == 300) {
        show_scores_list(g, 0x3200, 75, 34, true, 100, 154);
        char go[] = "GO PLAYER 1";
        // The player's digit goes at index 10, after "GO PLAYER ".
        go[10] = char('0' + g.current_player);
        display::dmd_append_medium(g, go, 0xE79E);
    } else if (g.between_balls_timer >= 600) {
        g.between_balls_timer = 0;
        bonus_tally(g);
    }
}

}  // namespace engine
