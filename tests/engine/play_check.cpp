/*
 * Plays a table headlessly and judges what the play showed. play_check runs the table under
 * TableRun with a frame hook that decides each launch, counts ended balls, drains balls that never
 * end, and watches every slot for rest, ramp level low in the table, leaving the map, ramp rides,
 * hole take-ins and wedged steps, all into one PlayCheckReport. The hook ends the run by throwing
 * HostAbort. expect_every_element_reached runs play_check, counts outlanes as balls end and reads
 * the table's counters through `done`, then prints the report and makes the expectations of
 * expect_ramps_ridden and expect_sound_play.
 */
#include "play_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/kickout.h"
#include "support.h"

namespace rztest {

namespace {

// The last left edge a 15-wide ball box can have with its right edge still at column 319; a box
// further right is off the map.
constexpr int16_t kLastBoxColumn = 320 - 15;
// Only the first 10 places of each kind are kept for the messages; the counters go on past them.
constexpr uint32_t kPlacesKept = 10;

// Each place is written as " (x, y) at frame f;", so an empty list gives an empty string.
std::string places_text(const std::vector<std::array<int64_t, 3>>& places) {
    std::string t;
    for (const auto& p : places)
        t += " (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ") at frame " + std::to_string(p[2]) + ";";
    return t;
}

}  // namespace

