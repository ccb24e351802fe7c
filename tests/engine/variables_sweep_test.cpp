// Any value of any named variable is safe: every variable of every table is set, in turn, to
// each of a few telling values for a few frames of a game being played (flippers, the
// plunger), then put back; once without the sound driver (so the speaker plays) and once
// with it. Then each value of the variables the rules read (the table's own and the modes,
// balls and bonus counts of the engine) is held while the ball is put on every element of
// the table in turn, twice: every trigger colour with a handler and every hook colour,
// staying in a hole until it pays. No value may crash the program, make it read or write outside what it
// owns (the sanitizer build runs this too) or keep it from leaving through its exit path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dispatch.h"
#include "engine/kickout.h"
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

// ---------------------------------------------------------------- the ball on every element

struct Place {
    int16_t x, y;
    uint8_t level;
};

// Where the ball is put: for every trigger colour with a handler and every hook colour that
// the map shows, its box centred on the leftmost and the rightmost point of that colour and
// on its middle point in each band of 64 columns where it stands (one colour can stand for
// elements told apart by x).
std::vector<Place> element_places(engine::Game& g) {
    const engine::TableDef& def = g.table;
    std::vector<uint8_t> colours;
    if (def.trigger_jump_table)
        for (int c = std::max<int>(def.trigger_filter.lowest, engine::kFirstJumpColour); c <= 0xFF; ++c)
            if ((*def.trigger_jump_table)[size_t(c - engine::kFirstJumpColour)] != engine::no_element_handler)
                colours.push_back(uint8_t(c));
    // Only hook colours inside the wall band count.
    for (int c = std::max(def.physics.hook_lo, def.physics.wall_lo); c <= def.physics.hook_hi; ++c)
        if (std::find(colours.begin(), colours.end(), uint8_t(c)) == colours.end()) colours.push_back(uint8_t(c));
    std::vector<Place> places;
    for (uint8_t c : colours) {
        // Its leftmost and rightmost points and its middle point in each band of 64 columns.
        std::vector<std::pair<int, int>> band[5];
        std::pair<int, int> left{1000, 0}, right{-1, 0};
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 320; ++x)
                if (engine::map_colour(g, x, y) == c) {
                    band[x / 64].push_back({x, y});
                    if (x < left.first) left = {x, y};
                    if (x > right.first) right = {x, y};
                }
        if (right.first < 0) continue;
        const uint8_t level = def.trigger_filter.upper_level.contains(c) ? 1 : 0;
        auto put = [&](std::pair<int, int> p) { places.push_back({int16_t(p.first - 7), int16_t(p.second - 7), level}); };
        put(left);
        for (const auto& b : band)
            if (!b.empty()) put(b[b.size() / 2]);
        put(right);
    }
    return places;
}

// Frames the ball stays on a place, and at most in a hole that holds it; the places are
// visited twice, so that what one element lights another can collect.
constexpr int kFramesOnPlace = 2, kFramesInHole = 12;
constexpr size_t kRounds = 2;

