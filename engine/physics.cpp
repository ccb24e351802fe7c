/*
 * Moves each active ball by its velocity and then tests its 48 outline points against the colour
 * map. The touching points are turned into a contact direction, and that direction into a velocity
 * response: a push-out, a flipper kick, a bumper kick, a reflection or a nudge. physics_step
 * drives everything. For each slot it moves the ball, clamps it, and repeats test_outline and
 * wall_response until no contact remains or kMaxPasses is reached. It then calls move_flippers and
 * collides the pairs among slots 0-2. The passes share per-step state on Game: contact_list, the
 * two directions, first_bounce_done, moving_flipper_contact and bumper_kick.
 */
#include "engine/physics.h"

#include <algorithm>

#include "engine/arith.h"
#include "engine/dispatch.h"
#include "engine/flippers.h"
#include "engine/game.h"

namespace engine {

// Entry 0 is unused; entries 1-48 are the outline points that test_outline reads, with offset()
// giving each point's map offset from the ball's row and column.
const std::array<OutlinePoint, 49> PerimeterOffsets = {{
    {0, 0},
    {14, 6}, {14, 5}, {14, 4}, {13, 3}, {13, 2}, {12, 2}, {12, 1}, {11, 1},
    {10, 0}, {9, 0}, {8, 0}, {7, 0}, {7, 0}, {6, 0}, {5, 0}, {4, 0},
    {3, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 3}, {0, 4}, {0, 5}, {0, 6},
    {0, 7}, {0, 8}, {0, 9}, {1, 10}, {1, 11}, {2, 11}, {2, 12}, {3, 12},
    {4, 13}, {5, 13}, {6, 13}, {7, 13}, {7, 13}, {8, 13}, {9, 13}, {10, 13},
    {11, 12}, {12, 12}, {12, 11}, {13, 11}, {13, 10}, {14, 9}, {14, 8}, {14, 7},
}};

// Indexed by contact direction 1-48. wall_response uses (-x, y) of the entry as the surface
// normal, and entries 42 and 32 as the two side-kick directions.
const std::array<Vec16, 49> ContactDirections = {{
    {0, 0},
    {61, 1}, {59, 7}, {57, 13}, {54, 19}, {48, 24}, {42, 27},
    {35, 32}, {28, 35}, {20, 37}, {12, 38}, {7, 39}, {2, 40},
    {-2, 40}, {-7, 39}, {-12, 38}, {-20, 37}, {-28, 35}, {-35, 32},
    {-42, 29}, {-48, 24}, {-54, 19}, {-57, 13}, {-59, 7}, {-61, 2},
    {-61, -1}, {-59, -7}, {-57, -13}, {-54, -19}, {-48, -24}, {-42, -27},
    {-35, -32}, {-28, -35}, {-20, -37}, {-12, -38}, {-7, -39}, {-2, -40},
    {2, -40}, {7, -39}, {12, -38}, {20, -37}, {28, -35}, {35, -32},
    {42, -29}, {48, -24}, {54, -19}, {57, -13}, {59, -7}, {61, -1},
}};

namespace {

// Builds a one-point step for each direction. For example, d 1-4 and 45-48 keep {1,0}, d 12 gives
// {0,1} and d 25 gives {-1,0}. wall_response subtracts x and adds y, so d 12 moves the ball one
// row down and d 25 one point right.
constexpr std::array<Vec16, 49> make_push_out_steps() {
    std::array<Vec16, 49> t{};
    for (int d = 1; d <= 48; ++d) {
        Vec16 v{1, 0};
        if (d >= 5 && d <= 8) v = {1, 1};
        else if (d >= 9 && d <= 16) v = {0, 1};
        else if (d >= 17 && d <= 20) v = {-1, 1};
        else if (d >= 21 && d <= 28) v = {-1, 0};
        else if (d >= 29 && d <= 32) v = {-1, -1};
        else if (d >= 33 && d <= 40) v = {0, -1};
        else if (d >= 41 && d <= 44) v = {1, -1};
        t[size_t(d)] = v;
    }
    return t;
}

}  // namespace

const std::array<Vec16, 49> PushOutSteps = make_push_out_steps();
// The four kick tables are indexed by flipper angle through kick_index, so any angle above 9 uses
// entry 9.
const std::array<int16_t, 10> FlipperKickX = {-3, -2, -1, -1, 1, 2, 3, 4, 4, 5};
const std::array<int16_t, 10> FlipperKickY = {48, 49, 50, 50, 49, 49, 48, 47, 46, 46};
const std::array<int16_t, 10> UpperFlipperKickX = {180, 180, 240, 240, 240, 276, 276, 276, 300, 300};
const std::array<int16_t, 10> UpperFlipperKickY = {322, 322, 308, 308, 308, 252, 252, 252, 196, 196};

namespace {

// A test loop that keeps finding contacts ends after this many passes. Each pass pushes the
// ball a point away from its contact, so a ball clear of the walls around it leaves them in a
// few passes; but a ball wedged in a gap about its own width is pushed from one wall into the
// other and back for ever (and so is a ball shut in solid colour by a rule's map write). The
// limit keeps such a ball from hanging the program: the step leaves it where the last pass put
// it and counts it in `pass_limit_steps`.
constexpr int kMaxPasses = 1000;

// Keeps the low 16 bits, so 32768 becomes -32768 instead of being undefined.
int16_t wrap16(int32_t v) { return int16_t(uint16_t(uint32_t(v))); }
// Negating INT16_MIN would overflow, so it maps to INT16_MAX.
int16_t neg16(int16_t v) { return v == INT16_MIN ? INT16_MAX : int16_t(-v); }
// Tuning words are numbered from 1, so word(g, 1) is TuningParams[0].
int16_t word(const Game& g, int n) { return int16_t(g.TuningParams[size_t(n - 1)]); }
size_t kick_index(uint16_t angle) { return std::min<size_t>(angle, 9); }

// Moves one axis by its velocity: the fraction collects the velocity, whole points (at most
// `cap`) go to the position; a capped move first clamps the fraction to +-2000.
int16_t move_axis(int16_t pos, int16_t& fraction, int16_t velocity, int cap) {
    // Velocity is in 1/128 points. For example, fraction 100 plus velocity 300 gives 400, which
    // holds 3 whole points; with cap 2 the position moves 2 and 144 stays in the fraction.
    fraction = wrap16(int32_t(fraction) + velocity);
    if (fraction >= 0) {
        int a = fraction >> 7;
        if (a > cap) {
            a = cap;
            // The part beyond the cap stays in the fraction, and the clamp keeps it from building
            // up across frames.
            if (fraction > 2000) fraction = 2000;
        }
        fraction = int16_t(fraction - a * 128);
        return wrap16(int32_t(pos) + a);
    }
    // Negative side, mirrored: a fraction of -300 moves the position back 2 and leaves -44.
    int a = (-int32_t(fraction)) >> 7;
    if (a > cap) {
        a = cap;
        if (fraction < -2000) fraction = -2000;
    }
    fraction = int16_t(fraction + a * 128);
    return wrap16(int32_t(pos) - a);
}

void record(Game& g, uint8_t point) {
    // Points beyond the list's capacity are dropped, but testing still goes on.
    if (g.contact_count < g.contact_list.size()) g.contact_list[g.contact_count++] = point;
}

void call_hook(Game& g, int slot, uint8_t colour) {
    g.rules->bumper_contact(g, slot, colour);
    // A value of 0xFFFF here leaves the request the hook made.
    if (g.table.physics.after_hook_sound != 0xFFFF) g.sound_request = g.table.physics.after_hook_sound;
}

// Tests the 48 outline points of the ball in `slot` from 48 down to 1 and records the
// touching ones; true when anything was recorded.
bool test_outline(Game& g, int slot) {
    const PhysicsForm& f = g.table.physics;
    const BallSlotBlock& b = g.BallSlot;
    const int16_t x = b.x[slot], y = b.y[slot];
    const bool upper = b.level[slot] != 0;
    // Each map row is 20 paragraphs (320 bytes) from the last, so the segment picks the row and x
    // plus the point's offset picks the byte.
    const uint16_t row_segment = uint16_t(g.map_segment + 20 * y);
    g.contact_count = 0;
    // Recording from 48 down leaves contact_list in descending order, which the seam case of
    // contact_direction reads through its first and last entries.
    for (uint8_t k = 48; k >= 1; --k) {
        const uint8_t c = g.m.rd8(plat::FarPtr(row_segment, uint16_t(x + PerimeterOffsets[k].offset())));
        bool flipper = false;
        if (upper) {
            // On the upper level only the upper colour range is solid.
            if (c < f.upper_lo || c > f.upper_hi) continue;
            flipper = c == f.flipper_line;
        } else if (c == f.flipper_line) {
            flipper = true;
        } else if (c >= f.free_lo && c <= f.free_hi) {
            continue;
        } else if (c >= f.hook_lo && c <= f.hook_hi && c >= g.wall_colour_bottom) {
            if (f.hook_in_area_only) {
                if (g.rules->bumper_hook_ready(g)) {
                    if (x <= 260 && y >= 75) call_hook(g, slot, c);
                    continue;  // hooked or passed through: no contact
                }
            } else if (g.rules->bumper_hook_ready(g)) {
                call_hook(g, slot, c);
            }
        } else if (c > f.wall_hi || (c < g.wall_colour_bottom && c < f.always_wall_lo)) {
            continue;
        }
        if (flipper) {
            // The flipper is picked by table half. A contact sets the flag only while that flipper
            // is rising, and wall_response then treats the contact as a kick.
            if (x <= 140 && g.flipper_rising[0] == 1) g.moving_flipper_contact = 1;
            if (x > 140 && g.flipper_rising[1] == 1) g.moving_flipper_contact = 2;
        }
        record(g, k);
    }
    return g.contact_count != 0;
}

// Step 4 of the wall response: the kick of a rising flipper, by the flipper the ball is on.
void flipper_kick(Game& g, int slot) {
    const PhysicsForm& f = g.table.physics;
    BallSlotBlock& b = g.BallSlot;
    int16_t &x = b.x[slot], &y = b.y[slot], &vx = b.vx[slot], &vy = b.vy[slot];
    // Lower flippers, or any flipper below row 310: the kick is scaled by tuning words 4 and 5. A
    // downward speed of 40 or more is dropped first so the kick is not spent cancelling it.
    if (f.upper_kick == PhysicsForm::UpperKick::None || y >= 310) {
        if (vy >= 40) vy = 0;
        const bool left = g.moving_flipper_contact == 1;
        const size_t a = kick_index(g.flipper_angle[left ? 0 : 1]);
        const int32_t kx = int32_t(FlipperKickX[a]) * word(g, 4);
        vx = wrap16(left ? vx + kx : vx - kx);
        vy = wrap16(vy - int32_t(FlipperKickY[a]) * word(g, 5));
        return;
    }
    // Upper flippers: the ball is moved a point off the flipper. The left flipper is used only
    // when upper_kick is BySide and x < 145; the right one otherwise.
    if (vy > 0) vy = 0;
    y = wrap16(y + 1);
    if (f.upper_kick == PhysicsForm::UpperKick::BySide && x < 145) {
        const size_t a = kick_index(g.flipper_angle[0]);
        x = wrap16(x + 1);
        vx = wrap16(vx + UpperFlipperKickX[a]);  // minus the left-hand x, which is negated
        vy = wrap16(vy - UpperFlipperKickY[a]);
        g.upper_kick_window = 400;
        return;
    }
    const size_t a = kick_index(g.flipper_angle[1]);
    x = wrap16(x - 1);
    vx = wrap16(vx - UpperFlipperKickX[a]);
    vy = wrap16(vy - UpperFlipperKickY[a]);
}

// True when the recorded points spread over more than half the outline as one arc from the
// smallest to the largest number: no gap between them is as wide as the gap across the seam
// (a ball pressed deep into an inner corner), so they do not lie on both sides of the seam.
bool one_arc(const uint8_t* points, size_t n, int mn, int mx) {
    std::array<bool, 49> seen{};
    // Seen points are collected into a set, which also removes the duplicates left by
    // ball_ball_collision.
    for (size_t i = 0; i < n; ++i) seen[std::min<size_t>(points[i], 48)] = true;
    int widest = 0;
    for (int k = mn, last = mn; k <= std::min(mx, 48); ++k)
        if (seen[size_t(k)]) {
            widest = std::max(widest, k - last);
            last = k;
        }
    // Example: with points 10-20 and 40, the widest gap is 20 and the seam gap is 10+48-40 = 18,
    // so the result is false.
    return mn + 48 - mx > widest;
}

}  // namespace

void contact_direction(Game& g) {
    const size_t n = std::min<size_t>(g.contact_count, g.contact_list.size());
    // With no contacts, the previous directions are left in place.
    if (n == 0) return;
    const auto [lo, hi] = std::minmax_element(g.contact_list.begin(), g.contact_list.begin() + n);
    const int mn = *lo, mx = *hi;
    int d;
    if (mn == 1 && mx == 48) {
        const int first = g.contact_list[0], last = g.contact_list[n - 1];
        // Wrap across the seam: a list running from 48 down to 1 gives d = ((48+48-1)>>1)+1 = 48.
        d = ((first + 48 - last) >> 1) + last;
    } else {
        const int span = mx - mn;
        // A spread of over 24 points that is not one arc is taken as centred across the seam. With
        // the points 10-20 and 40, d = 10+15+24 = 49, which wraps to 1.
        d = span > 24 && !one_arc(g.contact_list.data(), n, mn, mx) ? mn + (span >> 1) + 24 : mn + (span >> 1);
    }
    if (d > 48) d -= 48;
    // For example, d 1 gives 24 and d 30 gives 53-48 = 5. ball_ball_collision feeds this value to
    // the second ball as its only contact.
    int opposite = (d - 1) + 24;
    if (opposite > 48) opposite -= 48;
    g.contact_direction = uint8_t(d);
    g.opposite_direction = uint8_t(opposite);
}

Correction wall_response(Game& g, int slot) {
    contact_direction(g);
    const PhysicsForm& f = g.table.physics;
    BallSlotBlock& b = g.BallSlot;
    int16_t &x = b.x[slot], &y = b.y[slot], &vx = b.vx[slot], &vy = b.vy[slot];
    // Clamped so that a direction stale from another step cannot index past the tables.
    const size_t d = std::min<size_t>(g.contact_direction, 48);
    Correction c;

    // 1-2: a rising flipper's side kick, or the push-out.
    bool push_out = true;
    // A side kick returns at once, so it skips the push-out and every later step. For d 33-41 the
    // ball is only lifted a row and then goes on to the flipper kick.
    if (g.moving_flipper_contact != 0 && (f.side_kick_any_y || y >= 300)) {
        y = wrap16(y - 1);
        if (d < 33 || d > 41) {
            const size_t k = (d <= 5 || d >= 42) ? 42 : 32;
            vx = wrap16(vx - int32_t(ContactDirections[k].x) * word(g, 6));
            if (vy >= 30) vy = 0;
            vy = wrap16(vy + int32_t(ContactDirections[k].y) * word(g, 7));
            // The corrections are returned as zero on every early return, so ball_ball_collision
            // exchanges nothing for a kick.
            return c;
        }
        push_out = false;
    }
    if (push_out) {
        x = wrap16(x - PushOutSteps[d].x);
        y = wrap16(y + PushOutSteps[d].y);
    }
    // 3: one velocity change per step.
    if (g.first_bounce_done != 0) return c;
    // 4: a flipper kick.
    if (g.moving_flipper_contact != 0) {
        flipper_kick(g, slot);
        return c;
    }
    // 5: a bumper kick along the normal.
    const int32_t nx = -ContactDirections[d].x, ny = ContactDirections[d].y;
    if (g.bumper_kick != 0) {
        vx = wrap16(vx + g.bumper_kick * nx);
        vy = wrap16(vy + g.bumper_kick * ny);
        return c;
    }
    // 6: the reflection.
    const int16_t s1 = div_trunc16(64 * nx, ny);
    const int32_t q = 64 * int32_t(vy) + int32_t(s1) * vx;
    const int16_t s2 = div_trunc16(64 * ny, nx);
    int16_t e = wrap16(int32_t(s1) + s2);
    // Keeps the division defined when the two slopes cancel.
    if (e == 0) e = 1;
    const int16_t ux = neg16(div_trunc16(q, e));
    const int32_t ff = ny * ny == 1 ? 32760 : (16 * nx * nx) / (ny * ny) + 64;
    const int16_t uy = neg16(div_trunc16(q, ff));
    const bool upper = b.level[slot] != 0;
    const int16_t divisor_x = wrap16(int32_t(word(g, 1)) + (upper ? word(g, 9) : 0));
    const int16_t divisor_y = wrap16(int32_t(word(g, 2)) + (upper ? word(g, 8) : 0));
    c.ux = div_trunc16(int32_t(ux) * 20, divisor_x);
    c.uy = div_trunc16(int32_t(uy) * 20, divisor_y);
    vx = wrap16(int32_t(vx) + c.ux);
    vy = wrap16(int32_t(vy) + c.uy);
    // 7: the nudge push.
    if (g.nudge_timer >= 2 && d >= 4 && d <= 42 && slot != f.no_nudge_slot) {
        vy = wrap16(vy - 8 * int32_t(g.nudge_timer));
        if (g.KeyState.left_nudge) vx = wrap16(vx + 20);
        if (g.KeyState.right_nudge) vx = wrap16(vx - 20);
    }
    return c;
}

void ball_ball_collision(Game& g, int a, int b) {
    BallSlotBlock& s = g.BallSlot;
    // The per-pass flags are cleared so that the responses below take the reflection path. The
    // response does not use the first-bounce gate or the flipper kicks.
    g.first_bounce_done = 0;
    g.moving_flipper_contact = 0;
    g.contact_count = 0;
    const int upper = s.y[a] < s.y[b] ? a : b;
    const int lower = upper == a ? b : a;
    // r is the upper ball's position less the lower one's, in 320-wide map offsets. A match
    // records upper point j wherever it lands on lower point k.
    const int r = (s.y[upper] - s.y[lower]) * 320 + (s.x[upper] - s.x[lower]);
    for (int k = 1; k <= 48; ++k)
        for (int j = 48; j >= 1; --j)
            if (r + PerimeterOffsets[size_t(j)].offset() == PerimeterOffsets[size_t(k)].offset())
                record(g, uint8_t(j));

    const uint16_t saved[2] = {g.TuningParams[0], g.TuningParams[1]};
    // Tuning words 1 and 2 are swapped for the ball-ball divisor only for these two responses;
    // they are restored below even when there is no contact.
    g.TuningParams[0] = g.TuningParams[1] = g.table.physics.ball_ball_divisor;
    if (g.contact_count != 0) {
        const int16_t upper_v[2] = {s.vx[upper], s.vy[upper]};
        const int16_t lower_v[2] = {s.vx[lower], s.vy[lower]};
        const Correction c1 = wall_response(g, upper);
        g.contact_list[0] = g.opposite_direction;
        g.contact_count = 1;
        const Correction c2 = wall_response(g, lower);
        // Each ball keeps its velocity from before the responses plus or minus the difference of
        // the two corrections, so what one gains the other loses. The push-outs from wall_response
        // stay in the positions.
        const int32_t dx = int32_t(c1.ux) - c2.ux, dy = int32_t(c1.uy) - c2.uy;
        s.vx[upper] = wrap16(upper_v[0] + dx);
        s.vy[upper] = wrap16(upper_v[1] + dy);
        s.vx[lower] = wrap16(lower_v[0] - dx);
        s.vy[lower] = wrap16(lower_v[1] - dy);
    }
    g.TuningParams[0] = saved[0];
    g.TuningParams[1] = saved[1];
}

void physics_step(Game& g) {
    const PhysicsForm& f = g.table.physics;
    BallSlotBlock& b = g.BallSlot;
    // Cleared once per step, not per slot. After any ball's first response, later responses in
    // this step, for that ball or any other, only push out or side-kick.
    g.first_bounce_done = 0;
    for (int s = 0; s < BallSlotBlock::kSlots; ++s) {
        if (!b.active[s]) continue;
        g.moving_flipper_contact = 0;
        g.bumper_kick = 0;
        b.x[s] = move_axis(b.x[s], b.x_fraction[s], b.vx[s], f.cap_x);
        // Left and right stops clamp x; a row below 1 is set to 3 with its vertical speed dropped.
        if (b.x[s] < 1) b.x[s] = f.left_stop;
        if (b.x[s] > f.right_stop) b.x[s] = f.right_stop;
        b.y[s] = move_axis(b.y[s], b.y_fraction[s], b.vy[s], f.cap_y);
        if (b.y[s] < 1) {
            b.y[s] = 3;
            b.vy[s] = 0;
        }
        int pass = 0;
        for (; pass < kMaxPasses; ++pass) {
            // A ball at or past test_limit is not tested.
            if (uint16_t(b.y[s]) >= f.test_limit) break;
            if (!test_outline(g, s)) break;
            // The sound needs exactly nine touching points and a fast upward move, and it never
            // replaces a pending request.
            if (f.hard_hit_sound && b.vy[s] < -500 && g.sound_request == 0xFFFF && g.contact_count == 9)
                g.sound_request = 3;
            wall_response(g, s);
            g.first_bounce_done = 1;
            g.bumper_kick = 0;
            g.moving_flipper_contact = 0;
        }
        if (pass == kMaxPasses) ++g.pass_limit_steps;
    }

    move_flippers(g);

    // Only balls 0-2 meet each other.
    static constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& p : kPairs) {
        const int i = p[0], j = p[1];
        if (!b.active[i] || !b.active[j] || b.level[i] != b.level[j]) continue;
        // The pair must be on the same level and within 15 columns and 14 rows.
        if (std::abs(b.x[i] - b.x[j]) > 15 || std::abs(b.y[i] - b.y[j]) > 14) continue;
        if (f.ball_ball_sound != 0xFFFF) g.sound_request = f.ball_ball_sound;
        ball_ball_collision(g, i, j);
    }
}