PlayCheckReport play_check(const engine::TableDef& def, int balls, uint64_t frame_limit, const PlayCheckForm& form,
                           const std::function<void(engine::Game&)>& ball_ended,
                           const std::function<void(engine::Game&)>& done) {
    TableRun run(def, launcher_tail('D', kDriverAt, kBankAt));
    engine::Game& g = *run.g;
    PlayCheckReport rep;
    // The host's limit is set 10 frames past the check's own, which the frame hook keeps by
    // throwing once frame reaches frame_limit.
    run.host.frame_limit = frame_limit + 10;
    // A fixed seed gives the same pull sequence, and so the same play, on every run.
    uint32_t seed = 12345;
    uint16_t next_pull = form.first_pull;
    // The anchor point of a slot's rest, the frames it has stayed within 2 points of it, and
    // whether that rest is already counted as stuck.
    struct Watch {
        int16_t x = -1, y = -1;
        uint32_t still = 0;
        bool counted = false;
    };
    // Clamped so the watched-slot loops stay inside the per-slot arrays: a form with 0 slots
    // watches slot 0.
    const int slots = std::clamp(form.slots, 1, engine::BallSlotBlock::kSlots);
    Watch watch[engine::BallSlotBlock::kSlots];
    bool was_active[engine::BallSlotBlock::kSlots] = {};
    bool was_low[engine::BallSlotBlock::kSlots] = {}, was_off[engine::BallSlotBlock::kSlots] = {};
    uint32_t wedges_seen = 0;
    uint64_t last_end = 0;  // the frame in which a ball last ended
    // Rides: the ramp each slot entered through its mouth (-1: none), the slots' last levels,
    // and whether each hole timer held a ball in the last frame.
    rep.ramp_entries.assign(form.ramps.size(), 0);
    rep.rides.assign(form.ramps.size(), 0);
    int riding[engine::BallSlotBlock::kSlots];
    std::fill(std::begin(riding), std::end(riding), -1);
    uint8_t last_level[engine::BallSlotBlock::kSlots] = {};
    // One flag per kickout timer, sized by the timers array itself.
    bool hole_held[std::tuple_size_v<decltype(g.kickout_timers)>] = {};
    run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        rep.frames = frame;
        // A message is redrawn dot by dot every frame it shows and would take most of the
        // check's time; the check ends each once it has been drawn (no rule reads a message,
        // the play is the same frame for frame, and the tables' own tests draw them whole).
        if (g.dmd_frame != 0 && g.dmd_frame != 0xFFFF) g.dmd_frame = 0xFFFF;
        if (form.each_frame) form.each_frame(g);
        g.balls_per_game = 0;  // 256 balls: the demo goes on for as many as the check needs
        engine::BallSlotBlock& b = g.BallSlot;
        // The launch: the demo holds the plunger; the check lets go at the chosen pull.
        g.demo_mode = 1;
        // Launch only with slot 0 in the shooter lane, the serve finished and the plunger drawn to
        // at least the chosen pull.
        if (b.active[0] && b.x[0] >= form.lane_min_x && b.y[0] >= 220 && g.serve_countdown == 0 &&
            g.plunger_pull >= next_pull) {
            g.demo_mode = 0;
            ++rep.launches;
            // A linear congruential step modulo 2^32; bits 16 and up, taken modulo 16, pick a step
            // count k from 0 to 15, so with the default form the next pull is 500 + 20k: k = 3
            // gives 560.
            seed = seed * 1103515245u + 12345u;
            next_pull = uint16_t(form.pull_base + form.pull_step * ((seed >> 16) % 16));
        }
        // A ball has ended when it left its slot, or when a new ball was served in the
        // pass that drained the last one.
        int ended = 0;
        for (int s = 0; s < slots; ++s)
            if (was_active[s] && !b.active[s]) ++ended;
        if (form.serve_ends_ball && g.serve_countdown == 6) ++ended;
        // Each ended ball is reported on its own, so two slots emptying in one frame count as two
        // balls.
        for (; ended > 0; --ended) {
            ++rep.balls;
            last_end = frame;
            if (ball_ended) ball_ended(g);
        }
        // With longest_ball 30000 and the last end at frame 10000, this fires at frame 40001;
        // last_end is reset even when no ball was drained, so the next try is another longest_ball
        // frames later.
        if (frame - last_end > form.longest_ball) {
            last_end = frame;
            bool drained = false;
            for (int s = 0; s < slots; ++s)
                if (b.active[s] && (b.x[s] < form.lane_min_x || b.y[s] < 220)) {
                    b.y[s] = 399;
                    drained = true;
                }
            if (drained) ++rep.endless;
        }
        // Every slot, watched or not: a ball on the ramp level low in the table, or off the map.
        for (int s = 0; s < engine::BallSlotBlock::kSlots; ++s) {
            // (BRASKETT serves on the ramp level, into its shooter lane.)
            const bool served = def.on_plunger(b.x[s], b.y[s]);
            const bool low = b.active[s] && b.level[s] != 0 && b.y[s] >= form.no_ramp_row && !served;
            const bool off = b.active[s] && (b.x[s] < 0 || b.x[s] > kLastBoxColumn || b.y[s] < 0);
            const std::array<int64_t, 3> here = {b.x[s], b.y[s], int64_t(frame)};
            if (low && !was_low[s] && ++rep.ramp_level_low <= kPlacesKept) rep.ramp_level_places.push_back(here);
            if (off && !was_off[s] && ++rep.off_map <= kPlacesKept) rep.off_map_places.push_back(here);
            was_low[s] = low;
            was_off[s] = off;
        }
        // An inactive slot counts as level 0. An entry needs the ball to come onto the ramp level
        // moving up with its box in a mouth, and the first matching ramp wins; the else means the
        // entry frame cannot also count as the ride.
        for (int s = 0; s < engine::BallSlotBlock::kSlots; ++s) {
            const uint8_t level = b.active[s] ? b.level[s] : 0;
            if (level != 0 && last_level[s] == 0) {
                riding[s] = -1;
                for (size_t r = 0; r < form.ramps.size(); ++r)
                    if (b.vy[s] < 0 && form.ramps[r].mouth.contains(b.x[s], b.y[s])) {
                        riding[s] = int(r);
                        ++rep.ramp_entries[r];
                        break;
                    }
            } else if (riding[s] >= 0 && (level != 0 || last_level[s] != 0) &&
                       form.ramps[size_t(riding[s])].far_end.contains(b.x[s], b.y[s])) {
                ++rep.rides[size_t(riding[s])];
                riding[s] = -1;
            }
            // Back on the playfield level ends any ride not yet made.
            if (level == 0) riding[s] = -1;
            last_level[s] = level;
        }
        // A timer going from empty to holding counts one take-in for its hole's colour; a timer
        // that keeps holding counts no more.
        for (uint8_t i = 0; i < g.kickout_timer_count; ++i) {
            const engine::KickoutTimer& t = *g.kickout_timers[i];
            if (t.value != 0 && !hole_held[i]) ++rep.hole_visits[t.colour];
            hole_held[i] = t.value != 0;
        }
        // A step that ended at the pass limit: where the balls were at the end of the frame.
        if (g.pass_limit_steps != wedges_seen) {
            wedges_seen = g.pass_limit_steps;
            for (int s = 0; s < engine::BallSlotBlock::kSlots; ++s)
                if (b.active[s] && rep.wedge_places.size() < kPlacesKept)
                    rep.wedge_places.push_back({b.x[s], b.y[s], int64_t(frame)});
        }
        for (int s = 0; s < slots; ++s) {
            was_active[s] = b.active[s];
            Watch& w = watch[s];
            // With lane_is_slot0_only set, the shooter lane excuses only slot 0, so a ball of slot
            // 1 or above resting there can be counted as stuck.
            const bool lane = b.x[s] >= form.lane_min_x && b.y[s] >= 220 && (s == 0 || !form.lane_is_slot0_only);
            // Distances are measured from the anchor point, not the last frame, so a ball creeping
            // more than 2 points starts a new rest; a rest is counted once, when it reaches
            // still_frames.
            if (!b.active[s] || lane || std::abs(b.x[s] - w.x) > 2 || std::abs(b.y[s] - w.y) > 2) {
                w = {b.x[s], b.y[s], 0, false};
            } else if (++w.still >= form.still_frames && !w.counted) {
                w.counted = true;
                ++rep.stuck;
                std::printf("stuck: slot %d at (%d, %d), frame %llu\n", s, b.x[s], b.y[s],
                            static_cast<unsigned long long>(frame));
            }
        }
        // The throw ends the run; it is caught just below and the report returned.
        if (int(rep.balls) >= balls || frame >= frame_limit) throw plat::HostAbort{0, "done"};
    };
    try {
        run.run();
    } catch (const plat::HostAbort&) {
    }
    // The game's own total over the whole run.
    rep.wedges = g.pass_limit_steps;
    if (done) done(g);
    return rep;
}

