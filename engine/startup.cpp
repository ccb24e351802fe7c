/*
 * Takes a table from its command tail to play and back to DOS. load_program must come first: it
 * allocates and fills the picture segment and builds the player state. table_main then reads the
 * start form and settings from the program segment prefix's command tail, start_up sets video and
 * hooks the keyboard and, unless no_timer is set, the timer interrupt, and run_intro scrolls the
 * table in before the main loop runs. exit_path undoes the hooks and video mode, writes the scores
 * to the sample block address when it came from valid characters, and exits; the quit prompt also
 * ends there.
 */
#include "engine/startup.h"

#include <algorithm>

#include "display/dmd.h"
#include "display/lamps.h"
#include "display/score.h"
#include "display/table_art.h"
#include "display/video.h"
#include "engine/driver.h"
#include "engine/flippers.h"
#include "engine/game.h"
#include "engine/main_loop.h"
#include "engine/sound.h"
#include "engine/timing.h"

namespace engine {

using plat::FarPtr;

namespace {

// Colours D3h-E6h of the picture are replaced by the neutral colour when a table asks for it.
constexpr uint8_t kDecorFirst = 0xD3, kDecorLast = 0xE6, kNeutralColour = 0x2A;

uint8_t tail_at(Game& g, uint16_t position) { return g.m.rd8(FarPtr(g.dos.psp_segment(), position)); }

void print_line(Game& g, const char* text) {
    g.dos.print(text);
    g.dos.print("\r\n");
}

// Sixteen characters from 83h, in pairs, high nibble first: the driver entry, then the
// sample block, each in the memory order of a far pointer.
void read_addresses(Game& g) {
    // Each character minus '0' must be 0-15, so '0'-'9' and ':' to '?' are accepted; 'A' gives
    // 11h. Any bad character marks the driver absent. A bad character in the second eight also
    // marks the sample block address invalid; one only in the first eight leaves it valid.
    uint8_t bytes[8];
    g.driver_present = 1;
    g.sample_bank_valid = 1;
    for (uint16_t i = 0; i < 16; ++i) {
        const uint8_t nibble = uint8_t(tail_at(g, uint16_t(0x83 + i)) - 0x30);
        if (nibble > 0x0F) {
            g.driver_present = 0;
            if (i >= 8) g.sample_bank_valid = 0;
        }
        uint8_t& b = bytes[i / 2];
        b = (i & 1) ? uint8_t(b | (nibble & 0x0F)) : uint8_t((nibble & 0x0F) << 4);
    }
    // Bytes at, at+1 form the offset and at+2, at+3 the segment, low byte first: 34 12 00 B0 gives
    // B000:1234.
    auto far = [&](int at) {
        return FarPtr(uint16_t(bytes[at + 2] | bytes[at + 3] << 8), uint16_t(bytes[at] | bytes[at + 1] << 8));
    };
    g.driver_entry = far(0);
    g.sample_bank = far(4);
}

void read_settings(Game& g) {
    // Only the low nibble of the option digit is used, limited to the table's option_bits; with
    // option_bits 2, only effects and music can be turned on.
    uint8_t options = uint8_t((tail_at(g, 0xA1) - 0x30) & 0x0F);
    options &= uint8_t((1u << g.table.option_bits) - 1);
    g.sound_effects_on = options & 1;
    g.music_on = (options >> 1) & 1;
    g.no_timer = (options >> 2) & 1;
    g.fourth_option_flag = (options >> 3) & 1;
    // Only '0'-'9' change the ball count; any other character keeps the table's default.
    const uint8_t balls = uint8_t(tail_at(g, 0x9F) - 0x30);
    if (balls <= 9) g.balls_per_game = balls;
    // '0', '1' and '2' add -1, 0 or +1 to gravity; any other character leaves it unchanged.
    const int8_t slope = int8_t(uint8_t(tail_at(g, 0xA0) - 0x31));
    if (slope >= -1 && slope <= 1) g.gravity() = uint16_t(g.gravity() + slope);
}

void flippers_at_rest(Game& g) {
    draw_flippers(g, 3);
    draw_flippers(g, 7);
}

// The intro's sound: a pending request plays when the gap counter is 0, at 11000 Hz.
void intro_sound(Game& g) {
    if (g.sound_request == 0xFFFF) return;
    // Once a request plays, the gap is set to 5 and drops to 4 in the same frame, so the next
    // request can play five frames later. The gap is not counted down while no request is pending.
    if (g.sound_gap == 0) {
        g.sample_rate = 11000;
        play_sound_effect(g, g.sound_request);
        g.sound_gap = 5;
        g.sound_request = 0xFFFF;
    }
    --g.sound_gap;
}

void back_to_play(Game& g) {
    // Sets dmd_frame to FFFFh and waits two frames; the second series also restores its split line
    // in between.
    g.dmd_frame = 0xFFFF;
    wait_frame(g);
    if (!g.first_series()) display::set_split_line(g, g.split_line);
    wait_frame(g);
}

// One digit of the tuning entry: 0-9, or -1 for Esc. Then waits for the key's release.
int read_digit(Game& g) {
    int digit = -1;
    for (;;) {
        wait_frame(g);
        const uint8_t c = g.last_scan_code;
        if (c == scan::kEsc) return -1;
        // Scan codes 02h-0Ah are the top-row keys 1-9, and 0Bh is 0.
        if (c >= 0x02 && c <= 0x0B) {
            digit = c == 0x0B ? 0 : c - 1;
            break;
        }
    }
    while (g.last_scan_code < scan::kBreak) wait_frame(g);
    return digit;
}

}  // namespace

// Checked in order: '@' at 9Eh with '1'-'4' at 82h is a launcher start; 'D' at 82h is the demo;
// when the table allows it, its two developer letters at 83h and 85h give a developer start.
// Anything else is refused.
StartForm start_form(plat::Machine& m, uint16_t psp_segment, const TableDef& table) {
    auto at = [&](uint16_t position) { return m.rd8(FarPtr(psp_segment, position)); };
    const uint8_t who = at(0x82);
    if (at(0x9E) == '@' && who >= '1' && who <= '4') return StartForm::Launcher;
    if (who == 'D') return StartForm::Demo;
    if (table.developer_start && at(0x83) == uint8_t(table.developer_letters[0]) &&
        at(0x85) == uint8_t(table.developer_letters[1]))
        return StartForm::Developer;
    return StartForm::Refused;
}

StartForm read_command_line(Game& g) {
    const StartForm form = start_form(g.m, g.dos.psp_segment(), g.table);
    switch (form) {
        case StartForm::Refused: return form;
        // The developer form returns before the settings and addresses are read, so none of those
        // tail positions are used.
        case StartForm::Developer:
            // One player, three balls, effects on, music off, no driver, the timer hooked.
            g.player_count = 1;
            g.balls_per_game = 3;
            g.sound_effects_on = 1;
            g.music_on = 0;
            g.no_timer = 0;
            g.driver_present = 0;
            g.sample_bank_valid = 0;
            return form;
        // start_form has already checked this character is '1'-'4', so the count is 1-4.
        case StartForm::Launcher: g.player_count = uint8_t(tail_at(g, 0x82) - '0'); break;
        case StartForm::Demo:
            g.demo_mode = 1;
            g.player_count = 1;
            break;
    }
    read_settings(g);
    read_addresses(g);
    return form;
}

void load_program(Game& g) {
    // Missing art, or a picture of the wrong size, is replaced by placeholder art carrying the
    // table title.
    display::TableArt art = g.table.art ? g.table.art() : display::TableArt{};
    if (art.picture.size() != display::kPictureBytes) art = display::placeholder_art(g.table.title);
    // Both halves of the picture come from one allocation; failure ends the program with exit code
    // 1.
    const uint16_t seg = g.dos.alloc(uint16_t(2 * display::kHalfParagraphs));
    if (seg == 0) {
        print_line(g, "Not enough memory");
        g.dos.exit(1);
    }
    g.m.write_block(FarPtr(seg, 0), art.picture.data(), art.picture.size());
    g.picture_segment = seg;
    g.table_palette = art.palette;
    display::TableSprites& sprites = g.VideoData.sprites;
    sprites = g.table.sprites ? g.table.sprites() : display::TableSprites{};
    if (!sprites.ball.complete() || sprites.ball.width == 0) sprites.ball = display::default_ball_sprite();

    PlayerStateBlock& p = g.PlayerState;
    p.bytes.fill(0);
    // The size is clamped so the block holds at least the counter byte and the end mark. The lamp
    // count is then capped to fit: with size kLampList + 10 and 20 lamps, 8 are kept and the FFh
    // mark lands at kLampList + 9, the last byte.
    const size_t size = std::clamp<size_t>(g.table.player_state_size, PlayerStateBlock::kLampList + 2,
                                           PlayerStateBlock::kMaxSize);
    const size_t lamps = std::min<size_t>(g.table.lamp_count, size - PlayerStateBlock::kLampList - 2);
    p.bytes[PlayerStateBlock::kLampList] = 1;  // the lamp order counter starts at 1
    p.bytes[PlayerStateBlock::kLampList + 1 + lamps] = 0xFF;
    g.rules->init_player_state(g);
    // The save areas are copied after the rules have set up the state, so every player starts
    // alike.
    for (PlayerStateBlock& area : g.PlayerSaveAreas) area = p;
}

void table_main(Game& g) {
    const StartForm form = read_command_line(g);
    if (form == StartForm::Refused) {
        print_line(g, "This can only be run through RIZUROV.EXE");
        g.dos.exit(0);
    }
    // The developer form clears driver_present itself, so it gets no notice.
    if (form != StartForm::Developer && !g.driver_present) print_line(g, "Music not connected");
    start_up(g);
    run_intro(g);
    g.dmd_frame = 50;
    main_loop(g);
    exit_path(g);
}

void start_up(Game& g) {
    g.saved_video_mode = g.m.bios_get_video_mode();
    display::init_video(g);
    // Each palette value becomes about three quarters of itself: 40 becomes 30.
    if (g.table.dim_palette)
        for (uint8_t& v : g.table_palette) v = uint8_t(v - (v >> 2));
    register_interrupt_handlers(g);
    // The hooked flags record which vectors exit_path must restore.
    if (!g.no_timer) {
        g.old_timer_vector = g.dos.get_vector(0x08);
        g.dos.set_vector(0x08, g.timer_interrupt_address);
        g.timer_hooked = true;
    }
    g.old_keyboard_vector = g.dos.get_vector(0x09);
    g.dos.set_vector(0x09, g.key_interrupt_address);
    g.keyboard_hooked = true;

    g.map_segment = display::get_picture_segment(g);
    g.map_segment_lower = uint16_t(g.map_segment + display::kHalfParagraphs);
    display::flip_and_scroll(g, 0);
    display::select_page(g, 0);
    display::copy_picture_to_page(g, g.map_segment);
    display::select_page(g, 2);
    display::copy_picture_to_page(g, g.map_segment);
    display::fill_dmd_area(g, g.table.strip_first_row_colour, g.table.strip_colour);
    if (!g.demo_mode) display::show_score_display(g);
    // Scans all 64000 bytes of each half.
    if (g.table.blank_decor_colours)
        for (uint16_t half : {g.map_segment, g.map_segment_lower})
            for (uint16_t i = 0; i < 64000; ++i) {
                const FarPtr p(half, i);
                const uint8_t c = g.m.rd8(p);
                if (c >= kDecorFirst && c <= kDecorLast) g.m.wr8(p, kNeutralColour);
            }
    display::flip_and_scroll(g, 0);
    if (g.first_series()) display::fade_in_palette(g);
    flippers_at_rest(g);
    display::flip_and_scroll(g, 0);
    flippers_at_rest(g);
}

void run_intro(Game& g) {
    g.intro_frame = 0;
    if (g.driver_present && g.music_on) driver_music_on(g);
    const uint16_t frames = display::layout(g.table.series).intro_frames;
    for (uint16_t k = 1; k <= frames; ++k) {
        display::flip_and_scroll(g, uint16_t(80 * k));
        if (g.first_series()) {
            wait_frame(g);
            display::animate_lamps(g, g.attract_lamps);
        } else {
            display::fade_in_palette(g);
            wait_frame(g);
            display::animate_lamps(g, g.attract_lamps);
            // Maps an angle to a drawing frame by (angle + 2) / 3, with the right flipper's frames
            // 4 higher: angle 9 draws 3 and 7, the same frames flippers_at_rest draws.
            draw_flippers(g, uint16_t((g.flipper_angle[0] + 2) / 3));
            draw_flippers(g, uint16_t((g.flipper_angle[1] + 2) / 3 + 4));
            intro_sound(g);
            move_flippers(g);
        }
        ++g.intro_frame;
    }
    g.camera_row = frames;
    if (!g.demo_mode) {
        if (!g.first_series()) g.dmd_dot_colour = g.table.start_prompt_colour;
        display::show_dmd_message(g, "PRESS SPACE TO BEGIN", g.table.start_prompt_offset,
                                  g.table.start_prompt_effect, display::kMedium);
        // FFh puts the dot colour back after the prompt has been drawn.
        g.dmd_dot_colour = 0xFF;
    }
    g.rules->start_of_game(g);
}

void quit_or_exit(Game& g, uint16_t exit_request) {
    // Leaves without asking for a no-prompt request, in demo mode, or when already on the exit
    // path.
    if (exit_request == kExitNoPrompt || g.demo_mode || g.exiting) exit_path(g);
    display::show_dmd_message(g, "QUIT? [Y/N]", g.table.quit_prompt_offset, 3, display::kLarge);
    if (!g.first_series()) display::set_split_line(g, 421);
    for (;;) {
        wait_frame(g);
        switch (g.last_scan_code) {
            case scan::kF1:
                // F1 opens the tuning entry only where the table allows it; some tables then
                // resume play at once.
                if (!g.table.prompt_tuning_entry) break;
                tuning_entry(g);
                if (g.table.tuning_returns_to_play) {
                    back_to_play(g);
                    return;
                }
                g.dmd_frame = 0xFFFF;
                wait_frame(g);
                wait_frame(g);
                break;
            case scan::kF9:
                if (g.table.prompt_raster_switch) g.raster_marker_on = 1;
                break;
            // On the first series, B puts ball 1 into play at a fixed point, moving left.
            case scan::kB:
                if (g.first_series()) {
                    BallSlotBlock& b = g.BallSlot;
                    b.active[1] = 1;
                    b.x[1] = 100;
                    b.y[1] = 210;
                    b.vx[1] = -40;
                    b.vy[1] = 0;
                }
                break;
            case scan::kY:
            case scan::kZ:
                exit_path(g);
            case scan::kJ:
                // J resumes play and, on the second series, also clears ball_push_off.
                if (!g.first_series()) g.ball_push_off = 0;
                back_to_play(g);
                return;
            case scan::kN:
                back_to_play(g);
                return;
            default:
                break;
        }
    }
}

// Each parameter's low byte becomes the two typed digits as a decimal number, 00-99, and its high
// byte is kept: 4 then 2 gives 42 (2Ah). Esc ends the entry and keeps the parameters already
// entered.
void tuning_entry(Game& g) {
    display::show_dmd_message(g, "ENTER PARAMS THEN PRESS ESC", g.first_series() ? 0xC800 : 0x640, 0,
                              display::kMedium);
    for (uint16_t& word : g.TuningParams) {
        const int tens = read_digit(g);
        if (tens < 0) return;
        const int units = read_digit(g);
        if (units < 0) return;
        word = uint16_t((word & 0xFF00) | (tens * 10 + units));
    }
}

void tuning_entry_in_play(Game& g) {
    tuning_entry(g);
    // Esc (or the last digit) is still the last key: it must not reach the play keys.
    while (g.last_scan_code < scan::kBreak) wait_frame(g);
    back_to_play(g);
}

void exit_path(Game& g) {
    // Set first, so quit_or_exit called during the exit goes straight here instead of prompting.
    g.exiting = true;
    display::fade_out(g);
    if (g.driver_present) {
        g.menu_timing = 0;
        driver_shutdown(g);
    }
    g.m.bios_set_video_mode(g.saved_video_mode);
    if (g.keyboard_hooked) g.dos.set_vector(0x09, g.old_keyboard_vector);
    if (g.timer_hooked) {
        // A divisor of 0 makes the timer count 65536, its slowest rate.
        g.m.out8(0x43, 0x36);  // channel 0, low then high byte, mode 3
        g.m.out8(0x40, 0);
        g.m.out8(0x40, 0);
        g.dos.set_vector(0x08, g.old_timer_vector);
    }
    // The live state is saved into the current player's area so that the score written below is
    // current.
    if (g.current_player >= 1 && g.current_player <= 4) g.PlayerSaveAreas[g.current_player - 1u] = g.PlayerState;
    // The results go only to an address that came from valid characters.
    if (g.sample_bank_valid) {
        // Writes 'S' and 'C', then the four players' scores as 32-bit words at offsets 2, 6, 10
        // and 14.
        g.m.wr8(g.sample_bank, 'S');
        g.m.wr8(g.sample_bank + 1, 'C');
        for (uint16_t p = 0; p < 4; ++p) g.m.wr32(g.sample_bank + uint16_t(2 + 4 * p), g.PlayerSaveAreas[p].score());
    }
    g.dos.exit(0);
}

}  // namespace engine
