// The headless play check of a table: the demo's autopilot plays the table's picture for a
// number of balls, each launched when the plunger has reached the next pull of a fixed
// pseudo-random sequence; balls that stay still outside the shooter lane are counted.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/table_def.h"
#include "known_faults.h"

namespace rztest {

// A range of ball box positions (the box's top left point), bounds included.
struct BoxRange {
    int16_t x_min = 0, x_max = -1, y_min = 0, y_max = -1;
    bool contains(int x, int y) const { return x >= x_min && x <= x_max && y >= y_min && y <= y_max; }
};

// A ramp as the play check counts its rides: a ball that comes onto the ramp level moving up
// with its box in `mouth` has entered the ramp through its mouth; it has made the ride when
// its box reaches `far_end` while it is on the ramp level (or in the frame it leaves it there).
// A ball that falls onto the mouth from above, or leaves the ramp level before the far end,
// made no ride. `floor` is the fewest rides per 100 balls the check accepts (0: no floor);
// each table sets it at about half the figure its play check measures.
struct RampReach {
    const char* name = "";
    BoxRange mouth, far_end;
    double floor = 0;
};

struct PlayCheckForm {
    int slots = 3;              // ball slots watched (from 0)
    int16_t lane_min_x = 280;   // the shooter lane: x at least this, y at least 220
    uint16_t first_pull = 800;  // the first launch's pull, then base + step × (0..15)
    uint16_t pull_base = 500;
    uint16_t pull_step = 20;
    uint32_t still_frames = 1500;  // a ball this long within 2 points is stuck
    // The autopilot can keep a ball in play for ever (its flips are the same each time the
    // ball comes back the same way): when no ball has ended for this many frames, the balls
    // in play outside the shooter lane are put into the drain (counted as endless).
    uint32_t longest_ball = 30000;
    std::function<void(engine::Game&)> each_frame;  // if given: told of every frame (to watch the play)
    // A ball of slot 1 or above at rest in the shooter lane is stuck too (only slot 0 is
    // ever launched).
    bool lane_is_slot0_only = false;
    // The serve of a new ball ends the last one (a table that serves into a lane); a table
    // that launches from the bottom ends a ball only when it leaves its slot.
    bool serve_ends_ball = true;
    // No ramp runs in the flipper and drain rows: a ball on the ramp level with y at or below
    // this has fallen through the table.
    int16_t no_ramp_row = 330;
    // Ball steps that may end at the physics' pass limit over the whole check (a wedged ball).
    uint32_t wedges_allowed = 0;
    // The checks the table's picture still fails (marked in the table's test).
    KnownFaults known;
    // The table's ramps, for the count of rides.
    std::vector<RampReach> ramps;
};

struct PlayCheckReport {
    uint32_t balls = 0, stuck = 0, launches = 0;
    uint32_t endless = 0;  // times the balls in play were put into the drain (longest_ball)
    uint64_t frames = 0;
    // Times a ball came onto the ramp level in the flipper and drain rows, or left the map
    // (x beyond 305, the last column of the ball box's left edge, or above the top row);
    // the first few places (x, y, frame).
    uint32_t ramp_level_low = 0, off_map = 0;
    std::vector<std::array<int64_t, 3>> ramp_level_places, off_map_places;
    uint32_t wedges = 0;  // ball steps that ended at the pass limit
    std::vector<std::array<int64_t, 3>> wedge_places;  // the balls at the end of those frames
    // By ramp of the form: balls that entered through the mouth, and rides (entries that
    // reached the far end).
    std::vector<uint32_t> ramp_entries, rides;
    // Balls a hole took in, by the hole's colour (a timer going from empty to holding).
    std::map<uint8_t, uint32_t> hole_visits;
};

// Plays until `balls` balls have ended or `frame_limit` frames have passed; `ball_ended`
// (if given) is told of each ended ball, `done` (if given) of the game when the check ends
// (to read the table's counters).
PlayCheckReport play_check(const engine::TableDef& def, int balls, uint64_t frame_limit, const PlayCheckForm& form,
                           const std::function<void(engine::Game&)>& ball_ended = {},
                           const std::function<void(engine::Game&)>& done = {});

// Prints the rides of each ramp and the balls each hole took in, per 100 balls, and expects
// every ramp with a floor to reach it.
void expect_ramps_ridden(const PlayCheckReport& rep, const PlayCheckForm& form);

// Prints and judges what a play check saw of the table's soundness: no ball on the ramp level
// in the flipper and drain rows, none off the map, no more wedged steps than the form allows
// (unless the form marks the fault as known).
void expect_sound_play(const PlayCheckReport& rep, const PlayCheckForm& form);

// What a play check reached: contacts by element name.
using Reached = std::map<std::string, uint32_t>;

// An element a shot reaches, by its trigger colours (first to last).
struct ElementColours {
    uint8_t first, last;
    const char* name;
};

// Adds each element's contacts, over all its colours, from a table's count of contacts by
// trigger colour (from AAh).
void count_elements(Reached& reached, std::span<const ElementColours> elements,
                    std::span<const uint32_t> element_hits);
// Adds a count of contacts by part (or hook, or visit) under each part's name.
void count_parts(Reached& reached, std::span<const char* const> names, std::span<const uint32_t> hits);

struct ReachReport {
    PlayCheckReport play;
    Reached reached;
    uint32_t outlanes = 0;  // balls that ended after an outlane contact (when outlanes are told)
};

// The play check every table makes: plays `balls` balls in at most `frame_limit` frames;
// `count` reads the table's counters when the check ends. With `outlane_hits` (the table's
// count of outlane contacts) a ball that ended after an outlane contact counts as an outlane.
// Prints what was reached and how the balls ended, and expects no ball stuck, all the balls
// ended, every element counted reached, and the play sound (expect_sound_play).
ReachReport expect_every_element_reached(const engine::TableDef& def, const PlayCheckForm& form,
                                         const std::function<void(engine::Game&, Reached&)>& count,
                                         int balls = 150, uint64_t frame_limit = 400000,
                                         const std::function<uint32_t(engine::Game&)>& outlane_hits = {});

}  // namespace rztest
