/*
 * Holds the rule helpers every table uses: lamp reads and ranges, DMD messages that are drawn and
 * also recorded in a ShownMessage, ball-slot moves that keep the shooter-lane ball in slot 0, and
 * the two sound requests. Message calls set the dot colour only around their drawing and put FFh
 * back afterwards.
 */
#include "tables/shared/rule_kit.h"

#include <algorithm>
#include <utility>

#include "display/dmd.h"
#include "display/score.h"
#include "engine/dispatch.h"
#include "engine/game.h"

namespace tables::shared {

using engine::Game;

uint8_t lamp(Game& g, int n) { return g.PlayerState.lamp_list()[n]; }

void set_lamps(Game& g, int first, int last, uint8_t state) {
    // Both ends are included, so set_lamps(g, 3, 6, kUnlit) sets four lamps.
    for (int n = first; n <= last; ++n) engine::set_lamp(g, n, state);
}

void show_message(Game& g, ShownMessage& shown, const Message& m) {
    g.dmd_dot_colour = m.colour;
    display::show_dmd_message(g, m.text, m.offset, m.effect, m.font);
    shown.text = std::string(m.text);
    shown.offset = m.offset;
    shown.effect = m.effect;
    shown.font = m.font;
    shown.colour = m.colour;
    // A new message drops any text that was appended to the previous one.
    shown.appended.clear();
    shown.append_offset = 0;
    ++shown.count;
    g.dmd_dot_colour = 0xFF;
}

void append_medium(Game& g, ShownMessage& shown, std::string_view text, uint16_t offset) {
    display::dmd_append_medium(g, text, offset);
    shown.appended = std::string(text);
    shown.append_offset = offset;
    // This records whatever dot colour is current, which is FFh unless a caller set it first.
    shown.append_colour = g.dmd_dot_colour;
}

void show_message_and_append(Game& g, ShownMessage& shown, const Message& m, std::string_view text, uint16_t at) {
    show_message(g, shown, m);
    // show_message has just reset the colour to FFh, so it is set again for the appended text.
    g.dmd_dot_colour = m.colour;
    append_medium(g, shown, text, at);
    g.dmd_dot_colour = 0xFF;
}

void append_number(Game& g, ShownMessage& shown, uint32_t value, uint16_t offset) {
    append_medium(g, shown, display::number_text(value).view(), offset);
}

void move_ball_slot(Game& g, int from, int to) {
    engine::BallSlotBlock& s = g.BallSlot;
    s.vx[to] = s.vx[from];
    s.vy[to] = s.vy[from];
    s.x_fraction[to] = s.x_fraction[from];
    s.y_fraction[to] = s.y_fraction[from];
    s.x[to] = s.x[from];
    s.y[to] = s.y[from];
    s.level[to] = s.level[from];
    s.element_cooldown[to] = s.element_cooldown[from];
    // Only the activity flag of `from` changes; its other values stay as they were.
    s.active[to] = 1;
    s.active[from] = 0;
}

void swap_ball_slots(Game& g, int a, int b) {
    engine::BallSlotBlock& s = g.BallSlot;
    std::swap(s.vx[a], s.vx[b]);
    std::swap(s.vy[a], s.vy[b]);
    std::swap(s.x_fraction[a], s.x_fraction[b]);
    std::swap(s.y_fraction[a], s.y_fraction[b]);
    std::swap(s.x[a], s.x[b]);
    std::swap(s.y[a], s.y[b]);
    std::swap(s.level[a], s.level[b]);
    std::swap(s.element_cooldown[a], s.element_cooldown[b]);
    std::swap(s.active[a], s.active[b]);
}

void keep_shooter_lane_ball_launchable(Game& g, int slots) {
    engine::BallSlotBlock& s = g.BallSlot;
    auto in_lane = [&](int i) {
        return s.active[i] && s.level[i] == 0 && g.table.on_plunger(s.x[i], s.y[i]);
    };
    // Slots beyond the block's kSlots are never examined, whatever `slots` asks for.
    const int n = std::min(slots, int(engine::BallSlotBlock::kSlots));
    // With slot 0 empty, the lowest-numbered ball in the lane moves into it and nothing else
    // changes.
    if (!s.active[0]) {
        for (int i = 1; i < n; ++i)
            if (in_lane(i)) {
                move_ball_slot(g, i, 0);
                return;
            }
        return;
    }
    // If the ball in slot 0 is off the lane or above level 0, nothing is done.
    if (!in_lane(0)) return;
    int top = 0;  // the highest ball in the lane
    for (int i = 1; i < n; ++i)
        if (in_lane(i) && s.y[i] < s.y[top]) top = i;
    if (top != 0) swap_ball_slots(g, 0, top);
}

void request_sound(Game& g, uint16_t sample) { g.sound_request = sample; }

void sound_at_once(Game& g, uint16_t sample, uint16_t rate) {
    g.sample_rate = rate;
    g.sound_now = sample;
}

}  // namespace tables::shared
