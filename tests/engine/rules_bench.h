// A table's rules on a loaded program image, without the main loop: trigger colours are
// handed on as the scan of a ball slot hands them, frame by frame. Each table's rule tests
// build on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/game.h"
#include "scan_ball.h"
#include "support.h"

namespace rztest {

// A ball as the tests hold it between frames; the handlers see it as CurrentBall.
using BenchBall = ScanBall;

BenchBall bench_ball(int x, int y, int vx = 0, int vy = 0, uint8_t level = 0);
// The same ball with its level named before its speed.
inline BenchBall ball_at(int x, int y, uint8_t level = 0, int vx = 0, int vy = 0) {
    return bench_ball(x, y, vx, vy, level);
}

struct RulesBench {
    // How the bench hands a colour on.
    enum class Contact {
        dispatch,          // the dispatcher: its filter, the handler, the rules tail
        handler_and_tail,  // the colour's handler, unfiltered, then the rules tail
        handler,           // the colour's handler alone
    };
    // The slot a call is made for when none is named: the one being scanned (scan_slot).
    static constexpr int kScannedSlot = -1;

    // A loaded program for `players` players ('1'-'4', or 'D' for a demo) of `balls` balls
    // each, read from its command line; ball slot 0 is active, low on the table, and the
    // map is the program's picture.
    explicit RulesBench(const engine::TableDef& def, char players = '1', char balls = '3');

    // A colour handed on once as `contact` says, as the scan of ball `slot` makes the call:
    // the slot holds the ball (active, with its place, speed and level) and takes back what
    // the call changed; then the holes that lost that slot's ball let it go.
    void hit(BenchBall& b, uint8_t colour, int slot = kScannedSlot) { hit_as(contact, b, colour, slot); }
    // The same through the dispatcher, whatever `contact` says.
    void dispatch(BenchBall& b, uint8_t colour, int slot = kScannedSlot) { hit_as(Contact::dispatch, b, colour, slot); }
    void hit_as(Contact how, BenchBall& b, uint8_t colour, int slot = kScannedSlot);
    // One frame for a ball that stays over `colour`: the table's frame rules, the cooldown
    // and dispatch lock counted down, then the contact when the scan would make it (the
    // ball's cooldown is 0 or the colour is exempt from it, and the lock, where the table
    // has one, is 0).
    void frame(BenchBall& b, uint8_t colour, int slot = kScannedSlot);
    // Frames until a held ball is ejected (its velocity set again), at most `limit`;
    // returns the frames run.
    int frames_until_eject(BenchBall& b, uint8_t colour, int limit = 200);
    // Frames of the table's frame rules alone.
    void frames(int n);

    uint32_t score() const { return g.PlayerState.score(); }
    uint8_t lamp(int n) const { return g.PlayerState.lamp_list()[n]; }
    // The map's colour at a point of the table.
    uint8_t map_at(int x, int y) const;
    // A registered variable's value; throws when there is none of that name.
    uint32_t var(const std::string& name) const;
    // A palette entry's colour as last written (6-bit components).
    std::array<uint8_t, 3> palette(int colour) const;

    RulesBench(const RulesBench&) = delete;
    RulesBench& operator=(const RulesBench&) = delete;

    TableRun run;
    engine::Game& g;
    Contact contact = Contact::dispatch;
    // Whether the calls and frames count the game's one element cooldown for all balls
    // (the ball's own is then a copy of it) rather than each ball's own.
    bool shared_cooldown = false;
};

// A rule field set by its registered name: the value, and where it must land in PlayerState
// (byte offset and width, low byte first).
struct FieldAt {
    const char* name;
    int64_t value;
    size_t at;
    size_t width;
};
// Sets each field by its name and expects its value at its place in PlayerState.
void expect_fields_in_player_state(engine::Game& g, std::span<const FieldAt> fields);
// Expects each name to be a registered variable that can be set (to 1).
void expect_settable(engine::Game& g, std::initializer_list<const char*> names);

// The bench for one table: its definition, its rules object `r` and the current player's
// rule fields `f` (a view of PlayerState).
template <const engine::TableDef& (*Definition)(), auto RulesOf, typename Fields>
struct TableBench : RulesBench {
    using Rules = std::remove_reference_t<decltype(RulesOf(std::declval<engine::Game&>()))>;

    explicit TableBench(char players = '1', char balls = '3')
        : RulesBench(Definition(), players, balls), r(RulesOf(g)), f(g.PlayerState) {}

    // The message the rules showed last (tables whose rules keep it as `shown`).
    const std::string& text() const { return r.shown.text; }

    Rules& r;
    Fields f;
};

}  // namespace rztest