void count_elements(Reached& reached, std::span<const ElementColours> elements,
                    std::span<const uint32_t> element_hits) {
    // Colours run first to last inclusive and index element_hits from kFirstJumpColour, so
    // element_hits must reach the highest colour listed; elements sharing a name add together.
    for (const ElementColours& e : elements)
        for (int c = e.first; c <= e.last; ++c) reached[e.name] += element_hits[size_t(c - engine::kFirstJumpColour)];
}

void count_parts(Reached& reached, std::span<const char* const> names, std::span<const uint32_t> hits) {
    // names and hits are read in step; hits must be at least as long as names.
    for (size_t i = 0; i < names.size(); ++i) reached[names[i]] += hits[i];
}

void expect_ramps_ridden(const PlayCheckReport& p, const PlayCheckForm& form) {
    // At least 1, so a run with no ended balls divides by 1 rather than 0.
    const double balls = std::max(p.balls, 1u);
    if (!form.ramps.empty())
        std::printf("rides (a ball up the mouth to the far end; contacts with the entry colour apart):\n");
    int width = 0;
    for (const RampReach& r : form.ramps) width = std::max(width, int(std::strlen(r.name)));
    for (size_t i = 0; i < form.ramps.size(); ++i) {
        const RampReach& r = form.ramps[i];
        // For example, 12 rides in 150 balls gives 8.0 per 100.
        const double per_100 = 100.0 * p.rides[i] / balls;
        std::printf("  %-*s %u rides of %u entries: %.1f per 100 balls", width, r.name, p.rides[i],
                    p.ramp_entries[i], per_100);
        if (r.floor == 0) {
            std::printf(" (no floor)\n");
            continue;
        }
        std::printf(" (floor %.1f)\n", r.floor);
        EXPECT_GE(per_100, r.floor) << r.name << ": " << p.rides[i] << " rides in " << p.balls << " balls, fewer than "
                                    << r.floor << " per 100";
    }
    if (!p.hole_visits.empty()) std::printf("balls taken in by the holes:\n");
    for (const auto& [colour, n] : p.hole_visits)
        std::printf("  hole of colour %02Xh: %u, %.1f per 100 balls\n", colour, n, 100.0 * n / balls);
}

