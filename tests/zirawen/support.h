// ZIRAWEN's rules on the engine's rule bench: a contact calls the colour's handler and the
// rules tail (`dispatch` goes through the dispatcher's filter first).
#pragma once

#include <vector>

#include "../engine/rules_bench.h"
#include "tables/zirawen/rules.h"
#include "tables/zirawen/zirawen.h"

namespace ztest {

using Ball = rztest::BenchBall;
using rztest::ball_at;

struct Zirawen : rztest::TableBench<tables::zirawen::definition, tables::zirawen::rules_of,
                                    tables::zirawen::PlayerFields> {
    explicit Zirawen(char players = '1') : TableBench(players) { contact = Contact::handler_and_tail; }

    // Frames of a ball resting in a hole until it is ejected (or `limit` frames): the frame
    // of the eject and the frames in which the score changed.
    struct Visit {
        int eject_frame = 0;
        std::vector<int> award_frames;
    };
    Visit visit(Ball& b, uint8_t colour, int limit = 400) {
        Visit v;
        uint32_t before = score();
        for (int n = 1; n <= limit; ++n) {
            frame(b, colour);
            if (score() != before) {
                v.award_frames.push_back(n);
                before = score();
            }
            if (b.override && (b.vx != 0 || b.vy != 0)) {
                v.eject_frame = n;
                return v;
            }
        }
        return v;
    }
    // Lights all six dinosaur lights and runs the rules tail (the next special event).
    void special_event() {
        r.dinosaur_bits = tables::zirawen::kAllDinosaurs;
        r.rules_tail(g);
    }
    const tables::shared::ShownMessage& shown() const { return r.shown; }
};

}  // namespace ztest
