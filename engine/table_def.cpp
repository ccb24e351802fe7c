/*
 * Builds the starting TableDef for each series: both functions set the name, title and series,
 * then override the defaults they differ in, and return a copy for the table to adjust further. It
 * also holds the default readiness test of the bumper hook.
 */
#include "engine/table_def.h"

#include "engine/game.h"
#include "engine/sound.h"

namespace engine {

// A table that keeps this default gets its bumper hook called only while bumper_cooldown is 0.
bool TableRules::bumper_hook_ready(Game& g) { return g.bumper_cooldown == 0; }

TableDef second_series_table(const char* name, const char* title) {
    TableDef d;
    d.name = name;
    d.title = title;
    d.series = Series::Second;
    // Both series show the table's title as the launch message.
    d.launch_message = title;
    d.plunger_row_test = true;
    // PLOMBAR's physics (the PhysicsForm defaults); flipper lines drawn two rows thick.
    d.flippers.line_twice = true;
    d.sweeps = four_pitch_sweeps();
    return d;
}

TableDef first_series_table(const char* name, const char* title) {
    TableDef d;
    d.name = name;
    d.title = title;
    d.series = Series::First;
    d.strip_first_row_colour = 0x23;
    d.strip_colour = 0x00;
    d.start_prompt_offset = 0xC800;  // row 160 of the view
    d.start_prompt_effect = 6;
    d.start_prompt_colour = 0xFF;
    d.quit_prompt_offset = 0xC800;
    d.attract_text_period = 280;
    d.attract_text_effect = 6;
    d.attract_text_offsets[0] = 0x5F00;
    d.attract_text_offsets[1] = 0x7800;
    d.launch_message = title;
    d.launch_message_offset = 0x12C0;
    d.plunger_pull_step = 12;
    d.plunger_pull_below = 701;  // while at most 700
    d.plunger_row = 353;
    // The plunger sprite row is 353 + (pull >> 5): at the largest pull of 712, 712 >> 5 = 22 gives
    // row 375.
    d.plunger_row_shift = 5;
    d.lamp_flash_slots = 1;
    d.blit_strip_rows = true;
    // GRELLIN's physics.
    PhysicsForm& p = d.physics;
    p.set_walls(0xE4, 0xFF);
    p.set_hook(0xE4, 0xE6);
    p.flipper_line = 0xFF;
    p.set_upper_walls(0xC8, 0xCF);
    // At most 5 points per step on each axis; balls at row 384 or below are moved without being
    // tested.
    p.set_caps(5, 5, 384);
    p.upper_kick = PhysicsForm::UpperKick::None;
    p.side_kick_any_y = true;
    d.last_scanned_row = 399;
    d.deflector_middle = 200;
    BonusScreen& b = d.bonus_screen;
    b.title_offset = 0x2584;
    b.no_bonus_offset = 0x7080;
    b.total_offset = 0xAA4A;
    b.total_number_offset = 0xC346;
    b.item_hold = 0;
    b.try_again_offset = 0x9600;
    b.try_again_effect = 8;
    b.shoot_again_offset = 0xF564;
    d.message_colour = {0x3F, 0x3F, 0x3F};
    d.scatter_hold = 200;
    return d;
}

}  // namespace engine
