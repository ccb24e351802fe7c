/*
 * Runs QUORVEL's five-level rules. TriggerJumpTable sends each trigger colour to a handler, and
 * most handlers pick their effect from current_level and from step counters in the player block.
 * Lamps are plotted into the collision map, with the lamp's colour when lit and 0 when unlit, so
 * lamps and targets change together. Each frame the code counts down the ball save, runs the
 * level-1 lamp chase, pushes the ball with the repulsor and attractor, carries it along ramp rides
 * and cycles the level palette. The end of the ball clears rides, holes and the final picture,
 * then replays the ball, releases a locked one or passes the turn.
 */
#include "tables/quorvel/rules.h"

#include <algorithm>
#include <string>

#include "display/dot_text.h"
#include "display/lamps.h"
#include "display/score.h"
#include "display/video.h"
#include "engine/end_of_ball.h"
#include "engine/sound.h"
#include "engine/variables.h"
#include "table_data/quorvel_data.h"

namespace tables::quorvel {

using engine::Game;
using engine::set_lamp;
using shared::kLarge;
using shared::kLit;
using shared::kMedium;
using shared::kUnlit;
using shared::Message;

// The cast is unchecked and relies on g.rules having been created by this table's make_rules,
// which builds a QuorvelRules.
QuorvelRules& rules_of(Game& g) { return static_cast<QuorvelRules&>(*g.rules); }
// Builds a fresh view of whatever block g.PlayerState holds, on every call.
PlayerFields fields(Game& g) { return PlayerFields(g.PlayerState); }

namespace {

// ---------------------------------------------------------------- messages, score, sounds

// Unless a place is given, a message starts centred from row 10 of the view.
constexpr uint16_t kCentre = 3200;

// Every message goes through the shared show_message with this table's shown record. kCentre is
// 3200, which is row 10 at 320 bytes per row.
void show(Game& g, std::string_view text, uint8_t effect, uint8_t font, uint16_t at = kCentre) {
    shared::show_message(g, rules_of(g).shown, Message{text, at, effect, font});
}

// Draws the text after the current message and records the text and its offset in the same shown
// record. The offset is row × 320 + column, so 14786 is row 46, column 66.
void append(Game& g, std::string_view text, uint16_t at, bool large) {
    shared::ShownMessage& s = rules_of(g).shown;
    if (large) display::dmd_append_large(g, text, at);
    else display::dmd_append_medium(g, text, at);
    s.appended = std::string(text);
    s.append_offset = at;
}

void score(Game& g, uint32_t points) { engine::add_to_score(g, points); }

// rising and falling pass rate, replay and final_sample unchanged to the engine's sweep of that
// kind.
void rising(Game& g, uint16_t rate, uint16_t replay, uint16_t final_sample) {
    engine::start_sweep(g, engine::kRisingSweep, rate, replay, final_sample);
}
void falling(Game& g, uint16_t rate, uint16_t replay, uint16_t final_sample) {
    engine::start_sweep(g, engine::kFallingSweep, rate, replay, final_sample);
}

// The value is overwritten, not added, so the last call in a handler wins. Level 1's step 2 sets 5
// and then 1, which leaves 1.
void cooldown(Game& g, uint8_t frames) { g.element_cooldown = frames; }

void lamps(Game& g, std::initializer_list<int> list, uint8_t state) {
    for (int n : list) set_lamp(g, n, state);
}

// current_level runs from 1 to 5, and every handler branches on it.
uint16_t level(Game& g) { return fields(g).current_level; }

// ---------------------------------------------------------------- holes

constexpr engine::HoleTiming kTrapHole{70, 65, true, 0xFFFF};
// kTrapHole is shared by the level-2 lock and the spiked pit. kSpringHole serves only the level-3
// spring.
constexpr engine::HoleTiming kSpringHole{40, 35, true, 0xFFFF};

// Where the final picture's top left corner lies.
constexpr uint16_t kFinalPictureX = 100, kFinalPictureY = 176;

}  // namespace

// The three thresholds always change together. The normal values return at the end of a ride, on a
// free drain and at the end of the ball.
void thresholds_normal(Game& g) {
    g.scan_bands[0].ignored_top = kIgnoredNormal;
    g.scan_bands[0].overlay_top = kOverlayNormal;
    g.wall_colour_bottom = kWallNormal;
}

// The walls are opened while a mine destroys the ball, while the spiked pit or the lock takes it,
// and during a ramp ride. Per the table definition, the opened wall_colour_bottom leaves only the
// flipper lines, so the ball falls through the walls.
void thresholds_opened(Game& g) {
    g.scan_bands[0].ignored_top = kIgnoredOpened;
    g.scan_bands[0].overlay_top = kOverlayOpened;
    g.wall_colour_bottom = kWallOpened;
}

// ---------------------------------------------------------------- lamps into the map

void plot_lamp(Game& g, int n) {
    // Lamp numbers run from 1 to kLampCount, and record n − 1 belongs to lamp n.
    if (n < 1 || n > kLampCount) return;
    QuorvelRules& r = rules_of(g);
    const LampRecord& rec = LampRecords[size_t(n - 1)];
    // Only the low bit of the lamp's state decides whether it counts as on or off.
    const uint8_t on = g.PlayerState.lamp_list()[n] & 1;
    // lamp_plotted keeps the bit last written, so the map is touched only when that bit changes.
    if (r.lamp_plotted[size_t(n - 1)] == on) return;
    // The cache is updated before the colour check, so records without a colour still follow their
    // lamp.
    r.lamp_plotted[size_t(n - 1)] = on;
    // A record without a colour has no map points.
    if (rec.colour == 0) return;
    // An unlit lamp writes colour 0 over its whole shape, which removes its target from the map.
    const uint8_t colour = on ? rec.colour : 0;
    // This turns the record's point into a map offset. For example, lamp 1 at (95, 12) gives 12 ×
    // 320 + 95 = 3935.
    const uint32_t base = uint32_t(rec.y) * 320 + rec.x;
    // Shapes above 5 are held to 5. lamp_shape returns the 4 × 4 block for every shape other than
    // 1 and 2.
    for (uint32_t d : lamp_shape(std::min<uint16_t>(rec.shape, 5))) {
        const uint32_t at = base + d;
        if (at >= 320u * 400u) continue;  // never beyond the map
        // The offset is split back into a column and a row for set_map_colour.
        engine::set_map_colour(g, int(at % 320), int(at / 320), colour);
    }
}

// ---------------------------------------------------------------- palettes

void cycle_level_palette(Game& g) {
    // The counter advances on every call, and the palette only steps when the counter reaches
    // palette_speed. With level 1's speed of 4, every fourth call writes; with level 4's speed of
    // 1, every call writes.
    QuorvelRules& r = rules_of(g);
    if (++r.palette_frame_counter < fields(g).palette_speed) return;
    r.palette_frame_counter = 0;
    // On the VGA DAC, writing index A0h to the write port and then successive red, green and blue
    // bytes to the data port fills the colours from A0h upwards. current_palette is kept in step
    // with what the hardware holds.
    g.m.out8(display::port::kDacWrite, 0xA0);
    for (size_t i = 0; i < r.cycling_buffer.size(); ++i) {
        g.current_palette[0xA0 * 3 + i] = r.cycling_buffer[i];
        g.m.out8(display::port::kDacData, r.cycling_buffer[i]);
    }
    // Each colour moves to the next entry, the last to the first.
    std::rotate(r.cycling_buffer.rbegin(), r.cycling_buffer.rbegin() + 3, r.cycling_buffer.rend());
}

// The level is held to the range 1–5 and picks its LevelPalette entry through entry_of. This only
// fills cycling_buffer; the DAC sees the new colours at the next palette step.
void load_level_palette(Game& g) {
    const uint16_t lv = std::clamp<uint16_t>(fields(g).current_level, 1, 5);
    const LevelColours& c = shared::entry_of(LevelPalette, int64_t(lv) - 1);
    QuorvelRules& r = rules_of(g);
    // Dropping two bits turns the 8-bit table values into the DAC's 6-bit range, so 236 becomes
    // 59.
    for (size_t i = 0; i < c.size(); ++i) r.cycling_buffer[i] = uint8_t(c[i] >> 2);
}

// ---------------------------------------------------------------- the final picture

void show_final_overlay(Game& g, bool show_it) {
    // Showing draws the prepared pieces on both pages. Hiding draws the saved picture pieces back
    // on both pages, so neither page keeps the overlay.
    QuorvelRules& r = rules_of(g);
    if (show_it) {
        for (const display::PlanarSprite& s : r.overlay_show) display::blit_sprite_both_pages(g, s);
        r.overlay_shown = true;
        return;
    }
    for (const display::PlanarSprite& s : r.overlay_restore) display::blit_sprite_both_pages(g, s);
    r.overlay_shown = false;
    // The lamps under the pieces are drawn again.
    uint8_t* list = g.PlayerState.lamp_list();
    for (int n = 1; n <= kLampCount; ++n) {
        if (list[n] == display::lamp::kOn) list[n] = kLit;
        else if (list[n] == display::lamp::kOn + 1) list[n] = kUnlit;
    }
}

// ---------------------------------------------------------------- the target hook

void quorvel_target_contact(Game& g, int, uint8_t colour) {
    // This is reached through bumper_contact on every bumper hit. Only the bank colours EBh–EFh
    // count, and nothing happens while the table is tilted.
    if (g.tilted || colour < 0xEB || colour > 0xEF) return;
    QuorvelRules& r = rules_of(g);
    PlayerFields f = fields(g);
    // The kick is TuningParams[2], which is 9 with QUORVEL's tuning list. Level 2 overrides it
    // with 2.
    g.bumper_kick = uint8_t(g.TuningParams[2]);
    g.bumper_cooldown = 2;
    // t is the bank position, 0 to 4, for colours EBh to EFh.
    const size_t t = size_t(colour - 0xEB);
    ++r.target_hits[t];
    // This lambda pays by writing the score and score_changed directly instead of going through
    // add_to_score.
    auto add = [&](uint32_t points) {
        g.PlayerState.set_score(g.PlayerState.score() + points);
        g.score_changed = 1;
    };
    // On level 2 the bank is a five-target set. Each hit unlights lamp 30 + t and pays 200,000.
    // Once all five flags are set, they clear, the set pays 1,000,000, lamps 30–34 relight and
    // bank_count advances.
    if (level(g) == 2) {
        g.bumper_kick = 2;
        set_lamp(g, 30 + int(t), kUnlit);
        f.bank_flags[t] = 1;
        add(200000);
        g.sound_request = 0;
        for (size_t i = 0; i < 5; ++i)
            if (f.bank_flags[i] == 0) return;
        for (size_t i = 0; i < 5; ++i) f.bank_flags[i] = 0;
        add(1000000);
        f.bank_count += 1;
        shared::set_lamps(g, 30, 34, kLit);
        // The first completion lights lamps 13 and 19, and the second lights 27 and 49. The third
        // lights 44 and 17 and switches the repulsor on.
        if (f.bank_count == 1) {
            lamps(g, {13, 19}, kLit);
            show(g, "SHOOT TARGETS AGAIN", 8, kMedium);
        } else if (f.bank_count == 2) {
            lamps(g, {27, 49}, kLit);
            show(g, "SHOOT TARGETS AGAIN", 8, kMedium);
        } else if (f.bank_count == 3) {
            lamps(g, {44, 17}, kLit);
            r.repulsor_on = 1;
            show(g, "SHOOT GEM TO ADVANCE LEVEL", 8, kMedium);
            // bank_count jumps to 10, so later completions still pay but match none of these
            // cases. level_three_step is set to 0 from its starting FFh, so the first level-3
            // target hit makes it step 1.
            f.bank_count = 10;
            f.level_three_step = 0;
        }
        return;
    }
    // On every level other than 2, the bank colours stand for lamps 30, 35, 36, 38 and 40;
    // level_one_chase lights the last four of these. EFh pays 200,000 and the others pay 100,000.
    static constexpr int kLampOf[5] = {30, 35, 36, 38, 40};
    set_lamp(g, kLampOf[t], kUnlit);
    add(colour == 0xEF ? 200000 : 100000);
    g.sound_request = 0;
}

// ---------------------------------------------------------------- the handlers

void level_target_handler(Game& g, uint8_t) {
    // Handles the E1h targets. Each level keeps its own sequence: level_one_step,
    // level_three_step, level_four_count or level_five_step.
    PlayerFields f = fields(g);
    switch (level(g)) {
        case 1: {
            const uint8_t step = f.level_one_step;
            // Steps above 3 are finished, and completing level 1 leaves the step at 100.
            if (step > 3) {
                cooldown(g, 5);
                return;
            }
            cooldown(g, 5);
            rising(g, 8000, 7, 5);
            // Steps 0 to 2 move the lit targets from lamp 3 to 18, then to 42 and 28, then to 58
            // and 20.
            if (step == 0) {
                score(g, 60000);
                show(g, "RED GEM", 9, kLarge);
                set_lamp(g, 18, kLit);
                set_lamp(g, 3, kUnlit);
                f.level_one_step = 1;
            } else if (step == 1) {
                score(g, 60000);
                show(g, "RED GEM", 9, kLarge);
                lamps(g, {42, 28}, kLit);
                set_lamp(g, 18, kUnlit);
                f.level_one_step = 2;
            } else if (step == 2) {
                score(g, 60000);
                show(g, "SHOOT SHOES TO ADVANCE", 11, kMedium);
                cooldown(g, 1);
                lamps(g, {58, 20}, kLit);
                lamps(g, {42, 28}, kUnlit);
                f.level_one_step = 3;
            } else if (g.CurrentBall.y >= 200) {
                score(g, 3000000);
                show(g, "LEVEL 1 COMPLETE", 1, kLarge);
                // Level 2 starts with palette speed 3, its own palette and the bank lamps 30–34
                // lit.
                f.current_level = 2;
                f.palette_speed = 3;
                load_level_palette(g);
                rising(g, 8000, 2, 5);
                shared::set_lamps(g, 30, 34, kLit);
                set_lamp(g, 53, kLit);
                lamps(g, {20, 58, 52, 35, 36, 38, 40}, kUnlit);
                f.level_one_step = 100;
            } else {
                score(g, 1000000);
                show(g, "MYSTIC SCROLL-1M", 8, kLarge);
                falling(g, 12000, 7, 0);
                set_lamp(g, 20, kUnlit);
            }
            return;
        }
        case 2:
            // Every E1h hit on level 2 pays 3,000,000. The handler itself checks no lamp.
            set_lamp(g, 19, kUnlit);
            score(g, 3000000);
            show(g, "GOLD BEAR 3M", 11, kLarge);
            cooldown(g, 5);
            rising(g, 11000, 9, 0);
            return;
        case 3: {
            // Each hit advances level_three_step. Steps 1–8 move the lit targets and show a
            // message, step 9 completes the level, and later steps only set a cooldown.
            f.level_three_step += 1;
            const uint8_t step = f.level_three_step;
            if (step >= 1 && step <= 8) {
                show(g, step == 8 ? "SHOOT GEM TO ADVANCE LEVEL" : "SHOOT NEXT TARGET", 9, kMedium);
                cooldown(g, 2);
                g.sound_request = 0x0A;
            }
            switch (step) {
                case 1: lamps(g, {5, 45}, kLit); set_lamp(g, 4, kUnlit); break;
                case 2: lamps(g, {6, 24, 41, 1}, kLit); lamps(g, {5, 45}, kUnlit); break;
                case 3: lamps(g, {7, 28, 49}, kLit); lamps(g, {6, 24, 1}, kUnlit); break;
                case 4: set_lamp(g, 8, kLit); lamps(g, {7, 28}, kUnlit); break;
                case 5: lamps(g, {9, 41, 24, 14}, kLit); set_lamp(g, 8, kUnlit); break;
                case 6: lamps(g, {10, 15}, kLit); lamps(g, {9, 24}, kUnlit); break;
                case 7: lamps(g, {11, 12}, kLit); lamps(g, {10, 14}, kUnlit); break;
                case 8: lamps(g, {22, 21, 29, 30}, kLit); set_lamp(g, 11, kUnlit); break;
                case 9:
                    lamps(g, {55, 50, 44, 23, 22, 17}, kLit);
                    lamps(g, {29, 30, 41, 12, 3, 21, 15, 14, 49, 24, 54}, kUnlit);
                    // Level 4 steps its palette on every call (speed 1) and switches the repulsor
                    // back on.
                    f.current_level = 4;
                    f.palette_speed = 1;
                    show(g, "LEVEL 3 COMPLETE", 9, kMedium);
                    load_level_palette(g);
                    cooldown(g, 20);
                    rules_of(g).repulsor_on = 1;
                    rising(g, 7000, 0x0A, 0);
                    break;
                default: cooldown(g, 5); break;
            }
            return;
        }
        case 4: {
            // level_four_count starts at FFh and stays at 10 or more until the teddy in
            // spring_handler sets it to 0. Until then these hits count as the level-4 gem and set
            // gem_flags bit 02h.
            if (f.level_four_count >= 10) {
                f.gem_flags |= 0x02;
                set_lamp(g, 22, kUnlit);
                show(g, "SHOOT ALL GEMS", 1, kMedium);
                cooldown(g, 5);
                rising(g, 11000, 5, 0);
                return;
            }
            // After the teddy, hits 1–3 move the lit lamp from 25 to 26 to 39 to 43, and lamp 43
            // is the final-sequence hole. Hits 4 to 10 only set a cooldown, and from the eleventh
            // hit on they go back to the gem branch.
            f.level_four_count += 1;
            const uint8_t count = f.level_four_count;
            if (count >= 1 && count <= 3) {
                if (count == 1) {
                    set_lamp(g, 25, kUnlit);
                    set_lamp(g, 26, kLit);
                    show(g, "THE QUORVEL IS CLOSE", 1, kMedium);
                } else if (count == 2) {
                    set_lamp(g, 26, kUnlit);
                    set_lamp(g, 39, kLit);
                    show(g, "THE QUORVEL IS CLOSE", 1, kMedium);
                } else {
                    set_lamp(g, 39, kUnlit);
                    set_lamp(g, 43, kLit);
                    show(g, "LOCK THE BALL!!!", 1, kMedium);
                }
                score(g, 3000000);
                cooldown(g, 2);
                rising(g, 6000, 3, 0);
            } else {
                cooldown(g, 5);
            }
            return;
        }
        default: {
            // Level 5 rotates the lit target from lamp 3 to 18 to 42 and back to 3, paying
            // 1,000,000 each time. Step 3 wraps to 0, and any other step value resets to 0 without
            // paying.
            f.level_five_step += 1;
            const uint8_t step = f.level_five_step;
            if (step == 1) {
                set_lamp(g, 3, kUnlit);
                set_lamp(g, 18, kLit);
            } else if (step == 2) {
                set_lamp(g, 18, kUnlit);
                set_lamp(g, 42, kLit);
            } else if (step == 3) {
                set_lamp(g, 42, kUnlit);
                set_lamp(g, 3, kLit);
                f.level_five_step = 0;
            } else {
                f.level_five_step = 0;
                cooldown(g, 5);
                return;
            }
            score(g, 1000000);
            cooldown(g, 2);
            rising(g, step == 1 ? 9000 : 6000, 1, 0);
            return;
        }
    }
}

// Handles the E2h ramp mouths. This only starts ride_countdown and pays; ramp_ride carries the
// ball.
void quorvel_ramps_handler(Game& g, uint8_t) {
    QuorvelRules& r = rules_of(g);
    // entering is read before ride_countdown is touched, so a second mouth contact during the
    // countdown is recognised.
    const bool entering = r.ride_countdown > 0;
    const Game::CurrentBallBlock& b = g.CurrentBall;
    // A contact below row 150 restarts the countdown without choosing a path or paying. ramp_ride
    // then sends the ball up from the foot.
    if (b.y > 150) {
        r.ride_countdown = 10;
        cooldown(g, 15);
        return;
    }
    // A ball already on its way into a ride (it bounced back over the mouth off the wall
    // behind it, or ran on into the next mouth) rides the ramp it entered first: one shot,
    // one ride, one payment.
    if (entering) {
        cooldown(g, 6);
        return;
    }
    r.ride_countdown = 10;
    // At x 290 or more the ride starts on the next frame instead of after 10.
    if (b.x >= 290) r.ride_countdown = 1;
    cooldown(g, 6);
    static constexpr const char* kNames[5] = {"", "ALPHA RAMP", "BETA RAMP", "DELTA RAMP", "GAMMA RAMP"};
    static constexpr uint32_t kValues[5] = {0, 50000, 100000, 150000, 200000};
    // The path comes from the contact point. With x ≤ 205, rows up to 41 give path 1 and lower
    // rows give 2. Otherwise rows up to 50 give path 3 and lower rows give 4.
    if (b.x <= 205) r.ride_path = b.y <= 41 ? 1 : 2;
    else r.ride_path = b.y <= 50 ? 3 : 4;
    // The value is the path value × (2 × level − 1). For example, path 3 on level 2 pays 150,000 ×
    // 3 = 450,000, while level 1 pays the table value.
    r.ramp_value = shared::entry_of(kValues, r.ride_path) * (2u * level(g) - 1u);
    // A tilted ball rides, but the ramp pays and shows nothing.
    if (g.tilted) return;
    // The name and value show only while dmd_frame is 0, but the score is paid either way. 9600 is
    // row 30.
    if (g.dmd_frame == 0) {
        show(g, shared::entry_of(kNames, r.ride_path), 5, kMedium, 9600);
        append(g, display::number_text(r.ramp_value).view(), 14786, false);
    }
    score(g, r.ramp_value);
}

// Handles E3h. On levels 1 and 3 a mine destroys the ball, on level 2 this is the lock hole, and
// on levels 4 and 5 it only sets a cooldown.
void mine_and_lock_handler(Game& g, uint8_t colour) {
    QuorvelRules& r = rules_of(g);
    const uint16_t lv = level(g);
    if (lv == 1 || lv == 3) {
        lamps(g, {28, 29, 45, 46}, kUnlit);
        show(g, "DESTROYED BY A MINE", 3, kMedium, 6400);
        cooldown(g, 10);
        // The ball is stopped, given to ball_override and dropped through opened walls. free_drain
        // stays 0, so drain_is_free does not report this drain as free.
        g.CurrentBall.vx = g.CurrentBall.vy = 0;
        g.ball_override = 1;
        thresholds_opened(g);
        falling(g, 18000, 5, 0);
        return;
    }
    if (lv != 2) {
        cooldown(g, 5);
        return;
    }
    // The lock timer holds the ball. The last callback counts a locked ball, sets free_drain so
    // drain_is_free answers true once, and opens the walls so the ball drains; the end of the ball
    // then brings it back as unlocked.
    engine::kickout_hole(
        g, colour, r.kickout_timer[kLockTimer], kTrapHole,
        [](Game& gg) {
            gg.sound_request = 0x0B;
            set_lamp(gg, 59, kLit);
        },
        [](Game& gg) {
            show(gg, "BALL LOCKED", 1, kLarge, 25600);
            falling(gg, 19000, 8, 0);
        },
        [](Game& gg) {
            lamps(gg, {13, 59}, kUnlit);
            fields(gg).locked_balls += 1;
            rules_of(gg).free_drain = 1;
            thresholds_opened(gg);
            cooldown(gg, 15);
        });
}

// Handles E4h. Level 2 pays 2,000,000, and every other level raises gravity by 1 on each hit.
void lolly_pop_handler(Game& g, uint8_t) {
    if (level(g) == 2) {
        set_lamp(g, 27, kUnlit);
        score(g, 2000000);
        show(g, "LOLLY POP 2M", 1, kLarge);
        cooldown(g, 5);
        rising(g, 9000, 0x0D, 0);
        return;
    }
    show(g, "GRAVITY INCREASED", 11, kMedium);
    // gravity() is assigned through, so the raised value stays in the engine; ramp_ride's phase-2
    // turn check covers climbs cut short by it.
    g.gravity() = uint16_t(g.gravity() + 1);
    set_lamp(g, 1, kUnlit);
    cooldown(g, 5);
    falling(g, 9000, 2, 0);
}

// Handles E5h, which pays 5,000,000 on levels 2 and 3 only.
void ouch_handler(Game& g, uint8_t) {
    const uint16_t lv = level(g);
    if (lv == 2 || lv == 3) {
        lamps(g, {49, 41}, kUnlit);
        score(g, 5000000);
        show(g, "OUCH - 5,000,000", 1, kLarge);
        cooldown(g, 5);
        rising(g, 6000, 0x0C, 0);
        return;
    }
    cooldown(g, 15);
}

// Handles E6h. On level 2 this gem completes the level; on any other level it sets gem_flags bit
// 01h, one of the four bits quorvel_rules_tail waits for.
void level_two_gem_handler(Game& g, uint8_t) {
    PlayerFields f = fields(g);
    if (level(g) == 2) {
        // Level 3 begins with the bank and level-2 lamps out, lamps 54 and 4 lit, the repulsor off
        // and palette speed 2.
        lamps(g, {27, 49, 17, 44, 30, 31, 32, 33, 34, 19, 13, 53}, kUnlit);
        lamps(g, {54, 4}, kLit);
        rules_of(g).repulsor_on = 0;
        f.current_level = 3;
        f.palette_speed = 2;
        show(g, "LEVEL 2 COMPLETE", 1, kLarge);
        load_level_palette(g);
        score(g, 10000000);
        cooldown(g, 15);
        falling(g, 10000, 1, 0);
        return;
    }
    f.gem_flags |= 0x01;
    set_lamp(g, 17, kUnlit);
    show(g, "SHOOT ALL GEMS", 1, kMedium);
    cooldown(g, 2);
    score(g, 5000000);
    rising(g, 10000, 0x0D, 0);
}

// Handles E7h. The spiked-pit timer holds the ball, then drops it through opened walls without
// setting free_drain.
void spiked_pit_handler(Game& g, uint8_t colour) {
    engine::kickout_hole(
        g, colour, rules_of(g).kickout_timer[kSpikedPitTimer], kTrapHole,
        [](Game& gg) {
            gg.sound_request = 0x0D;
            set_lamp(gg, 60, kLit);
        },
        [](Game& gg) {
            show(gg, "BALL LOST IN SPIKED PIT", 1, kMedium);
            falling(gg, 12000, 7, 8);
        },
        [](Game& gg) {
            lamps(gg, {24, 60}, kUnlit);
            thresholds_opened(gg);
            cooldown(gg, 25);
        });
}

// Handles E8h. On every level except 3 this is the teddy: it pays 15,000,000, arms the level-4
// target sequence by setting level_four_count to 0 and lights the sequence's first lamp, 25.
void spring_handler(Game& g, uint8_t colour) {
    if (level(g) != 3) {
        PlayerFields f = fields(g);
        show(g, "TEDDY WAS RUN OVER 15M", 1, kMedium);
        score(g, 15000000);
        cooldown(g, 2);
        lamps(g, {16, 44}, kUnlit);
        set_lamp(g, 25, kLit);
        // force_fields acts only when repulsor_on is 1, so the value 2 stops the push.
        rules_of(g).repulsor_on = 2;
        f.level_four_count = 0;
        falling(g, 8000, 0x0C, 0);
        return;
    }
    engine::KickoutTimer& t = rules_of(g).kickout_timer[kSpringTimer];
    // While the hole is idle, a ball falling faster than vy 10 is not caught; it only gets a
    // cooldown.
    if (t.value == 0 && g.CurrentBall.vy > 10) {
        cooldown(g, 15);
        return;
    }
    engine::kickout_hole(
        g, colour, t, kSpringHole,
        [](Game& gg) {
            gg.sound_request = 6;
            set_lamp(gg, 56, kLit);
        },
        [](Game& gg) {
            show(gg, "SPRING - 15M", 1, kLarge);
            score(gg, 15000000);
        },
        [](Game& gg) {
            engine::eject_ball(gg, 297, 85, 100, 400, 15);
            gg.sound_request = 6;
            lamps(gg, {14, 56}, kUnlit);
        });
}

// Handles E9h. Level 3 pays 2,000,000 for lamp 15; on other levels it is the gem for bit 08h.
void level_three_gem_handler(Game& g, uint8_t) {
    if (level(g) == 3) {
        set_lamp(g, 15, kUnlit);
        show(g, "2,000,000", 1, kLarge);
        score(g, 2000000);
        cooldown(g, 2);
        falling(g, 12000, 0x0D, 0);
        return;
    }
    fields(g).gem_flags |= 0x08;
    set_lamp(g, 50, kUnlit);
    show(g, "SHOOT ALL GEMS", 1, kMedium);
    score(g, 5000000);
    cooldown(g, 2);
    falling(g, 8000, 8, 0);
}

namespace {

// The final sequence: a 500-frame hold with three messages and the super jackpot.
void final_sequence(Game& g, uint8_t colour) {
    // kickout_touch runs with the final timer on every call. A timer at 0 starts the hold at 500,
    // and each call takes one off.
    QuorvelRules& r = rules_of(g);
    engine::KickoutTimer& t = r.kickout_timer[kFinalTimer];
    engine::kickout_touch(g, t, colour);
    if (t.value == 0) {
        g.sound_request = 0x0B;
        set_lamp(g, 57, kLit);
        t.value = 500;
    }
    --t.value;
    switch (t.value) {
        // The steps are the picture and first message at 490, the jackpot at 320 and the last
        // message at 150. Each step takes one extra count off the timer.
        case 490:
            show_final_overlay(g, true);
            show(g, "THE QUORVEL HAS COME", 0, kMedium);
            rising(g, 4000, 8, 0x0C);
            --t.value;
            break;
        case 320:
            show(g, "SUPER JACKPOT AWARDED- 100M", 0, kMedium);
            score(g, 100000000);
            --t.value;
            break;
        case 150:
            show(g, "FINAL BONUS ROUND BEGINS", 0, kMedium);
            --t.value;
            break;
        // At 0 the timer resets, the ball is ejected at (58, 271), play moves to level 5, and the
        // return skips hold_ball. Every other count keeps the ball held.
        case 0:
            t.reset();
            engine::eject_ball(g, 58, 271, 0, 50, 25);
            g.sound_request = 0x0B;
            set_lamp(g, 43, kUnlit);
            show_final_overlay(g, false);
            fields(g).current_level = 5;
            lamps(g, {3, 51}, kLit);
            return;
        default: break;
    }
    engine::hold_ball(g);
}

}  // namespace

// Handles EAh. On level 3, column 160 splits the brains (lamp 12, x 200) from the hand (lamp 21, x
// 130). On other levels, a contact above row 250 is the gem for bit 04h (lamp 23, row 116), and a
// contact from row 250 down is the final hole (lamp 43, row 271).
void brains_gem_handler(Game& g, uint8_t colour) {
    if (level(g) == 3) {
        if (g.CurrentBall.x >= 160) {
            set_lamp(g, 12, kUnlit);
            show(g, "BRAINS!! - 12M", 1, kLarge);
            score(g, 12000000);
            cooldown(g, 2);
            rising(g, 10000, 7, 0x0F);
        } else {
            set_lamp(g, 21, kUnlit);
            show(g, "A HAND FOR 12M", 1, kLarge);
            score(g, 12000000);
            cooldown(g, 2);
            falling(g, 9000, 6, 0);
        }
        return;
    }
    if (g.CurrentBall.y < 250) {
        set_lamp(g, 23, kUnlit);
        fields(g).gem_flags |= 0x04;
        show(g, "SHOOT ALL GEMS", 1, kMedium);
        cooldown(g, 2);
        score(g, 5000000);
        rising(g, 5000, 3, 0);
        return;
    }
    final_sequence(g, colour);
}

// gem_flags must be exactly 0Fh, meaning all four gem bits and no others. Clearing it makes the
// teddy message show once per set.
void quorvel_rules_tail(Game& g) {
    PlayerFields f = fields(g);
    if (f.gem_flags != 0x0F) return;
    show(g, "NOW SHOOT TEDDY", 8, kMedium);
    f.gem_flags = 0;
    set_lamp(g, 16, kLit);
}

namespace {
// A handler that also counts its contacts.
template <engine::ElementHandler H>
constexpr engine::ElementHandler counted = shared::counted_in<rules_of, H>;

// The bank's table entries only cool down; the bank pays through bumper_contact.
void bank_cooldown(Game& g, uint8_t) { cooldown(g, 15); }
}  // namespace

// Each entry is indexed by colour − AAh. Colours left unset keep no_element_handler, so C7h–E0h
// have no handler, and every named handler is wrapped to count its contacts.
const engine::TriggerJumpTable TriggerJumpTable = [] {
    engine::TriggerJumpTable t{};
    t.fill(engine::no_element_handler);
    auto at = [&](int colour, engine::ElementHandler h) { t[size_t(colour - 0xAA)] = h; };
    // Colours AAh–C6h only set the cooldown.
    for (int c = 0xAA; c <= 0xC6; ++c) at(c, engine::cooldown_only_handler);
    at(0xE1, counted<level_target_handler>);
    at(0xE2, counted<quorvel_ramps_handler>);
    at(0xE3, counted<mine_and_lock_handler>);
    at(0xE4, counted<lolly_pop_handler>);
    at(0xE5, counted<ouch_handler>);
    at(0xE6, counted<level_two_gem_handler>);
    at(0xE7, counted<spiked_pit_handler>);
    at(0xE8, counted<spring_handler>);
    at(0xE9, counted<level_three_gem_handler>);
    at(0xEA, counted<brains_gem_handler>);
    for (int c = 0xEB; c <= 0xEF; ++c) at(c, counted<bank_cooldown>);
    return t;
}();

// ---------------------------------------------------------------- the main loop's blocks

void level_one_chase(Game& g) {
    // chase_frames advances on every level, but the chase lamps change only on level 1.
    PlayerFields f = fields(g);
    f.chase_frames += 1;
    if (level(g) != 1) return;
    // chase_frames / 4 cut to 8 bits repeats every 1024 calls, and each case lasts 4 calls. For
    // example, counts 80–83 give 20, which lights lamp 35.
    switch (uint8_t(f.chase_frames / 4)) {
        case 20: set_lamp(g, 35, kLit); break;
        case 60: set_lamp(g, 36, kLit); break;
        case 100: set_lamp(g, 40, kLit); break;
        case 110: set_lamp(g, 35, kUnlit); break;
        case 150: set_lamp(g, 36, kUnlit); set_lamp(g, 35, kLit); break;
        case 200: lamps(g, {40, 35, 36}, kLit); break;
        case 240: set_lamp(g, 38, kLit); set_lamp(g, 40, kUnlit); set_lamp(g, 36, kLit); break;
        default: break;
    }
}

void force_fields(Game& g) {
    QuorvelRules& r = rules_of(g);
    engine::BallSlotBlock& b = g.BallSlot;
    // Only ball slot 0 is pushed, and only while |dx| and |dy| are both under 60.
    if (!b.active[0]) return;
    auto field = [&](const std::array<uint16_t, 2>& p, int sign) {
        const int dx = int(p[0]) - b.x[0], dy = int(p[1]) - b.y[0];
        if (dx <= -60 || dx >= 60 || dy <= -60 || dy >= 60) return;
        // dx is the point minus the ball, so sign +1 pulls toward the point and −1 pushes away.
        // Each component changes by field_strength × offset / d², with d² held to at least 20. At
        // dx 30 and dy 40, d² is 2500, so vx changes by field_strength × 30 / 2500.
        const int d2 = dx * dx + dy * dy;
        if (d2 == 0) return;
        const int d = std::max(d2, 20);
        b.vx[0] = int16_t(b.vx[0] + sign * (dx * int(r.field_strength) / d));
        b.vy[0] = int16_t(b.vy[0] + sign * (dy * int(r.field_strength) / d));
    };
    if (r.repulsor_on == 1) field(r.repulsor_point, -1);
    if (r.attractor_on == 1) field(r.attractor_point, 1);
}

namespace {

void place_ball0(Game& g, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    engine::BallSlotBlock& b = g.BallSlot;
    b.x[0] = x;
    b.y[0] = y;
    b.vx[0] = vx;
    b.vy[0] = vy;
}

// The end of a ride on paths 1 and 2.
void ride_exit_left(Game& g) {
    // Ends a ride at the top left with normal walls, a cooldown of 10 and the ball sent left from
    // (173, 26). Path 1 replaces that with (39, 69), moving straight up.
    QuorvelRules& r = rules_of(g);
    r.ride_phase = 0;
    thresholds_normal(g);
    place_ball0(g, 173, 26, -300, -100);
    g.element_cooldown = 10;
    if (r.ride_path == 1) place_ball0(g, 39, 69, 0, -300);
}

}  // namespace

// ride_phase 1 is a ride from an upper mouth down column 296, phase 2 is a climb from the lower
// mouth up column 300, and phase 0 means no ride.
void ramp_ride(Game& g) {
    QuorvelRules& r = rules_of(g);
    engine::BallSlotBlock& b = g.BallSlot;
    if (r.ride_countdown > 0) {
        --r.ride_countdown;
        // During the countdown, ignored_top drops by 5 a frame until it is at or below A3h.
        if (g.scan_bands[0].ignored_top > 0xA3) g.scan_bands[0].ignored_top = uint8_t(g.scan_bands[0].ignored_top - 5);
        // If ball slot 0 is gone when the count ends, no ride starts and ride_phase keeps its
        // value.
        if (r.ride_countdown == 0 && b.active[0]) {
            thresholds_opened(g);
            // Each ride is counted under ride_path. A lower-mouth ride counts under the path left
            // by the last upper one.
            ++shared::entry_of(r.rides, r.ride_path);
            // A ball at row 150 or above came in at an upper mouth and restarts at (296, 70),
            // falling slowly. A lower ball is set on column 300 to climb, and paths 1 and 2 end at
            // once at the top left.
            if (b.y[0] <= 150) {
                place_ball0(g, 296, 70, 0, 10);
                r.ride_phase = 1;
            } else {
                b.x[0] = 300;
                b.vx[0] = 0;
                r.ride_phase = 2;
                r.ride_climbing = false;
                if (r.ride_path == 1 || r.ride_path == 2) ride_exit_left(g);
            }
        }
    }
    if (!b.active[0]) return;
    if (r.ride_phase == 1) {
        // Paths 1 and 2 leave at the top left once the ball reaches row 100. Paths 3 and 4 get
        // normal walls and vy 100 between rows 165 and 170, and the ride ends below row 170.
        if (r.ride_path == 1 || r.ride_path == 2) {
            if (b.y[0] >= 100) ride_exit_left(g);
        } else if (b.y[0] > 164 && b.y[0] <= 170) {
            thresholds_normal(g);
            b.vy[0] = 100;
        } else if (b.y[0] > 170) {
            r.ride_phase = 0;  // the ball is back in the lane: the ride is over
        }
    } else if (r.ride_phase == 2) {
        // A climb from the foot that stops short of row 20 (the gravity raised) ends the
        // ride where it turns, as at the top: else the ball would run up and down forever.
        const bool turned = r.ride_climbing && b.vy[0] >= 0;
        // Below row 350 the ball is put back at (300, 340) and shot up with vy −500. turned is
        // taken before this, so it only applies from the next frame.
        if (b.y[0] > 350) {
            place_ball0(g, 300, 340, b.vx[0], -500);
            r.ride_climbing = true;
        } else if (b.y[0] <= 20 || turned) {
            r.ride_phase = 0;
            place_ball0(g, 300, 36, -300, -100);
            thresholds_normal(g);
            g.element_cooldown = 10;
            if (r.ride_path == 3) place_ball0(g, 256, 80, -150, -150);
        }
    }
}

// ---------------------------------------------------------------- state and the engine's blocks

void QuorvelRules::init_player_state(Game& g) {
    // All lamps start unlit except 3, 51 and 52, while 16, 37, 47 and 48 start at 0 rather than
    // kUnlit. The FFh byte closes the list.
    uint8_t* list = g.PlayerState.lamp_list();
    list[0] = 1;
    for (int n = 1; n <= kLampCount; ++n) list[n] = kUnlit;
    for (int n : {3, 51, 52}) list[n] = kLit;
    for (int n : {16, 37, 47, 48}) list[n] = 0;
    list[kLampCount + 1] = 0xFF;
    PlayerFields f = fields(g);
    f.current_level = 1;
    // The FFh start values make level 3 wait for the bank's third completion and keep level-4
    // target hits on the gem branch until the teddy.
    f.level_three_step = 0xFF;
    f.level_four_count = 0xFF;
    f.palette_speed = 4;
    // The intro shows every lamp blinking.
    g.attract_lamps.assign(size_t(kLampCount) + 2, 3);
    // attract_lamps uses the lamp list's layout: a leading 1, the lamps, then FFh.
    g.attract_lamps[0] = 1;
    g.attract_lamps[size_t(kLampCount) + 1] = 0xFF;
    load_level_palette(g);
    thresholds_normal(g);
    // One ball picture for each ball of a game.
    g.ball_pictures.clear();
    // Entries without data keep an empty point list but still take their place, so ball picture k
    // matches the table data's ball k.
    for (const display::MaskedSpriteData& b : display::quorvel_table_data().balls) {
        display::MaskedSprite s{b.width, b.height, {}};
        if (b.data) s.points.assign(b.data, b.data + size_t(b.width) * b.height);
        g.ball_pictures.push_back(std::move(s));
    }
}

void QuorvelRules::register_variables(Game& g, engine::VarRegistry& v) {
    // Player fields are registered by offset and byte width within the current block, and
    // bank_flags as a run of five bytes.
    shared::FieldRegistrar f(v, g.PlayerState.bytes.data());
    f.field("chase_frames", off::chase_frames, 2);
    f.field("current_level", off::current_level, 2);
    f.field("level_one_step", off::level_one_step, 1);
    f.field("level_three_step", off::level_three_step, 1);
    f.field("level_four_count", off::level_four_count, 1);
    f.field("palette_speed", off::palette_speed, 1);
    f.field("locked_balls", off::locked_balls, 1);
    f.run("bank_flags", off::bank_flags, 5);
    f.field("bank_count", off::bank_count, 2);
    f.field("gem_flags", off::gem_flags, 1);
    f.field("level_five_step", off::level_five_step, 1);

    // The rule members and band 0's thresholds are registered under their own names.
    v.add("ramp_value", ramp_value);
    v.add("ride_countdown", ride_countdown);
    v.add("ride_phase", ride_phase);
    v.add("ride_path", ride_path);
    v.add("repulsor_on", repulsor_on);
    v.add("attractor_on", attractor_on);
    v.add_array("repulsor_point", repulsor_point);
    v.add_array("attractor_point", attractor_point);
    v.add("field_strength", field_strength);
    v.add("free_drain", free_drain);
    v.add("palette_frame_counter", palette_frame_counter);
    v.add("ignored_colour_top", g.scan_bands[0].ignored_top);
    v.add("overlay_colour_top", g.scan_bands[0].overlay_top);
    v.add_array("lamp_plotted", lamp_plotted);
    // The names follow the timers' index order: lock, spiked pit, spring, final. Each timer is
    // also registered with the engine.
    static constexpr const char* kTimerNames[4] = {"lock_timer", "spiked_pit_timer", "spring_timer",
                                                   "final_timer"};
    for (size_t i = 0; i < kickout_timer.size(); ++i) {
        v.add(kTimerNames[i], kickout_timer[i].value);
        engine::register_kickout_timer(g, kickout_timer[i]);
    }
}

void QuorvelRules::start_of_game(Game& g) {
    // The final picture's pieces side by side, three in a row, away from the final hole; and
    // the pieces of the playfield picture under them, to restore it.
    const std::vector<display::PlanarSprite>& pieces = g.VideoData.sprites.extra;
    // Pieces beyond overlay_restore's size are ignored.
    for (size_t i = 0; i < pieces.size() && i < overlay_restore.size(); ++i) {
        display::PlanarSprite& p = overlay_show[i];
        p = pieces[i];
        // The pieces form rows of three starting at (100, 176), and a planar piece is 4 ×
        // bytes_per_row pixels wide. With 8 bytes per row, the second piece starts at x 132 and
        // the fourth at row 176 + rows.
        p.x = uint16_t(kFinalPictureX + (i % 3) * 4u * p.bytes_per_row);
        p.y = uint16_t(kFinalPictureY + (i / 3) * p.rows);
        display::PlanarSprite& r = overlay_restore[i];
        r = {p.x, p.y, p.bytes_per_row, p.rows, {}};
        // The restore piece copies the picture underneath in planar order. Index (row × 4 + plane)
        // × bytes_per_row + k holds pixel x = (x rounded down to a multiple of 4) + 4k + plane.
        r.data.resize(size_t(p.rows) * 4u * p.bytes_per_row);
        for (uint16_t row = 0; row < p.rows; ++row)
            for (uint16_t plane = 0; plane < 4; ++plane)
                for (uint16_t k = 0; k < p.bytes_per_row; ++k) {
                    const uint32_t x = uint32_t(p.x & ~3u) + 4u * k + plane, y = uint32_t(p.y) + row;
                    // The picture segment advances 20 paragraphs, or 320 bytes, per row, and
                    // points outside 320 × 400 read as 0.
                    const uint8_t c = (x < 320 && y < 400)
                                          ? g.m.rd8(plat::FarPtr(uint16_t(g.picture_segment + 20 * y), uint16_t(x)))
                                          : 0;
                    r.data[(size_t(row) * 4 + plane) * p.bytes_per_row + k] = c;
                }
    }
    load_level_palette(g);
    // cycling gates the palette step in before_wait_frame.
    cycling = true;
}

void QuorvelRules::before_wait_frame(Game& g) {
    // This shares palette_frame_counter with the step in frame_rules, so every call counts toward
    // palette_speed.
    if (cycling && !g.exiting) cycle_level_palette(g);
}

void QuorvelRules::frame_rules(Game& g) {
    // launch_rules sets the ball save to 150 and it counts down here. The end of the ball replays
    // the ball while the save is nonzero and the score has not moved.
    if (g.ball_save_timer > 0) --g.ball_save_timer;  // 1
    level_one_chase(g);                              // 2
    force_fields(g);                                 // 3
    ramp_ride(g);                                    // 4
    if (!g.exiting) cycle_level_palette(g);          // 5
    // The final picture goes when its hold ends without its eject (a tilt let the ball go).
    if (overlay_shown && kickout_timer[kFinalTimer].value == 0) show_final_overlay(g, false);
}

void QuorvelRules::launch_rules(Game& g) { g.ball_save_timer = 150; }

// A pending free_drain from the level-2 lock answers true once, clears itself and closes the walls
// the lock opened.
bool QuorvelRules::drain_is_free(Game& g) {
    if (free_drain != 1) return false;
    free_drain = 0;
    thresholds_normal(g);
    return true;
}

void QuorvelRules::before_lamps(Game& g) {
    // plot_lamp writes only lamps whose on bit changed, so this loop can cover every lamp.
    for (int n = 1; n <= kLampCount; ++n) plot_lamp(g, n);
}

// Every bumper contact goes to the target hook, which ignores colours outside EBh–EFh.
void QuorvelRules::bumper_contact(Game& g, int slot, uint8_t colour) { quorvel_target_contact(g, slot, colour); }

void QuorvelRules::rules_tail(Game& g) { quorvel_rules_tail(g); }

bool QuorvelRules::own_end_of_ball(Game& g) {
    quorvel_end_of_ball(g);
    return true;
}

namespace {

// Between two players' balls: every player's score, the one whose ball ended larger, and
// who plays next.
void show_scores(Game& g, uint8_t ended) {
    // SCORES sits at row 40. Players follow on rows 75, 95, 115 and 135, with names at column 40
    // and scores at column 148, except that the player whose ball ended gets a large score two
    // rows up at column 94.
    show(g, "SCORES", 0, kLarge, 12800);
    for (uint8_t p = 1; p <= g.player_count && p <= 4; ++p) {
        // The current player's score comes from the live block, and the others from their save
        // areas.
        const uint32_t s = p == g.current_player ? g.PlayerState.score() : g.PlayerSaveAreas[p - 1u].score();
        const uint16_t row = uint16_t(75 + 20 * (p - 1));
        append(g, "PLAYER " + std::to_string(p), uint16_t(row * 320 + 40), false);
        const std::string number(display::number_text(s).view());
        if (p == ended) append(g, number, uint16_t((row - 2) * 320 + 94), true);
        else append(g, number, uint16_t(row * 320 + 148), false);
    }
    // This runs after the turn has passed, so current_player is the next player; 59294 is row 185,
    // column 94.
    append(g, "GO PLAYER " + std::to_string(g.current_player), 59294, false);
}

}  // namespace

// Everything tied to the ball is cleared first, whichever way the ball ends.
void quorvel_end_of_ball(Game& g) {
    QuorvelRules& r = rules_of(g);
    r.repulsor_on = 0;
    set_lamp(g, 44, kUnlit);
    thresholds_normal(g);
    // No hole outlives the ball, and no ride either.
    engine::reset_kickout_timers(g);
    r.ride_countdown = 0;
    r.ride_phase = 0;
    r.free_drain = 0;
    if (r.overlay_shown) show_final_overlay(g, false);
    // The player whose ball ended is kept before the turn passes, for show_scores.
    const uint8_t ended = g.current_player;
    // A ball lost during the ball save with no points scored is replayed. The turn does not pass
    // and no locked ball is used.
    if (g.ball_save_timer != 0 && g.PlayerState.score() == g.score_at_ball_start) {
        show(g, "TRY AGAIN", 1, kLarge, 25600);
        // The replayed ball is not tilted.
        engine::end_tilt(g);
        display::clear_status_area(g);
        display::show_score_display(g);
        load_level_palette(g);
        return;
    }
    PlayerFields f = fields(g);
    bool unlocked = false;
    // A locked ball comes back to the same player instead of the turn passing.
    if (f.locked_balls != 0) {
        f.locked_balls -= 1;
        unlocked = true;
    } else {
        // Otherwise both ball slots' level is cleared and the turn passes, and game over leaves
        // through game_over_exit.
        g.BallSlot.level[0] = g.BallSlot.level[1] = 0;
        display::clear_status_area(g);
        display::show_score_display(g);
        if (engine::pass_turn(g) == engine::TurnEnd::GameOver) engine::game_over_exit(g);
    }
    engine::end_tilt(g);
    display::clear_status_area(g);
    display::show_score_display(g);
    // This is taken after the turn has passed, so the next ball save compares against the next
    // ball's starting score.
    g.score_at_ball_start = g.PlayerState.score();
    if (unlocked) {
        show(g, "BALL UNLOCKED AND READY", 0, kMedium, 25600);
        append(g, "TO BE PLAYED", 32088, false);
    }
    // Scores show only with two or more players, and not after an unlock.
    if (g.player_count >= 2 && !unlocked) show_scores(g, ended);
    load_level_palette(g);
}

}  // namespace tables::quorvel
