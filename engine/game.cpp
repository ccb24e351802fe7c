/*
 * Builds the one Game object of a table program and gives its variables string names. The
 * constructor copies the table definition's tuning, lowest wall colour, scan bands and bonus texts
 * into the game, and sets the first series' strip geometry. It then names the engine's variables,
 * and only after that lets the table's rules name theirs, so the rules see a fully built Game.
 */
#include "engine/game.h"

#include <cstring>

namespace engine {

Game::Game(plat::Machine& machine, plat::Dos& dos_services, const TableDef& def)
    : m(machine), dos(dos_services), table(def) {
    // A table definition without a rules factory gets the base TableRules, so rules is never null
    // for the calls made through it here and in the main loop.
    rules = def.make_rules ? def.make_rules() : std::make_unique<TableRules>();
    TuningParams = def.tuning;
    wall_colour_bottom = def.physics.wall_lo;
    scan_bands = def.scan_bands;
    for (size_t i = 0; i < bonus_texts.size(); ++i) {
        // Slots past bonus_item_count, and items whose text is null, get an empty text: with 8
        // slots and 3 items, slots 3 to 7 stay empty.
        const char* text = i < def.bonus_item_count ? def.bonus_items[i].text : "";
        // Copies at most 31 characters. The last byte is never written here and stays zero from
        // the value-initialized array, so every text ends in NUL even when the item's text is
        // longer.
        std::strncpy(bonus_texts[i].data(), text ? text : "", bonus_texts[i].size() - 1);
    }
    // 441 and 298 are the first series' split line and camera limit with the strip shown, as in
    // the main loop's form. The member defaults 421 and 303 are the second series' values.
    if (first_series()) {
        split_line = 441;
        camera_limit = 298;
    }
    // Points at the display's shared font set, so every Game built in one process uses the same
    // fonts.
    fonts = &display::shared_fonts();
    message_text.reserve(64);
    score_text.fill(' ');
    score_text.back() = 0;
    // Both registrations run last, so every member they bind already holds its start value. The
    // engine's names go in before the rules add theirs.
    register_variables();
    rules->register_variables(*this, vars);
}

// Each call passes a member of this Game, so the names refer to this instance's fields. Copying a
// Game is deleted in the header, which keeps those fields at one address.
void Game::register_variables() {
    VarRegistry& v = vars;
    // command line and start-up
    v.add("player_count", player_count);
    v.add("demo_mode", demo_mode);
    v.add("balls_per_game", balls_per_game);
    v.add("sound_effects_on", sound_effects_on);
    v.add("music_on", music_on);
    v.add("no_timer", no_timer);
    v.add("fourth_option_flag", fourth_option_flag);
    v.add("driver_present", driver_present);
    v.add("saved_video_mode", saved_video_mode);
    v.add("map_segment", map_segment);
    v.add("intro_frame", intro_frame);
    // frame timing and keys
    v.add("frame_flag", frame_flag);
    v.add("menu_timing", menu_timing);
    v.add("physics_ticks_left", physics_ticks_left);
    v.add("left_flipper", KeyState.left_flipper);
    v.add("right_flipper", KeyState.right_flipper);
    v.add("left_nudge", KeyState.left_nudge);
    v.add("right_nudge", KeyState.right_nudge);
    v.add("left_arrow", KeyState.left_arrow);
    v.add("right_arrow", KeyState.right_arrow);
    v.add("up_arrow", KeyState.up_arrow);
    v.add("down_arrow", KeyState.down_arrow);
    v.add("space", KeyState.space);
    v.add("ctrl", KeyState.ctrl);
    v.add("last_scan_code", last_scan_code);
    // display
    v.add("scroll_offset", VideoData.scroll_offset);
    v.add("shown_page", VideoData.shown_page);
    v.add("draw_page", VideoData.draw_page);
    v.add("fade_limit", fade_limit);
    v.add("raster_marker_on", raster_marker_on);
    // messages
    v.add("dmd_effect", dmd_effect);
    v.add("dmd_phase", dmd_phase);
    v.add("dmd_frame", dmd_frame);
    v.add("dmd_fade", dmd_fade);
    v.add("dmd_dot_colour", dmd_dot_colour);
    v.add("dot_list_end", dot_list_end);
    v.add("dmd_fall", dmd_fall);
    v.add("blink_period", blink_period);
    v.add("blink_counter", blink_counter);
    v.add("blink_phase", blink_phase);
    v.add("glint_position", glint_position);
    v.add("score_display_state", score_display_state);
    // sound
    v.add("sound_request", sound_request);
    v.add("sound_gap", sound_gap);
    v.add("sound_now", sound_now);
    v.add("sample_rate", sample_rate);
    v.add("effect_voice_slot", effect_voice_slot);
    v.add_array("EffectVoices", EffectVoices);
    v.add_array("pitch_sweep_counter", pitch_sweep_counter);
    v.add_array("pitch_sweep_words", pitch_sweep_words);
    v.add("speaker_request", speaker_request);
    v.add("speaker_playing", speaker_playing);
    v.add("speaker_note", speaker_note);
    // physics and flippers
    v.add_array("TuningParams", TuningParams);
    // The same element that gravity() returns, so gravity can be reached by its own name as well
    // as through TuningParams.
    v.add("gravity", TuningParams[9]);
    v.add("contact_count", contact_count);
    v.add("contact_direction", contact_direction);
    v.add("pass_limit_steps", pass_limit_steps);
    v.add("opposite_direction", opposite_direction);
    v.add("first_bounce_done", first_bounce_done);
    v.add("moving_flipper_contact", moving_flipper_contact);
    v.add("wall_colour_bottom", wall_colour_bottom);
    v.add_array("flipper_angle", flipper_angle);
    v.add_array("flipper_drawn_angle", flipper_drawn_angle);
    v.add_array("flipper_rising", flipper_rising);
    v.add_array("contact_list", contact_list);
    // main loop
    v.add("key_debounce", key_debounce);
    v.add("camera_row", camera_row);
    v.add("camera_limit", camera_limit);
    v.add("tracking_shift", tracking_shift);
    v.add("look_offset", look_offset);
    v.add("serve_countdown", serve_countdown);
    v.add("plunger_pull", plunger_pull);
    v.add("tilted", tilted);
    v.add("tilt_meter", tilt_meter);
    v.add("nudge_timer", nudge_timer);
    v.add("ball_push_off", ball_push_off);
    v.add("strip_shown", strip_shown);
    v.add("strip_hidden_by_player", strip_hidden_by_player);
    v.add("strip_slide", strip_slide);
    v.add("split_line", split_line);
    v.add("attract_text_index", attract_text_index);
    v.add("attract_text_timer", attract_text_timer);
    v.add("skill_shot_armed", skill_shot_armed);
    v.add("extra_gravity", extra_gravity);
    v.add("score_changed", score_changed);
    v.add("bumper_kick", bumper_kick);
    v.add("bumper_cooldown", bumper_cooldown);
    v.add("element_cooldown", element_cooldown);
    v.add("dispatch_lock", dispatch_lock);
    v.add("upper_kick_window", upper_kick_window);
    v.add("frame_phase", frame_phase);
    v.add("extra_balls_in_play", extra_balls_in_play);
    // Each of the 3 flash slots gets two names, from LampFlashSlots[0].lamp and
    // LampFlashSlots[0].count to index 2.
    for (size_t i = 0; i < LampFlashSlots.size(); ++i) {
        v.add("LampFlashSlots[" + std::to_string(i) + "].lamp", LampFlashSlots[i].lamp);
        v.add("LampFlashSlots[" + std::to_string(i) + "].count", LampFlashSlots[i].count);
    }
    v.add("autopilot_hold", autopilot_hold);
    v.add_array("last_ball_x", last_ball_x);
    v.add_array("last_ball_y", last_ball_y);
    v.add("stuck_counter", stuck_counter);
    v.add("ball_override", ball_override);
    v.add("bonus_tally_running", bonus_tally_running);
    v.add("bonus_tally_frame", bonus_tally_frame);
    v.add("ball_waiting", ball_waiting);
    // players and modes
    v.add_bytes("score", &PlayerState.bytes[PlayerStateBlock::kScore], 4, false);
    v.add("current_player", current_player);
    v.add("ball_number", ball_number);
    v.add("game_over", game_over);
    v.add("extra_ball", extra_ball);
    v.add("timed_mode", timed_mode);
    v.add("mode_seconds", mode_seconds);
    v.add("mode_tick", mode_tick);
    // map scan, dispatch, end of ball
    v.add("ball_override", ball_override);
    v.add("element_cooldown", element_cooldown);
    v.add("dispatch_lock", dispatch_lock);
    v.add("extra_gravity", extra_gravity);
    v.add("extra_balls_in_play", extra_balls_in_play);
    v.add("score_at_ball_start", score_at_ball_start);
    v.add("bonus_total", bonus_total);
    v.add_array("bonus_counts", bonus_counts);
    v.add("bonus_tally_running", bonus_tally_running);
    v.add("bonus_tally_frame", bonus_tally_frame);
    v.add("ball_save_timer", ball_save_timer);
    v.add("ball_waiting", ball_waiting);
    v.add("between_balls_timer", between_balls_timer);
    v.add("bonus_player", bonus_player);
    // The whole 84-byte storage is named, not just the first size() bytes, so names reach past the
    // list's current end. The default list is order counter 1, then FFh.
    v.add_array("attract_lamps", attract_lamps.storage());
    // Not named: the far pointers driver_entry, sample_bank, old_timer_vector and
    // old_keyboard_vector. A script that set one would send the driver calls, the sample
    // writes or the restored interrupt vectors to any address of the machine.
}

}  // namespace engine
