/*
 * Animates the current message once a frame. animate_dmd takes the first-series path or the
 * second-series path. The first-series path, animate_view, runs the effect, puts back the points
 * covered on this page and plots the dots in colour FFh, saving what they cover. The second-series
 * path, animate_strip, runs the effect, then repaints the whole strip and every dot in its own
 * colour. Effects share dmd_frame as their frame counter: 0 means no message, an effect sets FFFFh
 * to end one, and the animate functions turn FFFFh back into 0. The wave effects feed one
 * step-table value a frame into slot 0 of the displacements, and each slot hands its pending move
 * to the next slot one frame later.
 */
#include "display/dmd.h"

#include <array>
#include <cstdlib>
#include <span>

#include "display/score.h"
#include "display/video.h"
#include "engine/game.h"
#include "engine/sound.h"

namespace display {

namespace {

using engine::Game;

// ---- step tables: signed point offsets (+-320 a row, +-1 a column) ----

struct Run {
    int16_t value;
    uint8_t times;
};

// Unrolls runs of repeated values into an N-entry table. A throw during constant evaluation is not
// a constant expression, so a run list whose times do not add up to exactly N stops the constexpr
// tables below from compiling; e.g. the drift runs add 3+3+3+2+3+4+4+3+3+2+3+3 = 36.
template <size_t N, size_t R>
constexpr std::array<int16_t, N> expand(const Run (&runs)[R]) {
    std::array<int16_t, N> out{};
    size_t i = 0;
    for (const Run& r : runs)
        for (int k = 0; k < r.times; ++k) {
            if (i >= N) throw "step table longer than its entry count";
            out[i++] = r.value;
        }
    if (i != N) throw "step table shorter than its entry count";
    return out;
}

// Per-dot jumps: hold_then_scatter picks one by slot index modulo 50, and fade_and_fall picks one
// by index modulo 25 and uses its absolute value.
constexpr std::array<int16_t, 50> kScatterSteps = {
    6,     642,  -2556, -6,    -632,  1288,  1918, -644, -1280, 1926, 2558,  -6,    1282, -636, -1272, -2564, 648,
    1276,  646,  -2562, -648,  1284,  648,   -1278, -646, 2562,  2566, -1918, 2564,  6,    -1916, 1272, -634, 1280,
    644,   -1924, 638,  -638,  2562,  1278,  -1926, -1276, 1920, 1918, -648,  1924,  1914, -648, 632,  2560};

constexpr Run kDriftRuns[] = {{-2, 3},   {318, 3},  {638, 3},  {958, 2},  {638, 3},  {318, 4},
                              {-2, 4},   {-322, 3}, {-642, 3}, {-962, 2}, {-642, 3}, {-322, 3}};
// drifting_wave restarts this at phase 1, so after entry 35 the table goes on from entry 0 without
// repeating it.
constexpr auto kDriftWaveSteps = expand<36>(kDriftRuns);

constexpr Run kGroupRunsStrip[] = {{0, 3},    {320, 3},  {640, 4},  {320, 3}, {0, 3},
                                   {-320, 3}, {-640, 4}, {-320, 3}, {0, 2}};
// run_effect picks the group wave table by series: the 28-entry one for the strip, the 34-entry
// one for the view.
constexpr auto kGroupWaveStepsStrip = expand<28>(kGroupRunsStrip);

constexpr Run kGroupRunsView[] = {{0, 3},    {320, 3},  {640, 3},  {960, 2},  {640, 3},  {320, 3},
                                  {0, 3},    {-320, 3}, {-640, 3}, {-960, 2}, {-640, 3}, {-320, 3}};
constexpr auto kGroupWaveStepsView = expand<34>(kGroupRunsView);

// drop restarts this at phase 0, so at each wrap entry 0 comes twice: entry 7 (320), then 320,
// 320, then 640.
constexpr std::array<int16_t, 8> kDropSteps = {320, 640, 320, 960, 320, 640, 320, 320};

constexpr Run kLoopRuns[] = {
    {-320, 4}, {-319, 1}, {-320, 3}, {-319, 1}, {-320, 2}, {-319, 1}, {-320, 1}, {-319, 4},  // up
    {1, 1},    {-319, 1}, {1, 2},    {-319, 1}, {1, 3},    {-319, 1}, {1, 22},              // right
    {321, 1},  {1, 3},    {321, 1},  {1, 2},    {321, 1},  {1, 1},    {321, 4},             //
    {320, 1},  {321, 1},  {320, 2},  {321, 1},  {320, 3},  {321, 1},  {320, 8},             // down
    {319, 1},  {320, 3},  {319, 1},  {320, 2},  {319, 1},  {320, 1},  {319, 4},             //
    {-1, 1},   {319, 1},  {-1, 2},   {319, 1},  {-1, 3},   {319, 1},  {-1, 4},              // left
    {-2, 4},   {-3, 4},   {-4, 6},   {-5, 60}};                                             // away
// 178 moves fed into the wave by loop_then_fade; the run counts on these lines must keep that
// total or compilation fails.
constexpr auto kLoopSteps = expand<178>(kLoopRuns);

// ---- geometry ----

constexpr uint16_t kStripPoints = 9600;  // 320 x 30
// Point o lies in plane o & 3 at byte o >> 2, four points to a byte address, so the 9600 points
// span 2400 bytes.
constexpr uint16_t kStripBytes = kStripPoints / 4;

// E.g. offset 645 is row 2, column 5. An offset that went below zero wraps to a large row (65004
// is row 203), which the effects' bounds checks treat as off the area.
unsigned column(uint16_t offset) { return offset % 320u; }
unsigned row(uint16_t offset) { return offset / 320u; }
bool removed(uint16_t offset) { return offset == DotListBlock::kRemoved; }

void marker(Game& g, uint8_t colour) {
    if (g.table.dmd_raster_markers) set_raster_marker(g, colour);
}

// Slots of the list that the wave effects move: all of them, except the first series'
// 1020 displacement slots.
size_t wave_slots(const Game& g) {
    return g.first_series() ? DotListBlock::kFirstSeriesDisplacements : DotListBlock::kSlots;
}

// ---- effect helpers ----

// The value of this frame from a step table, by the phase rule.
int16_t step_value(Game& g, std::span<const int16_t> table, uint16_t restart_phase) {
    // Past the end of the table, the phase goes back to restart_phase and entry 0 is returned.
    // Otherwise the entry at the phase is returned and the phase advances. show_message sets the
    // phase to 0.
    if (g.dmd_phase >= table.size()) {
        g.dmd_phase = restart_phase;
        return table[0];
    }
    return table[g.dmd_phase++];
}

// The fade of colour FFh: written, lowered, and the message ends once 1 has been written.
void fade(Game& g) {
    // Started at 62, this writes 62 down to 1 over 62 frames; the v <= 1 test also ends the
    // message if the fade starts at 0 or 1.
    const uint8_t v = g.dmd_fade;
    if (g.first_series())
        set_palette_entry(g, 0xFF, v, v, v);
    else
        set_palette_entry(g, 0xFF, v, 0, 0);
    g.dmd_fade = uint8_t(v - 1);
    if (v <= 1) g.dmd_frame = 0xFFFF;
}

void play(Game& g, uint16_t effect) {
    if (effect != engine::sfx::kNone) engine::play_sound_effect(g, effect);
}

// Each dot repeats one frame later the move of the dot before it; the first takes `carry`.
template <typename Gone>
void wave_pass(Game& g, int16_t carry, Gone gone) {
    // Slot i applies its stored move and keeps the one slot i-1 held. If carries c1, c2 are fed on
    // frames 1 and 2, slot 0 moves by c1 on frame 2 and slot 1 moves by c1 on frame 3. Removed
    // dots still pass their move along, which keeps the delay of the dots after them.
    DotListBlock& l = g.DotList;
    const size_t n = wave_slots(g);
    for (size_t i = 0; i < n && l.offsets[i] != DotListBlock::kEnd; ++i) {
        const int16_t old = l.displacements[i];
        l.displacements[i] = carry;
        if (!removed(l.offsets[i])) {
            l.offsets[i] = uint16_t(l.offsets[i] + old);
            if (gone(l.offsets[i])) l.offsets[i] = DotListBlock::kRemoved;
        }
        carry = old;
    }
}

// The same wave over groups of consecutive dots: each group moves as one.
void group_wave(Game& g, size_t group, std::span<const int16_t> table) {
    // Only each group's first slot stores a displacement, and that move shifts every dot of the
    // group. With group 7, slots 0-6 move together and slots 7-13 make the same move a frame
    // later. The size bound keeps the last group inside the array. No dot is removed here.
    DotListBlock& l = g.DotList;
    int16_t carry = step_value(g, table, 0);
    const size_t n = wave_slots(g);
    for (size_t first = 0; first < n && l.offsets[first] != DotListBlock::kEnd; first += group) {
        const int16_t old = l.displacements[first];
        l.displacements[first] = carry;
        for (size_t i = first; i < first + group && i < l.offsets.size() && l.offsets[i] != DotListBlock::kEnd; ++i)
            if (!removed(l.offsets[i])) l.offsets[i] = uint16_t(l.offsets[i] + old);
        carry = old;
    }
}

// Moves every dot that is not removed by `delta`; removes those that `gone` says.
template <typename Gone>
void move_dots(Game& g, int16_t delta, Gone gone) {
    // Unlike the waves, this covers every slot up to the end word, including the first series'
    // slots past 1020.
    DotListBlock& l = g.DotList;
    for (size_t i = 0; i < l.offsets.size() && l.offsets[i] != DotListBlock::kEnd; ++i) {
        if (removed(l.offsets[i])) continue;
        l.offsets[i] = uint16_t(l.offsets[i] + delta);
        if (gone(l.offsets[i])) l.offsets[i] = DotListBlock::kRemoved;
    }
}

// ---- the effects ----

void hold_then_scatter(Game& g) {
    // Waits for scatter_hold frames, then starts the fade from 62 with the sound; fade ends the
    // message 62 frames later. Each frame every live dot jumps by its scatter step. A dot is
    // removed once it is outside columns 7-313 or outside the row band (7-195 first series, 1-30
    // second).
    const uint16_t count = ++g.dmd_frame;
    if (count < g.table.scatter_hold) return;
    if (count == g.table.scatter_hold) {
        g.dmd_fade = 62;
        play(g, g.table.scatter_sound);
    }
    fade(g);
    const unsigned top = g.first_series() ? 7 : 1, bottom = g.first_series() ? 195 : 30;
    DotListBlock& l = g.DotList;
    for (size_t i = 0; i < l.offsets.size() && l.offsets[i] != DotListBlock::kEnd; ++i) {
        if (removed(l.offsets[i])) continue;
        const uint16_t o = uint16_t(l.offsets[i] + kScatterSteps[i % kScatterSteps.size()]);
        const bool gone = column(o) < 7 || column(o) > 313 || row(o) < top || row(o) > bottom;
        l.offsets[i] = gone ? DotListBlock::kRemoved : o;
    }
}

void drifting_wave(Game& g) {
    const uint16_t count = ++g.dmd_frame;
    // The drift wave runs from frame 100. Dots reaching column 10 or less are removed. The message
    // ends after frame 800 (first series) or 500.
    if (count < 100) return;
    wave_pass(g, step_value(g, kDriftWaveSteps, 1), [](uint16_t o) { return column(o) <= 10; });
    if (count > (g.first_series() ? 800 : 500)) g.dmd_frame = 0xFFFF;
}

void drop(Game& g) {
    const uint16_t count = ++g.dmd_frame;
    if (count < 50) return;
    // Offsets of 49600 or more, row 155 onward, are removed; the message ends at frame 650.
    wave_pass(g, step_value(g, kDropSteps, 0), [](uint16_t o) { return o >= 49600; });
    if (count >= 650) g.dmd_frame = 0xFFFF;
}

void loop_then_fade(Game& g) {
    const uint16_t count = ++g.dmd_frame;
    if (count < 30) return;
    wave_pass(g, step_value(g, kLoopSteps, 0), [](uint16_t o) { return column(o) <= 10; });
    // The loop wave runs from frame 30. The fade runs from frame 350, starting at 62, so 1 is
    // written and the message ends at frame 411.
    if (count == 350) g.dmd_fade = 62;
    if (count >= 350) fade(g);
}

void hold_then_fade(Game& g) {
    const uint16_t count = ++g.dmd_frame;
    if (count < g.table.fade_hold) return;
    // Starting at 63, this fade lasts 63 frames.
    if (count == g.table.fade_hold) g.dmd_fade = 63;
    fade(g);
}

void blink(Game& g) {
    // Every blink_period + 1 calls the phase steps through 2, 4, 6, 8, 0. The low four bits of
    // every fourth colour from slot phase / 2 are inverted, up to 150 slots; inverting a slot
    // again restores it.
    if (++g.blink_counter <= g.blink_period) return;
    g.blink_counter = 0;
    g.blink_phase = uint16_t(g.blink_phase + 2);
    if (g.blink_phase > 8) g.blink_phase = 0;
    auto& colours = g.DotList.colours;
    for (size_t k = 0, slot = g.blink_phase / 2u; k < 150 && slot < colours.size(); ++k, slot += 4)
        colours[slot] ^= 0x0F;
}

void slide(Game& g, int16_t delta) {
    const uint16_t count = ++g.dmd_frame;
    // For frames 100 to 180 every live dot moves 4 points a frame, 81 moves or 324 points in all.
    // Dots reaching the side they slide toward are removed. The sound plays at frame 105.
    if (count < 100) return;
    if (count > 180) {
        g.dmd_frame = 0xFFFF;
        return;
    }
    if (count == 105) play(g, g.table.slide_sound);
    if (delta < 0)
        move_dots(g, delta, [](uint16_t o) { return column(o) <= 5; });
    else
        move_dots(g, delta, [](uint16_t o) { return column(o) >= 315; });
}

void fade_and_fall(Game& g) {
    const uint16_t count = ++g.dmd_frame;
    // From frame 150 the fade runs from 63, and dmd_fall grows by one row on each frame divisible
    // by 8, first on frame 152, so the fall speeds up. Each dot moves by dmd_fall less the
    // absolute value of one of the first 25 scatter steps. The fade ends the message.
    if (count < 150) return;
    if (count == 150) {
        g.dmd_fade = 63;
        g.dmd_fall = 0;
    }
    if (count % 8 == 0) g.dmd_fall = int16_t(g.dmd_fall + 320);
    fade(g);
    DotListBlock& l = g.DotList;
    for (size_t i = 0; i < l.offsets.size() && l.offsets[i] != DotListBlock::kEnd; ++i)
        l.offsets[i] = uint16_t(l.offsets[i] + g.dmd_fall - std::abs(kScatterSteps[i % 25]));
}

void scroll_up(Game& g) {
    // Starts at frame 120 (first series) or 200 and moves the dots up one row a frame for 31
    // frames. Dots at offset 320 or lower, meaning row 0 or the first point of row 1, are removed.
    const uint16_t start = g.first_series() ? 120 : 200;
    const uint16_t count = ++g.dmd_frame;
    if (count < start) return;
    if (count > start + 30) {
        g.dmd_frame = 0xFFFF;
        return;
    }
    if (count == start + 5) play(g, g.table.slide_sound);
    move_dots(g, -320, [](uint16_t o) { return o <= 320; });
}

void glint(Game& g) {
    // The position rises by 2 a frame, so the window moves one slot a frame, and wraps to -8 after
    // 1160. Five windows 32 slots apart each change the low colour byte of six slots, keeping the
    // high byte. The changes -6, -6, -10, +10, +6, +6 add up to 0, so a slot the whole window has
    // passed is back at its colour.
    g.glint_position = int16_t(g.glint_position + 2);
    if (g.glint_position > 1160) g.glint_position = -8;
    static constexpr struct {
        int slot;
        int8_t change;
    } kWindow[] = {{3, -6}, {2, -6}, {1, -10}, {0, 10}, {-1, 6}, {-2, 6}};
    auto& colours = g.DotList.colours;
    const int p = g.glint_position / 2;
    for (int back = 0; back <= 128; back += 32)
        for (const auto& w : kWindow) {
            const int slot = p - back + w.slot;
            if (slot < 0 || slot >= int(colours.size())) continue;
            uint16_t& c = colours[size_t(slot)];
            c = uint16_t((c & 0xFF00) | uint8_t(c + w.change));
        }
}

void run_effect(Game& g) {
    const bool first = g.first_series();
    // show_message stores the effect number. kStill and numbers with no case leave dmd_frame at 1,
    // so nothing here ends such a message.
    switch (g.dmd_effect) {
        case kHoldScatter: hold_then_scatter(g); break;
        case kDriftWave: drifting_wave(g); break;
        case kGroupWave:
            if (first)
                group_wave(g, 7, kGroupWaveStepsView);
            else
                group_wave(g, 7, kGroupWaveStepsStrip);
            break;
        case kDrop: drop(g); break;
        case kLoopFade: loop_then_fade(g); break;
        case kHoldFade: hold_then_fade(g); break;
        case kBlink:
            if (first)
                group_wave(g, 4, kGroupWaveStepsView);
            else
                blink(g);
            break;
        case kSlideLeft: slide(g, -4); break;
        case kSlideRight: slide(g, 4); break;
        case kFadeFall: fade_and_fall(g); break;
        case kScrollUp: scroll_up(g); break;
        case kGlint:
            if (!first) glint(g);
            break;
        default: break;  // still
    }
}

// ---- drawing ----

// Second series: the whole strip, then every dot in its colour.
void draw_strip(Game& g) {
    // The fill goes to all four planes: the first kRowBytes bytes get the row-0 colour, the rest
    // the background. Dots are then written plane by plane. The map mask changes only when a dot's
    // plane differs from the last one. Offsets at or past the 9600 strip points are skipped.
    map_mask(g, 0x0F);
    const plat::FarPtr strip(kVideoSegment, 0);
    for (uint16_t i = 0; i < kStripBytes; ++i)
        g.m.wr8(strip + i, i < kRowBytes ? g.table.dmd_row0_colour : g.table.dmd_background_colour);
    marker(g, 1);
    const DotListBlock& l = g.DotList;
    int plane = -1;
    for (size_t i = 0; i < l.offsets.size() && l.offsets[i] != DotListBlock::kEnd; ++i) {
        const uint16_t o = l.offsets[i];
        if (removed(o) || o >= kStripPoints) continue;
        if (int(o & 3) != plane) {
            plane = o & 3;
            map_mask(g, uint8_t(1 << plane));
        }
        g.m.wr8(strip + uint16_t(o >> 2), uint8_t(l.colours[i]));
    }
    map_mask(g, 0x0F);
}

CoveredPointsBlock::Page& drawn_page(Game& g) {
    // Each page keeps its own saved points; page B is chosen when the page being drawn starts at
    // or after the layout's page B offset.
    const bool page_b = g.VideoData.draw_page >= layout(g.table.series).page_b;
    return g.CoveredPoints.page[page_b ? 1 : 0];
}

uint16_t view_origin(const Game& g) { return uint16_t(g.VideoData.draw_page + g.VideoData.scroll_offset); }

uint8_t read_point(Game& g, uint16_t byte, unsigned plane) {
    read_map(g, uint8_t(plane));
    return g.m.rd8(plat::FarPtr(kVideoSegment, byte));
}

void write_point(Game& g, uint16_t byte, uint8_t plane_mask, uint8_t colour) {
    map_mask(g, plane_mask);
    g.m.wr8(plat::FarPtr(kVideoSegment, byte), colour);
}

// First series: saves the colour under each dot in the page's list and plots the dot.
void plot_dots(Game& g) {
    // Entries hold the byte relative to the origin; restore_covered_points must run first, because
    // it sets page.view_origin to this same origin. In one pass each point is read, saved and set
    // to FFh, and a point already FFh is skipped so that a dot drawn earlier this frame is not
    // saved. With dmd_two_pass_plot, pass 0 saves every point before pass 1 writes any. A full
    // page list stops further saves.
    CoveredPointsBlock::Page& page = drawn_page(g);
    const uint16_t origin = view_origin(g);
    const DotListBlock& l = g.DotList;
    const bool two_pass = g.table.dmd_two_pass_plot;
    for (int pass = two_pass ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < l.offsets.size() && l.offsets[i] != DotListBlock::kEnd; ++i) {
            const uint16_t o = l.offsets[i];
            if (removed(o)) continue;
            const uint16_t byte = uint16_t(o >> 2);
            const uint8_t mask = uint8_t(1 << (o & 3));
            const uint16_t at = uint16_t(origin + byte);
            if (two_pass && pass == 1) {
                write_point(g, at, mask, 0xFF);
                continue;
            }
            const uint8_t old = read_point(g, at, o & 3);
            if (!two_pass && old == 0xFF) continue;
            if (page.count >= page.entries.size()) continue;  // nothing is plotted that cannot be put back
            page.entries[page.count++] = {byte, mask, old};
            if (!two_pass) write_point(g, at, mask, 0xFF);
        }
    }
    map_mask(g, 0x0F);
}

void animate_strip(Game& g) {
    // The effect runs while a message is on, but drawing happens only while score_display_state is
    // 0-2. When the message ends (FFFFh), the frame goes back to 0 and the score display is shown
    // instead of the strip.
    if (g.dmd_frame != 0) {
        run_effect(g);
        if (g.score_display_state <= 2) {
            marker(g, 0x44);
            if (g.dmd_frame == 0xFFFF) {
                g.dmd_frame = 0;
                show_score_display(g);
            } else {
                draw_strip(g);
            }
        }
    }
    marker(g, 0);
    // Non-zero states count up once a frame until FFFFh, where they stay; the 0 that show_message
    // sets is left as it is.
    if (g.score_display_state != 0 && g.score_display_state != 0xFFFF) ++g.score_display_state;
}

void animate_view(Game& g) {
    // The restore runs even on the frame the message ends, so the last dots are erased before
    // dmd_frame returns to 0.
    if (g.dmd_frame == 0) return;
    run_effect(g);
    marker(g, 1);
    restore_covered_points(g);
    marker(g, 0x10);
    if (g.dmd_frame == 0xFFFF) {
        g.dmd_frame = 0;
        return;
    }
    plot_dots(g);
    marker(g, 0x42);
}

}  // namespace

// Writes the saved colours back in saving order, at the origin stored when they were saved. It
// then empties the list and records the current origin for the next plot_dots.
void restore_covered_points(Game& g) {
    CoveredPointsBlock::Page& page = drawn_page(g);
    for (uint16_t i = 0; i < page.count; ++i) {
        const CoveredPointsBlock::Entry& e = page.entries[i];
        write_point(g, uint16_t(page.view_origin + e.offset), e.plane_mask, e.colour);
    }
    if (page.count) map_mask(g, 0x0F);
    page.count = 0;
    page.view_origin = view_origin(g);
}

void animate_dmd(Game& g) {
    if (g.first_series())
        animate_view(g);
    else
        animate_strip(g);
}

}  // namespace display
