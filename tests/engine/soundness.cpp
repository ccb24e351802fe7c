/*
 * Checks that a table's map behaves as a physical table by finding the positions the ball box can
 * take on the playfield level and running ball series from them. BoxRoom computes the wall map
 * once. reachable_places floods it from the serve point and the drain row, and top_places picks
 * the resting spots on tops from that set. drop_check and lane_shot_check turn these places into
 * count, put and follow callbacks for run_ball_series, which share state through captured
 * references. The expect_ functions choose the grids, print the outcome and hand it to judge_check
 * with the table's known-fault flag.
 */
#include "soundness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "engine/dispatch.h"
#include "engine/kickout.h"
#include "engine/physics.h"
#include "ball_series.h"
#include "support.h"

namespace rztest {

namespace {

// The map is 320 x 400 points, one byte each; the ball box is 15 wide, so its left edge goes no
// further right than 305.
constexpr int kMapWidth = 320, kMapHeight = 400;
constexpr int kBoxWidth = 15;

}  // namespace

bool playfield_wall(const engine::Game& g, uint8_t c) {
    const engine::PhysicsForm& f = g.table.physics;
    // The order matters: the flipper line is a wall even inside the free range, the free range
    // never is, nothing above wall_hi is, and the rest is a wall from the game's current
    // wall_colour_bottom or from always_wall_lo up.
    if (c == f.flipper_line) return true;
    if (c >= f.free_lo && c <= f.free_hi) return false;
    if (c > f.wall_hi) return false;
    return c >= g.wall_colour_bottom || c >= f.always_wall_lo;
}

namespace {

// Where the ball box fits on the playfield level: none of its 48 outline points on a wall, in
// the map as it is in the game, within the map and above the test limit.
class BoxRoom {
public:
    // The wall test runs once per map point here, so free is a table lookup; limit is capped at
    // kMapHeight - 14.
    explicit BoxRoom(engine::Game& g)
        : limit(std::min<int>(g.table.physics.test_limit, kMapHeight - 14)), wall_(size_t(kMapWidth) * kMapHeight) {
        for (int y = 0; y < kMapHeight; ++y)
            for (int x = 0; x < kMapWidth; ++x)
                wall_[size_t(y) * kMapWidth + size_t(x)] = playfield_wall(g, engine::map_colour(g, x, y));
    }
    bool free(int x, int y) const {
        // Out-of-range positions return false before any indexing, so callers may probe neighbours
        // past the edges.
        if (x < 1 || x > x_max || y < 1 || y >= limit) return false;
        for (size_t k = 1; k < engine::PerimeterOffsets.size(); ++k) {
            const engine::OutlinePoint p = engine::PerimeterOffsets[k];
            if (wall_[size_t(y + p.row) * kMapWidth + size_t(x + p.column)]) return false;
        }
        return true;
    }

