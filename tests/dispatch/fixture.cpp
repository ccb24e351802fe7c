/*
 * Sets up the dispatch tests: a table program loaded with a launcher tail, its map filled with
 * colour 10h so that a test can paint elements by hand, and a one-ball frame step that counts the
 * cooldown down and then scans. It also builds a test table whose jump table sends every colour
 * except B0h to a handler that logs the colour into RecordingRules. recorder() finds those rules
 * by casting the game's rules object, which the table's make_rules creates for each game.
 */
#include "fixture.h"

#include "engine/dispatch.h"
#include "engine/main_loop.h"

namespace dtest {

Loaded::Loaded(const engine::TableDef& def, char players, char balls)
    : run(def, rztest::launcher_tail(players, rztest::kDriverAt, rztest::kBankAt, balls)) {
    engine::Game& game = g();
    // Reads the tail passed to run first, so the players and balls take effect before the map is
    // set up.
    engine::read_command_line(game);
    game.map_segment = game.picture_segment;
    // 0xFA0 segment units of 16 bytes come to 64000 bytes, exactly 320 × 200 one-byte cells.
    game.map_segment_lower = uint16_t(game.picture_segment + 0xFA0);
    // Every cell of the 320 × 400 map starts as colour 10h, so only the cells a test paints
    // differ.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x) engine::set_map_colour(game, x, y, 0x10);
}

// Paints the w × h block whose top-left cell is (x, y); a zero or negative width or height paints
// nothing, and bounds are left to set_map_colour.
void Loaded::paint(int x, int y, int w, int h, uint8_t colour) {
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c) engine::set_map_colour(g(), c, r, colour);
}

void Loaded::scan_slot(int s) {
    engine::Game& game = g();
    engine::BallSlotBlock& b = game.BallSlot;
    // Second-series tables keep a cooldown for each slot, first-series ones a single count for the
    // game.
    const bool second = !game.first_series();
    // The frame's cooldown count, then the main loop's scan of the slot.
    if (second) {
        // Counts down only while non-zero, so the count stops at 0.
        if (b.element_cooldown[s]) --b.element_cooldown[s];
    } else if (game.element_cooldown) {
        --game.element_cooldown;
    }
    // Because the countdown runs first, a cooldown of 1 is already 0 when this frame's scan runs.
    engine::scan_ball(game, s);
}

// The cast is unchecked, so it holds only for games built from recording_table, whose make_rules
// creates RecordingRules.
RecordingRules& recorder(engine::Game& g) { return static_cast<RecordingRules&>(*g.rules); }

void recording_handler(engine::Game& g, uint8_t colour) {
    RecordingRules& r = recorder(g);
    r.handled.push_back(colour);
    // Only the colour named in cooldown_for sets the game-wide cooldown, to 5.
    if (colour == r.cooldown_for) g.element_cooldown = 5;
}

namespace {
engine::TriggerJumpTable make_recording_table() {
    engine::TriggerJumpTable t{};
    // Entries are indexed by colour minus kFirstJumpColour, and all start as the recording
    // handler.
    for (auto& h : t) h = recording_handler;
    t[0xB0 - engine::kFirstJumpColour] = nullptr;  // B0h: no element
    return t;
}
// Built once; recording_table keeps only its address, so it must outlive each TableDef made from
// it.
const engine::TriggerJumpTable kRecordingJumps = make_recording_table();
}  // namespace

engine::TableDef recording_table(engine::Series series) {
    engine::TableDef d = series == engine::Series::Second ? engine::second_series_table("plombar", "TEST")
                                                          : engine::first_series_table("grellin", "TEST");
    d.player_state_size = 143;
    d.lamp_count = 63;
    d.scan_bands = {{{0x97, 0xAF, 0xD0}, {0xA7, 0xAF, 0xD0}}};
    d.trigger_filter = {0xAA, {0xC2, 0xC3}, {0xC9}};
    d.trigger_jump_table = &kRecordingJumps;
    // Each game made from this definition gets its own fresh RecordingRules.
    d.make_rules = [] { return std::unique_ptr<engine::TableRules>(new RecordingRules); };
    return d;
}

}  // namespace dtest