BumperHit bumper_contact(Game& g, int slot, uint8_t colour, uint32_t pop_bumper_award,
                         const BumperContactForm& form) {
    // The cooldown and the skill-shot disarm happen even while tilted; a tilted table gets no kick
    // and no score.
    g.bumper_cooldown = 4;
    g.skill_shot_armed = 0;
    if (g.tilted) return BumperHit::None;
    // The kick is the low byte of tuning word 3. wall_response reads it in step 5 for this pass.
    g.bumper_kick = uint8_t(g.TuningParams[2]);
    const int16_t y = g.BallSlot.y[slot];
    if (y < 200) {
        g.sound_request = 0;
        // n is the colour's offset from 0xD0 and picks both the lamp and the flash slot; the
        // bounds checks skip either one when it is out of range.
        const uint8_t n = uint8_t(colour - 0xD0);
        const uint8_t lamp = uint8_t(form.first_lamp + n);
        if (PlayerStateBlock::kLampList + lamp < g.PlayerState.bytes.size()) g.PlayerState.lamp_list()[lamp] = 1;
        if (n < g.LampFlashSlots.size()) g.LampFlashSlots[n] = {lamp, 4};
        g.PlayerState.set_score(g.PlayerState.score() + pop_bumper_award);
        g.score_changed = 1;
        return BumperHit::PopBumper;
    }
    // Below kicker_row the fixed kick of 3 replaces the tuned one, and no score is given.
    if (y >= form.kicker_row) {
        g.bumper_kick = 3;
        return BumperHit::Kicker;
    }
    g.PlayerState.set_score(g.PlayerState.score() + 5000);
    g.score_changed = 1;
    g.sound_request = form.slingshot_sound;
    // The lamp is chosen by table half; a lamp of 0 means no flash.
    const uint8_t lamp = form.slingshot_lamps[g.BallSlot.x[slot] >= 145 ? 1 : 0];
    if (lamp != 0) flash_lamp(g, 0, lamp, 1, form.slingshot_flash);
    return BumperHit::Slingshot;
}

}  // namespace engine