    const int limit;
    static constexpr int x_max = kMapWidth - kBoxWidth;

private:
    std::vector<uint8_t> wall_;
};

}  // namespace

std::vector<Place> reachable_places(engine::Game& g) {
    const BoxRoom room(g);
    const int limit = room.limit;
    const int x_max = BoxRoom::x_max;
    auto free = [&](int x, int y) { return room.free(x, y); };
    // From the serve point (a table without a plunger lane: above its launch point), and from
    // the drain's row nearest the middle (BRASKETT serves on the ramp level: its lane is closed
    // on the playfield level).
    std::vector<uint8_t> seen(size_t(kMapWidth) * kMapHeight);
    std::vector<Place> places;
    std::deque<Place> todo;
    auto seed = [&](int x, int y) {
        if (!free(x, y) || seen[size_t(y) * kMapWidth + size_t(x)]) return false;
        seen[size_t(y) * kMapWidth + size_t(x)] = 1;
        todo.push_back({int16_t(x), int16_t(y)});
        return true;
    };
    if (g.table.plunger_lane) seed(g.table.serve_x, g.table.serve_y);
    // Tries the bottom row outward from column 152: d = 0 tries 152, d = 1 tries 151 then 153, and
    // the first free place ends the search.
    for (int d = 0; d <= x_max / 2; ++d)
        if (seed(x_max / 2 - d, limit - 1) || seed(x_max / 2 + d, limit - 1)) break;
    EXPECT_FALSE(todo.empty()) << "the ball box is free neither at the serve point nor in the drain";
    while (!todo.empty()) {
        const Place p = todo.front();
        todo.pop_front();
        places.push_back(p);
        static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : kSteps) {
            const int x = p.x + d[0], y = p.y + d[1];
            seed(x, y);
        }
    }
    // Row-major order, which lane_places relies on to find runs.
    std::sort(places.begin(), places.end(), [](Place a, Place b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return places;
}

std::vector<Place> top_places(engine::Game& g, const std::vector<Place>& reachable) {
    const BoxRoom room(g);
    std::vector<uint8_t> is_reachable(size_t(kMapWidth) * kMapHeight);
    for (const Place& p : reachable) is_reachable[size_t(p.y) * kMapWidth + size_t(p.x)] = 1;
    // rests: a reachable place whose box cannot move one row down; drops: the box is free here and
    // one row lower.
    auto rests = [&](int x, int y) {
        return x >= 0 && x < kMapWidth && is_reachable[size_t(y) * kMapWidth + size_t(x)] && !room.free(x, y + 1);
    };
    auto drops = [&](int x, int y) { return room.free(x, y) && room.free(x, y + 1); };
    std::vector<Place> tops;
    for (int y = 1; y < room.limit; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            if (!rests(x, y)) continue;
            // Takes the whole run of resting places on this row. A run from 100 to 102 on row 250
            // counts as a top only when drops(99, 250) and drops(103, 250) both hold, and x then
            // skips past the run.
            int end = x;
            while (rests(end + 1, y)) ++end;
            if (drops(x - 1, y) && drops(end + 1, y))
                for (int t = x; t <= end; ++t) tops.push_back({int16_t(t), int16_t(y)});
            x = end;
        }
    }
    return tops;
}

DropReport drop_check(const engine::TableDef& def, const DropForm& form) {
    DropReport rep;
    std::vector<Place> places;
    Drop drop;
    Place anchor;
    uint32_t still = 0;
    const int16_t test_limit = int16_t(def.physics.test_limit);
    BallSeries series;
    series.frames_per_ball = form.frame_limit;
    // count builds the place list once from the game's map, put resets drop, anchor and still for
    // ball i, and follow updates them on each call.
    series.count = [&](engine::Game& g) {
        const std::vector<Place> reachable = reachable_places(g);
        for (const Place& p : reachable)
            if (p.x % form.grid == 0 && p.y % form.grid == 0) places.push_back(p);
        rep.reachable = uint32_t(reachable.size());
        if (form.top_grid > 0) {
            const std::vector<Place> tops = top_places(g, reachable);
            rep.tops = uint32_t(tops.size());
            // Tops skip the y test and are not added twice when already on the grid.
            for (const Place& p : tops)
                if (p.x % form.top_grid == 0 && std::find(places.begin(), places.end(), p) == places.end())
                    places.push_back(p);
        }
        return places.size();
    };
    series.put = [&](engine::Game& g, size_t i) {
        const Place p = places[i];
        ++rep.tried;
        put_ball(g, {p.x, p.y, 0, 0, 0});
        if (form.tilted) g.tilted = 1;
        drop = {p, p, 0, false};
        anchor = p;
        still = 0;
    };
    // Whether the drop goes on; a drop that ends failed is counted a failure.
    series.follow = [&](engine::Game& g, size_t) {
        const engine::BallSlotBlock& b = g.BallSlot;
        ++drop.frames;
        drop.at = {b.x[0], b.y[0]};
        if (!b.active[0] || b.y[0] >= test_limit) {
            ++rep.drained;
            return false;
        }
        if (g.table.on_plunger(b.x[0], b.y[0])) {
            ++rep.plunger;
            return false;
        }
        // A ball is still while it stays within 2 points of the anchor in both axes and no hole
        // holds a ball. Any larger move restarts the count from the new place, so with rest_frames
        // 400, a ball that stays within 2 points for 400 frames fails.
        if (std::abs(b.x[0] - anchor.x) > 2 || std::abs(b.y[0] - anchor.y) > 2 || engine::a_hole_holds_a_ball(g)) {
            anchor = drop.at;
            still = 0;
        } else if (++still >= form.rest_frames) {
            rep.failures.push_back(drop);
            return false;
        }
        // Rest is tested first, so a ball coming to rest on the last frame fails as at rest; a
        // timed-out drop fails only when tilted, otherwise it is counted as moving.
        if (drop.frames >= form.frame_limit) {
            drop.timed_out = true;
            if (form.tilted) rep.failures.push_back(drop);
            else ++rep.moving;
            return false;
        }
        if (form.tilted) g.tilted = 1;
        return true;
    };
    run_ball_series(def, series);
    return rep;
}

namespace {

void report_drops(const char* name, const DropForm& form, const DropReport& r, bool known) {
    std::printf("%s: %u reachable places, %u tried (grid %d", name, r.reachable, r.tried, form.grid);
    if (form.top_grid > 0) std::printf("; %u places on tops, grid %d", r.tops, form.top_grid);
    std::printf("): %u drained, %u on the plunger", r.drained, r.plunger);
    if (!form.tilted) std::printf(", %u still moving after %u frames", r.moving, form.frame_limit);
    std::printf(", %zu failed\n", r.failures.size());
    // The failures grouped by where the ball ended (within 3 points), each with the places it
    // was dropped from.
    std::vector<std::pair<Drop, std::vector<Place>>> groups;
    // Grouping is greedy: a failure joins the first group whose first drop has the same timed_out
    // and ends within 3 points in x and y, so groups depend on the order of failures.
    for (const Drop& d : r.failures) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& gr) {
            return gr.first.timed_out == d.timed_out && std::abs(gr.first.at.x - d.at.x) <= 3 &&
                   std::abs(gr.first.at.y - d.at.y) <= 3;
        });
        if (it == groups.end()) groups.push_back({d, {d.from}});
        else it->second.push_back(d.from);
    }
    for (const auto& [d, from] : groups) {
        std::printf("  %s (%d, %d), dropped from %zu place%s:", d.timed_out ? "still moving near" : "at rest at",
                    d.at.x, d.at.y, from.size(), from.size() == 1 ? "" : "s");
        for (size_t i = 0; i < from.size() && i < 12; ++i) std::printf(" (%d, %d)", from[i].x, from[i].y);
        std::printf("%s\n", from.size() > 12 ? " ..." : "");
    }
    EXPECT_GT(r.tried, 0u) << "no place to drop a ball";
    judge_check(std::string(name) + ": " + std::to_string(r.failures.size()) + " of " + std::to_string(r.tried) +
                    " drops failed",
                !r.failures.empty(), known);
}

}  // namespace

