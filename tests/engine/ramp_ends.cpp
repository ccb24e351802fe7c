#include "ramp_ends.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "ball_series.h"
#include "support.h"

namespace rztest {

namespace {

constexpr int16_t kRollPush = 300;     // the sideways pushes of the balls rolled back
constexpr uint32_t kFramesOff = 30;    // frames a ball that left the ramp level is followed on
// The steep shots: as fast as the physics moves a ball (5 points per step on both axes in
// every table), from three frames below the straight shot's start and to one side; the starts
// moved across the line by up to 8 points either way and along it by 0-4 points (the phase of
// the 5-point steps): every second point across and every point along, in the reduced sample
// every eighth across and every second along.
constexpr int16_t kSideVx = 897, kSideVy = -711, kSideReach = 45, kSideSpread = 8;
constexpr int16_t kAcrossStep = kReducedSample ? 8 : 2, kAlongStep = kReducedSample ? 2 : 1;

// A ramp end with its ramp's name.
struct EndOf {
    const char* ramp;
    const RampEnd* end;
};

// One ball through a ramp.
struct RampBall {
    std::string what;
    BallStart start;
    std::vector<EndOf> ends;           // where it may leave the ramp level
    bool any_end = false;              // `ends` are all the table's ends (or its shooter lane)
    const BoxRange* summit = nullptr;  // where it must pass on the ramp level first
    bool must_enter = true;            // a ball put on the playfield must come onto the ramp level
    bool side_shot = false;            // one of the steep shots (printed only when it fails)
    std::string group;                 // the check it belongs to
    bool known = false;
};

// What became of one ball.
struct BallRun {
    bool entered = false;            // it was on the ramp level (put there, or came onto it)
    bool left = false;               // it left the ramp level afterwards
    int16_t left_x = 0, left_y = 0;  // the ball box where it left (as the handler saw it)
    bool summit = false;             // it passed the summit on the ramp level
    bool in_lane = false;            // it rolled into the shooter lane on the ramp level
    bool low = false;                // it was on the ramp level in the flipper rows
    int16_t low_x = 0, low_y = 0;
    int16_t last_x = 0, last_y = 0;
    uint32_t frames_off = 0;         // frames followed after it left
    bool back_on = false;            // it came back onto the ramp level soon after it left
};

const char* means_text(EndMeans m) {
    switch (m) {
        case EndMeans::Stops: return "returns the ball to the flippers' lanes, met where the rules stop it";
        case EndMeans::RunsOn: return "high on the table, met where the ball runs on";
        case EndMeans::Hole: return "a hole takes the ball off the ramp level";
    }
    return "";
}

std::string point_text(int16_t x, int16_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// A ball of ramp `r` in the check `group`, put at `start`; `how` says how it is put there.
RampBall ramp_ball(const Ramp& r, const BallStart& start, const std::string& how, const char* group, bool known) {
    RampBall b;
    b.what = std::string(r.name) + ", " + how;
    b.start = start;
    b.group = std::string(r.name) + ": " + group;
    b.known = known;
    return b;
}

// The balls of one ramp. A ball shot straight up the mouth must make the ride (a dead end: reach
// the top and come back to the mouth); the others may leave the ramp level at any end of the
// table's ramps (`ends`), rolling back or over the top, or into a neighbour's mouth.
std::vector<RampBall> balls_of(const Ramp& r, const std::vector<EndOf>& ends) {
    std::vector<RampBall> balls;
    const EndOf far = {r.name, r.far_end.name[0] != 0 ? &r.far_end : &r.mouth};
    for (int16_t vx : {int16_t(0), int16_t(-kRollPush), kRollPush}) {
        RampBall b = ramp_ball(r, {r.top_x, r.top_y, vx, 0, 1},
                               "rolled back from " + point_text(r.top_x, r.top_y) + " with vx " + std::to_string(vx),
                               "balls rolled back from high up", r.known.rolled_back);
        b.ends = ends;
        b.any_end = true;
        balls.push_back(b);
    }
    if (r.shot_vx == 0 && r.shot_vy == 0) return balls;
    RampBall shot = ramp_ball(r, {r.shot_x, r.shot_y, r.shot_vx, r.shot_vy, 0},
                              "shot up the mouth from " + point_text(r.shot_x, r.shot_y) + " with v " +
                                  point_text(r.shot_vx, r.shot_vy),
                              "the shot up the mouth", r.known.straight_shot);
    shot.ends = {far};
    if (r.summit.x_min <= r.summit.x_max) shot.summit = &r.summit;
    balls.push_back(shot);
    for (int side : {-1, 1})
        for (int16_t across = -kSideSpread; across <= kSideSpread; across = int16_t(across + kAcrossStep))
            for (int16_t along = 0; along < 5; along = int16_t(along + kAlongStep)) {
                const BallStart at = {int16_t(r.shot_x + side * (kSideReach - along) + across),
                                      int16_t(r.shot_y + kSideReach - along - side * across),
                                      int16_t(-side * kSideVx), kSideVy, 0};
                RampBall b = ramp_ball(r, at,
                                       std::string("shot into the mouth from the ") + (side < 0 ? "left" : "right") +
                                           ", " + point_text(at.x, at.y) + " with v " + point_text(at.vx, at.vy),
                                       "the steep shots into the mouth", r.known.side_shots);
                b.ends = ends;
                b.any_end = true;
                b.must_enter = false;
                b.side_shot = true;
                balls.push_back(b);
            }
    return balls;
}

// Puts each ball in turn in a one-player game of `def` and follows it until it has left the
// ramp level, drained or reached the frame limit.
std::vector<BallRun> run_balls(const engine::TableDef& def, const std::vector<RampBall>& balls,
                               const RampEndsForm& form) {
    std::vector<BallRun> out;
    uint32_t frames = 0;
    uint8_t last_level = 0;
    BallSeries series;
    series.frames_per_ball = form.frame_limit;
    series.count = [&](engine::Game&) { return balls.size(); };
    series.put = [&](engine::Game& g, size_t i) {
        const RampBall& p = balls[i];
        put_ball(g, p.start);
        g.tilted = 0;
        out.push_back({});
        out.back().entered = p.start.level != 0;
        last_level = p.start.level;
        frames = 0;
    };
    series.follow = [&](engine::Game& g, size_t i) {
        const engine::BallSlotBlock& b = g.BallSlot;
        BallRun& r = out.back();
        const RampBall& p = balls[i];
        ++frames;
        // The slot's level is the one the last scan left, and the CurrentBall that scan's
        // ball (slot 0 is the only one in play) where the handlers saw it.
        const uint8_t level = b.active[0] ? uint8_t(b.level[0]) : 0;
        if (level != 0 && last_level == 0) r.entered = true;
        if (level != 0 && p.summit && p.summit->contains(b.x[0], b.y[0])) r.summit = true;
        if (r.left && level != 0) r.back_on = true;
        if (!r.left && level == 0 && last_level != 0 && b.active[0]) {
            r.left = true;
            r.left_x = g.CurrentBall.x;
            r.left_y = g.CurrentBall.y;
        }
        // (A table that serves on the ramp level serves into its shooter lane.)
        const bool served = def.on_plunger(b.x[0], b.y[0]);
        if (level != 0 && b.y[0] >= form.no_ramp_row && !served) {
            r.low = true;
            r.low_x = b.x[0];
            r.low_y = b.y[0];
        }
        last_level = level;
        r.last_x = b.x[0];
        r.last_y = b.y[0];
        if (served && level != 0 && def.serve_level != 0) r.in_lane = true;
        const bool drained = !b.active[0] || b.y[0] >= int16_t(def.physics.test_limit) || served;
        // A ball that left is followed a little longer: one the rules stopped at an end must not
        // go back onto the ramp level by itself (an entry band it still touches).
        if (r.left && ++r.frames_off > kFramesOff) return false;
        return !(r.back_on || r.low || drained || frames >= form.frame_limit);
    };
    run_ball_series(def, series);
    return out;
}

// The fault a ball shows ("" when it left the ramp level as the design means).
std::string fault_of(const RampBall& p, const BallRun& r, const RampEndsForm& form) {
    char t[320];
    if (r.low) {
        std::snprintf(t, sizeof t, "on the ramp level in the flipper rows at (%d, %d)", r.low_x, r.low_y);
        return t;
    }
    if (!r.entered) {
        if (!p.must_enter) return "";
        std::snprintf(t, sizeof t, "never came onto the ramp level (last at (%d, %d))", r.last_x, r.last_y);
        return t;
    }
    if (p.summit && !r.summit) {
        std::snprintf(t, sizeof t, "did not reach the top on the ramp level (last at (%d, %d))", r.last_x, r.last_y);
        return t;
    }
    if (r.in_lane && p.any_end) return "";  // where the table serves its balls, on the ramp level
    if (!r.left) {
        std::snprintf(t, sizeof t, "did not leave the ramp level (last at (%d, %d))", r.last_x, r.last_y);
        return t;
    }
    for (const auto& [ramp, e] : p.ends) {
        if (!e->at.contains(r.left_x, r.left_y)) continue;
        if (r.back_on && form.rule.stops(r.left_y)) {
            std::snprintf(t, sizeof t,
                          "left it at the %s's %s at (%d, %d), where the rules stop the ball, and went back onto "
                          "it by itself",
                          ramp, e->name, r.left_x, r.left_y);
            return t;
        }
        if (e->means == EndMeans::Hole || form.rule.stops(r.left_y) == (e->means == EndMeans::Stops)) return "";
        std::snprintf(t, sizeof t, "left it at the %s's %s at (%d, %d), where the rules %s the ball (%s), but it %s",
                      ramp, e->name, r.left_x, r.left_y, form.rule.stops(r.left_y) ? "stop" : "do not stop",
                      form.rule.text, means_text(e->means));
        return t;
    }
    const std::string ends =
        p.any_end ? std::string("an end of the table's ramps") : std::string("the ") + p.ends[0].end->name;
    std::snprintf(t, sizeof t, "left the ramp level at (%d, %d), not at %s", r.left_x, r.left_y, ends.c_str());
    return t;
}

}  // namespace

void expect_ramp_ends(const engine::TableDef& def, const std::vector<Ramp>& ramps, const RampEndsForm& form) {
    std::vector<EndOf> ends;
    for (const Ramp& r : ramps) {
        ends.push_back({r.name, &r.mouth});
        if (r.far_end.name[0] != 0) ends.push_back({r.name, &r.far_end});
    }
    std::vector<RampBall> balls;
    for (const Ramp& r : ramps) {
        std::printf("%s: the %s %s; ", r.name, r.mouth.name, means_text(r.mouth.means));
        if (r.far_end.name[0] != 0) std::printf("the %s %s\n", r.far_end.name, means_text(r.far_end.means));
        else std::printf("a dead end\n");
        for (RampBall& b : balls_of(r, ends)) balls.push_back(std::move(b));
    }
    const std::vector<BallRun> runs = run_balls(def, balls, form);
    // Each group of balls (a ramp's balls rolled back, its shot up the mouth, its steep shots)
    // is one check: it fails when one of its balls fails.
    size_t first = 0;
    uint32_t failed = 0, entered = 0;
    std::string faults;
    for (size_t i = 0; i < runs.size() && i < balls.size(); ++i) {
        const RampBall& p = balls[i];
        const BallRun& r = runs[i];
        const std::string fault = fault_of(p, r, form);
        char shown[100];
        if (r.left) std::snprintf(shown, sizeof shown, "left the ramp level at (%d, %d)", r.left_x, r.left_y);
        else if (r.in_lane) std::snprintf(shown, sizeof shown, "rolled into the shooter lane on the ramp level");
        else std::snprintf(shown, sizeof shown, "did not come onto the ramp level");
        if (!p.side_shot || !fault.empty())
            std::printf("  %s: %s\n", p.what.c_str(), fault.empty() ? shown : fault.c_str());
        if (r.entered) ++entered;
        if (!fault.empty()) {
            if (++failed <= 3) faults += "; " + p.what + ": " + fault;
        }
        if (i + 1 < balls.size() && balls[i + 1].group == p.group) continue;
        const uint32_t n = uint32_t(i + 1 - first);
        if (p.side_shot) std::printf("  %u steep shots into the mouth, %u of them onto the ramp level\n", n, entered);
        judge_check(p.group + ": " + std::to_string(failed) + " of " + std::to_string(n) + " balls failed" + faults,
                    failed != 0, p.known);
        first = i + 1;
        failed = entered = 0;
        faults.clear();
    }
}

}  // namespace rztest
