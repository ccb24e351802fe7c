// Any value of any named variable is safe: every variable of every table is set, in turn, to
// each of a few telling values for a few frames of a game being played (flippers, the
// plunger), then put back; once without the sound driver (so the speaker plays) and once
// with it. No value may crash the program, make it read or
// write outside what it owns (the sanitizer build runs this too) or keep it from leaving
// through its exit path.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support.h"
#include "tables/braskett/braskett.h"
#include "tables/delvane/delvane.h"
#include "tables/grellin/grellin.h"
#include "tables/heskett/heskett.h"
#include "tables/kestrill/kestrill.h"
#include "tables/murrel/murrel.h"
#include "tables/plombar/plombar.h"
#include "tables/quorvel/quorvel.h"
#include "tables/temlow/temlow.h"
#include "tables/vorlan/vorlan.h"
#include "tables/zirawen/zirawen.h"

namespace {

constexpr int64_t kValues[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF};
constexpr uint64_t kFirstSet = 230;     // the game has begun (space at 200)
constexpr uint64_t kFramesEach = 3;     // frames a value stays before it is put back
constexpr uint64_t kWayOut = 600;       // frames the program has to leave once asked

// The values a variable of this width is set to: the list and, wider than 16 bits, all ones.
std::vector<int64_t> values_for(uint8_t width) {
    std::vector<int64_t> v(std::begin(kValues), std::end(kValues));
    if (width == 4) v.push_back(0xFFFFFFFF);
    return v;
}

struct Pair {
    size_t var;
    int64_t value;
};

// The launcher's tail; without the driver its address is made unreadable and the speaker plays.
std::string tail(bool driver) {
    std::string t = rztest::launcher_tail('1', rztest::kDriverAt, rztest::kBankAt);
    if (!driver) t[2] = 'Z';
    return t;
}

constexpr uint8_t kSpace = 0x39, kLeftShift = 0x2A, kRightShift = 0x36;

// Runs `def` from pair `next` on, one pair each kFramesEach frames, until the pairs are done
// or a value ends the game's run; returns the index of the first pair not yet set.
size_t sweep_run(const engine::TableDef& def, bool driver, const std::vector<Pair>& pairs, size_t next,
                 int& exit_code) {
    rztest::TableRun run(def, tail(driver));
    engine::Game& g = *run.g;
    const std::vector<engine::VarRegistry::Entry> vars = g.vars.entries();
    const engine::VarRegistry::Entry* held = nullptr;
    int64_t saved = 0;
    uint64_t quit_at = 0;
    uint32_t seed = uint32_t(next) + 1;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    run.host.frame_limit = UINT64_MAX;
    run.host.each_frame = [&](plat::Machine& m, uint64_t frame) {
        // The game begins; the plunger is pulled and let go, the flippers flap.
        auto key = [&](uint8_t code) { m.queue_key_bytes(plat::KeyBytes{1, {code, 0}}); };
        if (frame == 200) {
            key(kSpace);
            key(kSpace | 0x80);
        }
        if (frame > 200 && frame % 300 == 0) key(kSpace);
        if (frame > 200 && frame % 300 == 40) key(kSpace | 0x80);
        if (frame % 37 == 0) key(kLeftShift);
        if (frame % 37 == 9) key(kLeftShift | 0x80);
        if (frame % 53 == 0) key(kRightShift);
        if (frame % 53 == 11) key(kRightShift | 0x80);
        // Now and then the ball is thrown somewhere on the table, so it never rests for long.
        if (frame > 200 && frame % 120 == 0) {
            engine::BallSlotBlock& b = g.BallSlot;
            b.active[0] = 1;
            b.x[0] = int16_t(20 + rnd() % 280);
            b.y[0] = int16_t(20 + rnd() % 360);
            b.vx[0] = int16_t(int(rnd() % 2001) - 1000);
            b.vy[0] = int16_t(int(rnd() % 2001) - 1000);
        }
        if (quit_at) {
            if (frame > quit_at + kWayOut) throw plat::HostAbort{3, "the program did not leave"};
            return;
        }
        if (frame < kFirstSet || (frame - kFirstSet) % kFramesEach != 0) return;
        if (held) engine::VarRegistry::write(*held, saved);
        held = nullptr;
        g.balls_per_game = 0;  // the game outlasts the sweep
        if (next == pairs.size()) {
            quit_at = frame;
            m.request_quit();
            return;
        }
        const Pair& p = pairs[next++];
        held = &vars[p.var];
        saved = engine::VarRegistry::read(*held);
        engine::VarRegistry::write(*held, p.value);
    };
    try {
        exit_code = run.run();
    } catch (const plat::HostAbort& a) {
        ADD_FAILURE() << def.name << ": " << a.reason << " (last set: "
                      << (next ? vars[pairs[next - 1].var].name + " = " + std::to_string(pairs[next - 1].value) : "-")
                      << ")";
        exit_code = -1;
        return pairs.size();
    }
    return next;
}

using DefOf = const engine::TableDef& (*)();

class VariablesSweep : public ::testing::TestWithParam<DefOf> {};

TEST_P(VariablesSweep, NoValueOfAnyNamedVariableHurtsTheTable) {
    const engine::TableDef def = GetParam()();
    std::vector<Pair> pairs;
    {
        rztest::TableRun probe(def, tail(true));
        const auto& entries = probe.g->vars.entries();
        for (size_t i = 0; i < entries.size(); ++i)
            for (int64_t v : values_for(entries[i].width)) pairs.push_back({i, v});
    }
    ASSERT_FALSE(pairs.empty());
    for (bool driver : {false, true}) {
        SCOPED_TRACE(driver ? "with the driver" : "without the driver");
        size_t next = 0;
        while (next < pairs.size()) {
            int code = -1;
            const size_t from = next;
            next = sweep_run(def, driver, pairs, next, code);
            // A run a value ended (a quit, a game over) still left through the exit path.
            EXPECT_EQ(code, 0) << "from pair " << from;
            if (next == from) next = from + 1;  // a value that ends the run at once is passed
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, VariablesSweep,
                         ::testing::Values(tables::plombar::definition, tables::kestrill::definition,
                                           tables::vorlan::definition, tables::zirawen::definition,
                                           tables::delvane::definition, tables::grellin::definition,
                                           tables::quorvel::definition, tables::braskett::definition,
                                           tables::murrel::definition, tables::temlow::definition,
                                           tables::heskett::definition),
                         [](const ::testing::TestParamInfo<DefOf>& info) { return std::string(info.param().name); });

}  // namespace