void expect_tilted_drops_drain(const engine::TableDef& def, const KnownFaults& known) {
    DropForm form;
    form.tilted = true;
    form.grid = kReducedSample ? 16 : 8;
    // Tops every point (every 4 in the reduced sample); the untilted check keeps top_grid 0 and
    // tries no tops.
    form.top_grid = kReducedSample ? 4 : 1;
    report_drops("tilted drops", form, drop_check(def, form), known.tilted_drops);
}

void expect_untilted_drops_move_on(const engine::TableDef& def, const KnownFaults& known) {
    DropForm form;
    form.tilted = false;
    form.grid = kReducedSample ? 16 : 8;
    form.frame_limit = 1500;
    report_drops("untilted drops", form, drop_check(def, form), known.untilted_rests);
}

namespace {

// The places a lane shot starts from: on every `row_step`-th row from `first_row`, each run of
// reachable places is a lane, shot at from its middle, or from evenly spread places when it is
// wider than `spacing`.
std::vector<Place> lane_places(const std::vector<Place>& reachable, const LaneShotForm& form, uint32_t& lanes) {
    std::vector<Place> from;
    for (size_t i = 0; i < reachable.size();) {
        size_t j = i + 1;  // [i, j): one run (places are sorted by row, then column)
        while (j < reachable.size() && reachable[j].y == reachable[i].y && reachable[j].x == reachable[j - 1].x + 1)
            ++j;
        const int y = reachable[i].y;
        // With the defaults the rows are 200, 208, 216 and so on; each run on such a row adds one
        // to lanes.
        if (y >= form.first_row && (y - form.first_row) % form.row_step == 0) {
            ++lanes;
            // n starts at a + (width - 1)(2k + 1) / 2n: width 30 with spacing 12 gives n = 3 at a
            // + 4, a + 14 and a + 24; width 5 gives one at a + 2.
            const int a = reachable[i].x, width = int(j - i), n = width / form.spacing + 1;
            for (int k = 0; k < n; ++k) from.push_back({int16_t(a + (width - 1) * (2 * k + 1) / (2 * n)), int16_t(y)});
        }
        i = j;
    }
    return from;
}

bool off_map(const engine::BallSlotBlock& b, int s) {
    // Only the left, right and top edges are tested.
    return b.active[s] && (b.x[s] < 0 || b.x[s] > kMapWidth - kBoxWidth || b.y[s] < 0);
}

}  // namespace

