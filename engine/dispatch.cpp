/*
 * Scans the playfield map under the ball's 15 × 14 box once per frame per ball and turns the
 * colours it finds into effects. Overlay colours go into a working copy of the ball picture, so
 * parts of the table cover the ball. Trigger colours go through the table's filter to its
 * TriggerJumpTable handler. The map lies in two 200-row halves in separate segments. Handlers
 * steer the scan through element_cooldown, dispatch_lock and ball_override, which later points of
 * the same scan and the final draw read.
 */
#include "engine/dispatch.h"

#include "display/dmd.h"
#include "display/score.h"
#include "display/sprites.h"
#include "engine/game.h"
#include "engine/kickout.h"

namespace engine {

namespace {

constexpr int kBallWidth = 15, kBallHeight = 14;
constexpr int kMapWidth = 320, kMapHeight = 400, kHalfRows = 200;

// The slot the scanned ball was copied from: the active slot at CurrentBall's position.
int scanned_slot(const Game& g) {
    const BallSlotBlock& b = g.BallSlot;
    for (int s = 0; s < BallSlotBlock::kSlots; ++s)
        if (b.active[s] && b.x[s] == g.CurrentBall.x && b.y[s] == g.CurrentBall.y) return s;
    return -1;
}

bool in_band(uint8_t c, uint8_t first, uint8_t last) { return c >= first && c <= last; }

// The picture of the ball: the table's, or with several pictures the one of the current ball
// number (the first for any other number).
const display::MaskedSprite& ball_picture(const Game& g) {
    if (g.ball_pictures.empty()) return g.VideoData.sprites.ball;
    const size_t n = g.ball_number;
    return n >= 1 && n <= g.ball_pictures.size() ? g.ball_pictures[n - 1] : g.ball_pictures[0];
}

}  // namespace

uint8_t map_colour(Game& g, int x, int y) {
    if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight) return 0;
    // Example: y = 250 reads map_segment_lower at offset 50 × 320 + x = 16000 + x. The largest
    // offset, 63999, fits in 16 bits.
    const uint16_t seg = y < kHalfRows ? g.map_segment : g.map_segment_lower;
    return g.m.rd8(plat::FarPtr(seg, uint16_t((y % kHalfRows) * kMapWidth + x)));
}

void set_map_colour(Game& g, int x, int y, uint8_t colour) {
    if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight) return;
    const uint16_t seg = y < kHalfRows ? g.map_segment : g.map_segment_lower;
    g.m.wr8(plat::FarPtr(seg, uint16_t((y % kHalfRows) * kMapWidth + x)), colour);
}

void add_to_score(Game& g, uint32_t points) {
    g.PlayerState.set_score(g.PlayerState.score() + points);
    display::refresh_score_display(g, g.PlayerState.score());
}

void set_lamp(Game& g, int lamp, uint8_t state) {
    if (lamp < 1) return;
    const size_t at = PlayerStateBlock::kLampList + size_t(lamp);
    // Lamp n is byte kLampList + n. A lamp past the table's player state size or past the block is
    // dropped.
    if (at < g.table.player_state_size && at < PlayerStateBlock::kMaxSize) g.PlayerState.bytes[at] = state;
}

void flash_lamp(Game& g, size_t slot, int lamp, uint8_t state, uint8_t frames) {
    if (slot >= g.LampFlashSlots.size() || lamp < 1 || lamp > 0xFF) return;
    Game::LampFlashSlot& s = g.LampFlashSlots[slot];
    // The displaced lamp rests at state 1 in the first series and 2 in the second.
    if (s.lamp != 0 && s.lamp != lamp) set_lamp(g, s.lamp, g.first_series() ? 1 : 2);
    set_lamp(g, lamp, state);
    s.lamp = uint8_t(lamp);
    s.count = frames;
}

void draw_ball_and_check_elements(Game& g) {
    ++g.scan_serial;
    g.scan_slot = int8_t(scanned_slot(g));
    display::MaskedSprite& work = g.ball_work;
    const display::MaskedSprite& picture = ball_picture(g);
    work.width = picture.width;
    work.height = picture.height;
    // The picture is copied fresh each frame, so the overlay colours written below last only for
    // this frame's drawing.
    work.points.assign(picture.points.begin(), picture.points.end());
    const size_t points = work.points.size();
    const Game::CurrentBallBlock& ball = g.CurrentBall;
    const ScanBands& band = g.scan_bands[ball.level ? 1 : 0];
    const TableDef& t = g.table;
    const int x0 = ball.x, y0 = ball.y;
    for (int r = 0; r < kBallHeight; ++r) {
        const int row = y0 + r;
        if (row > int(t.last_scanned_row)) break;
        for (int col = 0; col < kBallWidth; ++col) {
            const uint8_t c = map_colour(g, x0 + col, row);
            const size_t at = size_t(r) * work.width + size_t(col);
            const bool in_picture = col < int(work.width) && at < points;
            // Colours are sorted by value. Anything in the low trigger band triggers. Otherwise
            // colours up to ignored_top do nothing, up to overlay_top they cover the ball, above
            // trigger_top they do nothing, and the rest trigger.
            bool trigger = in_band(c, band.low_trigger_first, band.low_trigger_last);
            if (!trigger) {
                if (c <= band.ignored_top) continue;
                if (c <= band.overlay_top) {
                    if (in_picture) work.points[at] = c;
                    continue;
                }
                if (c > band.trigger_top) continue;
            }
            // These gates are read for each point. A handler that sets a cooldown or the lock
            // therefore stops further dispatches in the same scan; otherwise a colour met at
            // several points dispatches once per point.
            if (g.element_cooldown != 0 && int(c) != t.cooldown_exempt_colour) continue;
            if (t.uses_dispatch_lock && g.dispatch_lock != 0) continue;
            if (t.scan_transparency_test) {
                const uint8_t here = in_picture ? work.points[at] : 0;
                const uint8_t right = at + 1 < points ? work.points[at + 1] : 0;
                // Skips a point where the ball picture, after overlays, is transparent both here
                // and one point to the right. At a row's last column, that neighbour is the next
                // row's first point.
                if (here == 0 && right == 0) continue;
            }
            dispatch_element(g, c);
        }
    }
    release_lost_holes(g, g.scan_slot);
    if (!g.ball_override) display::draw_masked_sprite(g, work, uint16_t(ball.x), uint16_t(ball.y));
}

