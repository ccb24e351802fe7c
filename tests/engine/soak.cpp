/*
 * Plays one table program for a set number of frames with input from a seeded pseudo-random
 * stream. The input is play keys held and released, a start tap, and now and then a pause, quit or
 * tracking prompt answered 20 frames later. Balls are also written straight into random slots. All
 * of it runs in the per-frame hook that the host calls on each retrace, which also asks the
 * program to quit at the last frame.
 */
#include "soak.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support.h"

namespace rztest {

namespace {

constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36, kSpace = 0x39, kZ = 0x2C, kComma = 0x33, kSlash = 0x35,
                  kP = 0x19, kA = 0x1E, kEsc = 0x01, kN = 0x31, kT = 0x14, kF = 0x21;
constexpr uint8_t kPlayKeys[] = {kLeftShift, kRightShift, kSpace, kZ, kComma, kSlash};

// A linear congruential generator that wraps mod 2^32; next drops the low 8 bits, whose periods
// are short. range needs hi >= lo: range(-40, 360) takes next() % 401 and adds -40.
struct Random {
    uint32_t state;
    uint32_t next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
    bool one_in(uint32_t n) { return next() % n == 0; }
};

}  // namespace

SoakResult soak(const engine::TableDef& def, uint32_t seed, uint64_t frames, int slots) {
    TableRun run(def, launcher_tail('1', kDriverAt, kBankAt, '3'));
    engine::Game& g = *run.g;
    SoakResult result;
    Random rnd{seed};
    // The program gets 3000 frames after the quit request; past that on_retrace throws HostAbort
    // and exit_code is -1.
    run.host.frame_limit = frames + 3000;
    bool held[sizeof kPlayKeys] = {};
    // answer_at is the frame at which the pending prompt's answer is tapped; while it is at or
    // after the current frame, a prompt is waiting.
    uint64_t answer_at = 0;
    uint8_t answer = 0;
    run.host.each_frame = [&](plat::Machine& m, uint64_t frame) {
        result.frames = frame;
        g.balls_per_game = 0;  // 256 balls: the game outlasts the soak
        auto tap = [&](uint8_t code) {
            m.queue_key_bytes(plat::KeyBytes{1, {code, 0}});
            m.queue_key_bytes(plat::KeyBytes{1, {uint8_t(code | 0x80), 0}});
            ++result.keys;
        };
        if (frame == frames) m.request_quit();
        // From the quit request on no input is sent, but frames still records each retrace.
        if (frame >= frames) return;
        if (answer_at == frame) tap(answer);
        // The game begins at once; then the play keys go down and up at random.
        if (frame == 200) tap(kSpace);
        // Each frame, each free key goes down with chance 1 in 40 and each held key comes up with
        // chance 1 in 12; releases are not counted in keys.
        for (size_t k = 0; k < sizeof kPlayKeys; ++k) {
            if (!held[k] && rnd.one_in(40)) {
                // No key goes down while a prompt waits for its answer (Z would leave the
                // quit prompt of the first series).
                if (answer_at >= frame) continue;
                m.queue_key_bytes(plat::KeyBytes{1, {kPlayKeys[k], 0}});
                held[k] = true;
                ++result.keys;
            } else if (held[k] && rnd.one_in(12)) {
                m.queue_key_bytes(plat::KeyBytes{1, {uint8_t(kPlayKeys[k] | 0x80), 0}});
                held[k] = false;
            }
        }
        // One prompt at a time: P tapped at frame 1000 sets answer_at to 1020, and up to that
        // frame no new prompt or key press starts.
        if (answer_at < frame) {
            if (rnd.one_in(4000)) {  // pause, and another key ends it
                tap(kP);
                answer = kA;
                answer_at = frame + 20;
            } else if (rnd.one_in(5000)) {  // the quit prompt, answered N
                tap(kEsc);
                answer = kN;
                answer_at = frame + 20;
            } else if (rnd.one_in(6000)) {  // the tracking menu, answered F
                tap(kT);
                answer = kF;
                answer_at = frame + 20;
            }
        }
        if (rnd.one_in(300)) {
            // slots is clamped to 1..kSlots, so 0 still uses slot 0.
            const int s = rnd.range(0, std::clamp(slots, 1, engine::BallSlotBlock::kSlots) - 1);
            engine::BallSlotBlock& b = g.BallSlot;
            b.active[s] = 1;
            b.x[s] = int16_t(rnd.range(-40, 360));
            b.y[s] = int16_t(rnd.range(-40, 440));
            b.vx[s] = int16_t(rnd.range(-1500, 1500));
            b.vy[s] = int16_t(rnd.range(-1500, 1500));
            b.level[s] = uint16_t(rnd.range(0, 1));
            ++result.placements;
        }
    };
    try {
        result.exit_code = run.run();
    } catch (const plat::HostAbort&) {
        result.exit_code = -1;
    }
    return result;
}

void expect_soak_ends_through_exit(const engine::TableDef& def, uint32_t seed, uint64_t frames, int slots) {
    const SoakResult r = soak(def, seed, frames, slots);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_GE(r.frames, frames);
    // At 1 in 300 per frame, more than 100 placements needs on average over 30000 frames.
    EXPECT_GT(r.placements, 100u);
    EXPECT_GT(r.keys, 1000u);
}

}  // namespace rztest