LaneShotReport lane_shot_check(const engine::TableDef& def, const LaneShotForm& form) {
    LaneShotReport rep;
    std::vector<Shot> shots;
    uint32_t frames = 0;
    const int16_t test_limit = int16_t(def.physics.test_limit);
    BallSeries series;
    series.frames_per_ball = form.frame_limit;
    series.count = [&](engine::Game& g) {
        // Each start place gives one shot per speed and sideways pair, 15 with the defaults.
        for (const Place& p : lane_places(reachable_places(g), form, rep.lanes))
            for (int16_t vy : form.speeds)
                for (int16_t vx : form.sideways) shots.push_back({p, vx, vy, {}});
        return shots.size();
    };
    series.put = [&](engine::Game& g, size_t i) {
        const Shot& shot = shots[i];
        ++rep.shots;
        put_ball(g, {shot.from.x, shot.from.y, shot.vx, shot.vy, 0});
        frames = 0;
    };
    series.follow = [&](engine::Game& g, size_t i) {
        const engine::BallSlotBlock& b = g.BallSlot;
        ++frames;
        // Every slot is checked before the drain and hole tests, so an off-map frame counts even
        // on the frame the shot would end.
        for (int s = 0; s < engine::BallSlotBlock::kSlots; ++s)
            if (off_map(b, s)) {
                Shot shot = shots[i];
                shot.off = {b.x[s], b.y[s]};
                rep.failures.push_back(shot);
                return false;
            }
        if (!b.active[0] || b.y[0] >= test_limit) {
            ++rep.drained;
            return false;
        }
        if (engine::a_hole_holds_a_ball(g)) {
            ++rep.held;
            return false;
        }
        // With frame_limit 240, the 240th call ends the shot.
        return frames < form.frame_limit;
    };
    run_ball_series(def, series);
    return rep;
}

void expect_fast_balls_stay_on_map(const engine::TableDef& def, const KnownFaults& known) {
    LaneShotForm form;
    if (kReducedSample) {
        // The reduced sample takes every 16th row and spreads start places every 24 points.
        form.row_step *= 2;
        form.spacing *= 2;
    }
    const LaneShotReport r = lane_shot_check(def, form);
    std::printf("lane shots: %u lanes on rows %d on (every %d), %u shots: %u drained, %u held, %zu off the map\n",
                r.lanes, form.first_row, form.row_step, r.shots, r.drained, r.held, r.failures.size());
    for (size_t i = 0; i < r.failures.size() && i < 20; ++i) {
        const Shot& s = r.failures[i];
        std::printf("  ball 0 %d %d %d %d: off the map at (%d, %d)\n", s.from.x, s.from.y, s.vx, s.vy, s.off.x, s.off.y);
    }
    EXPECT_GT(r.shots, 0u) << "no lane to shoot up";
    judge_check("lane shots: " + std::to_string(r.failures.size()) + " of " + std::to_string(r.shots) +
                    " left the map",
                !r.failures.empty(), known.off_map);
}

}  // namespace rztest