bool trigger_passes(const Game& g, uint8_t colour, uint8_t level) {
    const TriggerFilter& f = g.table.trigger_filter;
    if (colour < f.lowest) return false;
    // A ball on level 1 (the ramp) is passed on only for upper-level colours. Any other level
    // counts as the ground, where only the tilted set passes while the table is tilted.
    if (level == 1) return f.upper_level.contains(colour);
    return f.tilted.contains(colour) || !g.tilted;
}

void dispatch_element(Game& g, uint8_t colour) {
    // Colours below kFirstJumpColour never reach a handler. A missing table or a null entry falls
    // back to no_element_handler, and rules_tail runs either way.
    if (trigger_passes(g, colour, g.CurrentBall.level) && colour >= kFirstJumpColour) {
        const TriggerJumpTable* table = g.table.trigger_jump_table;
        const ElementHandler h = table ? (*table)[colour - kFirstJumpColour] : nullptr;
        (h ? h : no_element_handler)(g, colour);
    }
    g.rules->rules_tail(g);
}

void no_element_handler(Game&, uint8_t) {}

void cooldown_only_handler(Game& g, uint8_t) { g.element_cooldown = 1; }

void enter_ramp_handler(Game& g, uint8_t) {
    g.CurrentBall.level = 1;
    if (!g.first_series()) g.extra_gravity = 20;
    g.element_cooldown = 1;
}

void leave_ramp_handler(Game& g, uint8_t) {
    Game::CurrentBallBlock& b = g.CurrentBall;
    if (b.level != 1) return;
    b.level = 0;
    if (!g.first_series()) g.extra_gravity = 0;
    g.element_cooldown = 1;
    // A ball that leaves the ramp in the map's lower half is stopped, and its draw is skipped for
    // this frame.
    if (b.y >= 200) {
        b.vx = b.vy = 0;
        g.ball_override = 1;
    }
}

void deflector_handler(Game& g, uint8_t) {
    Game::CurrentBallBlock& b = g.CurrentBall;
    const int16_t middle = g.table.deflector_middle;
    auto reverse = [&](int16_t dx) {
        b.vx = int16_t(-b.vx);
        b.x = int16_t(b.x + dx);
        g.ball_override = 1;
    };
    // Example, second series, middle 160: x 170 with vx 4 becomes vx −4 and x 167. x 150 with vx
    // −4 becomes vx 4 and x 153. A ball already moving away keeps its speed.
    if (!g.first_series()) {
        if (b.x > middle && b.vx >= 0) reverse(-3);
        else if (b.x <= middle && b.vx <= 0) reverse(3);
        g.element_cooldown = 2;
        return;
    }
    // First series: the left side sets the cooldown whether or not it reversed the ball; the right
    // side sets the dispatch lock instead.
    if (b.x <= middle) {
        if (b.vx <= 0) reverse(3);
        g.element_cooldown = 2;
        return;
    }
    if (b.vx >= 0) reverse(-3);
    g.dispatch_lock = 2;
}

void dispatch_lock_tail(Game& g, uint8_t) { g.dispatch_lock = 2; }

void release_balls(Game& g) {
    g.rules->release_balls_rules(g);
    BallSlotBlock& b = g.BallSlot;
    const TableDef& t = g.table;
    // Only free slots among 0-2 restart. Active ones keep their motion. release_x is shared; the
    // row and the vertical speed are per slot.
    for (int s = 0; s < 3; ++s) {
        if (b.active[s]) continue;
        b.active[s] = 1;
        b.x[s] = t.release_x;
        b.y[s] = t.release_y[size_t(s)];
        b.vx[s] = 0;
        b.vy[s] = t.release_vy[size_t(s)];
    }
    g.element_cooldown = 10;
    g.extra_balls_in_play = 2;
    display::show_dmd_message(g, "BALLS RELEASED", 0xA00, 0, display::kLarge);
}

}  // namespace engine