// Runs `def` from pair `next` on: each value held while the ball visits every place, until
// the pairs are done or a value ends the game's run; returns the index of the first pair not
// yet done.
size_t tour_run(const engine::TableDef& def, bool driver, const std::vector<std::string>& names,
                const std::vector<Pair>& pairs, size_t next, int& exit_code) {
    rztest::TableRun run(def, tail(driver));
    engine::Game& g = *run.g;
    std::vector<Place> places;
    const engine::VarRegistry::Entry* held = nullptr;
    int64_t saved = 0;
    size_t place = 0;
    int on_place = 0;
    uint64_t quit_at = 0;
    bool places_found = false;
    auto put_ball = [&] {
        const Place& p = places[place % places.size()];
        engine::BallSlotBlock& b = g.BallSlot;
        b.active[0] = 1;
        b.x[0] = p.x;
        b.y[0] = p.y;
        b.vx[0] = b.vy[0] = 0;
        b.level[0] = p.level;
        b.element_cooldown[0] = 0;
        g.element_cooldown = 0;
        g.dispatch_lock = 0;
        on_place = 0;
    };
    run.host.frame_limit = UINT64_MAX;
    run.host.each_frame = [&](plat::Machine& m, uint64_t frame) {
        if (frame == 200) {
            m.queue_key_bytes(plat::KeyBytes{1, {kSpace, 0}});
            m.queue_key_bytes(plat::KeyBytes{1, {uint8_t(kSpace | 0x80), 0}});
        }
        if (quit_at) {
            if (frame > quit_at + kWayOut) throw plat::HostAbort{3, "the program did not leave"};
            return;
        }
        if (frame < kFirstSet) return;
        if (!places_found) {
            places = element_places(g);
            places_found = true;
            if (places.empty()) throw plat::HostAbort{3, "no element on the map"};
        }
        g.balls_per_game = 0;  // the game outlasts the sweep
        if (held) {
            engine::VarRegistry::write(*held, pairs[next - 1].value);  // held, whatever the rules did
            ++on_place;
            const bool stay = on_place < kFramesOnPlace || (engine::a_hole_holds_a_ball(g) && on_place < kFramesInHole);
            if (stay) return;
            if (++place < kRounds * places.size()) {
                put_ball();
                return;
            }
            engine::VarRegistry::write(*held, saved);
            held = nullptr;
        }
        if (next == pairs.size()) {
            quit_at = frame;
            m.request_quit();
            return;
        }
        const Pair& p = pairs[next++];
        held = g.vars.find(names[p.var]);
        if (!held) throw plat::HostAbort{3, "no variable " + names[p.var]};
        saved = engine::VarRegistry::read(*held);
        engine::VarRegistry::write(*held, p.value);
        place = 0;
        put_ball();
    };
    try {
        exit_code = run.run();
    } catch (const plat::HostAbort& a) {
        ADD_FAILURE() << def.name << ": " << a.reason << " (held: "
                      << (next ? names[pairs[next - 1].var] + " = " + std::to_string(pairs[next - 1].value) : "-")
                      << ")";
        exit_code = -1;
        return pairs.size();
    }
    return next;
}

// The engine's variables that the rules read besides their own.
bool read_by_the_rules(const std::string& name) {
    static const char* const kNames[] = {"current_player", "ball_number", "extra_ball", "timed_mode",
                                         "mode_seconds",   "mode_tick",   "player_count"};
    for (const char* n : kNames)
        if (name == n) return true;
    return name.rfind("bonus_counts[", 0) == 0;
}

// The values held while the ball visits the elements: those a variable of this width can
// tell apart; in the sanitizer build only 0 and all ones.
std::vector<int64_t> held_values_for(uint8_t width) {
    const int64_t ones = width >= 4 ? int64_t(0xFFFFFFFF) : (int64_t(1) << (8 * width)) - 1;
#ifdef __SANITIZE_ADDRESS__
    return {0, ones};
#else
    std::vector<int64_t> v;
    for (int64_t x : values_for(width))
        if (std::find(v.begin(), v.end(), x & ones) == v.end()) v.push_back(x & ones);
    return v;
#endif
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

TEST_P(VariablesSweep, NoHeldValueHurtsTheTableWhileTheBallVisitsEveryElement) {
    const engine::TableDef def = GetParam()();
    std::vector<std::string> names;
    std::vector<Pair> pairs;
    {
        rztest::TableRun probe(def, tail(true));
        engine::VarRegistry own;  // the table's own variables, as its rules name them
        probe.g->rules->register_variables(*probe.g, own);
        for (const auto& e : probe.g->vars.entries()) {
            if (!own.find(e.name) && !read_by_the_rules(e.name)) continue;
            for (int64_t v : held_values_for(e.width)) pairs.push_back({names.size(), v});
            names.push_back(e.name);
        }
    }
    ASSERT_FALSE(pairs.empty());
    {  // with the driver (the free sweep covers the speaker)
        const bool driver = true;
        size_t next = 0;
        while (next < pairs.size()) {
            int code = -1;
            const size_t from = next;
            next = tour_run(def, driver, names, pairs, next, code);
            EXPECT_EQ(code, 0) << "from pair " << from;
            if (next == from) next = from + 1;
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
