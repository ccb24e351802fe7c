// PLOMBAR's rules on the engine's rule bench: a contact calls the colour's handler alone.
#pragma once

#include "../engine/rules_bench.h"
#include "engine/kickout.h"
#include "tables/plombar/plombar.h"
#include "tables/plombar/rules.h"

namespace ptest {

using tables::plombar::Handler;

using Ball = rztest::BenchBall;
using rztest::ball_at;

struct Plombar : rztest::TableBench<tables::plombar::definition, tables::plombar::rules_of,
                                    tables::plombar::PlayerFields> {
    Plombar() {
        contact = Contact::handler;
        r.launch_rules(g);
    }
    // A frame in which the ball (moved to where `b` says) meets no element: the scan finds
    // the holes that lost their ball.
    void away_frame(const Ball& b) {
        r.frame_rules(g);
        ++g.scan_serial;
        g.CurrentBall = {b.x, b.y, b.vy, b.vx, b.level};
        engine::release_lost_holes(g, 0);
    }
};

}  // namespace ptest