void expect_sound_play(const PlayCheckReport& p, const PlayCheckForm& form) {
    std::printf("ramp level at row %d or below: %u times;%s\n", form.no_ramp_row, p.ramp_level_low,
                places_text(p.ramp_level_places).c_str());
    std::printf("off the map: %u times;%s\n", p.off_map, places_text(p.off_map_places).c_str());
    std::printf("steps at the pass limit (wedged): %u (allowed %u);%s\n", p.wedges, form.wedges_allowed,
                places_text(p.wedge_places).c_str());
    // Any ball low on the ramp level or off the map is a fault; wedged steps are a fault only
    // beyond wedges_allowed.
    judge_check("a ball on the ramp level in the flipper and drain rows " + std::to_string(p.ramp_level_low) +
                    " times:" + places_text(p.ramp_level_places),
                p.ramp_level_low != 0, form.known.ramp_level);
    judge_check("a ball off the map " + std::to_string(p.off_map) + " times:" + places_text(p.off_map_places),
                p.off_map != 0, form.known.off_map);
    judge_check(std::to_string(p.wedges) + " steps ended at the pass limit, " + std::to_string(form.wedges_allowed) +
                    " allowed; balls at the end of those frames:" + places_text(p.wedge_places),
                p.wedges > form.wedges_allowed, form.known.wedges);
}

ReachReport expect_every_element_reached(const engine::TableDef& def, const PlayCheckForm& form,
                                         const std::function<void(engine::Game&, Reached&)>& count, int balls,
                                         uint64_t frame_limit,
                                         const std::function<uint32_t(engine::Game&)>& outlane_hits) {
    ReachReport rep;
    // A ball counts as an outlane when the table's outlane count has changed since the last ball
    // ended: 3 then 4 is one outlane, however many contacts were added.
    uint32_t last_outlane_hits = 0;
    std::function<void(engine::Game&)> ended;
    if (outlane_hits)
        ended = [&](engine::Game& g) {
            const uint32_t hits = outlane_hits(g);
            if (hits != last_outlane_hits) ++rep.outlanes;
            last_outlane_hits = hits;
        };
    // The callbacks hold rep by reference: ended adds outlanes during the run, and done fills
    // reached once the run has stopped.
    rep.play = play_check(def, balls, frame_limit, form, ended, [&](engine::Game& g) { count(g, rep.reached); });
    const PlayCheckReport& p = rep.play;
    std::printf("play check: %u launches, %u balls", p.launches, p.balls);
    // Balls not counted as outlanes are reported as drains.
    if (outlane_hits) std::printf(" (%u drains, %u outlanes)", p.balls - rep.outlanes, rep.outlanes);
    std::printf(", %u stuck, %llu frames", p.stuck, static_cast<unsigned long long>(p.frames));
    if (p.endless != 0) std::printf(", balls drained after %u frames with no ball ended: %u", form.longest_ball, p.endless);
    std::printf("\n");
    int width = 0;
    for (const auto& [name, n] : rep.reached) width = std::max(width, int(name.size()));
    for (const auto& [name, n] : rep.reached) std::printf("  %-*s %u\n", width, name.c_str(), n);
    EXPECT_EQ(p.stuck, 0u);
    // More balls than asked can end, since several may end in the last frame.
    EXPECT_GE(p.balls, uint32_t(balls));
    // Only the names `count` put into reached are checked, each needing at least one contact.
    for (const auto& [name, n] : rep.reached) EXPECT_GT(n, 0u) << name << " was never reached";
    expect_ramps_ridden(p, form);
    expect_sound_play(p, form);
    return rep;
}

}  // namespace rztest
