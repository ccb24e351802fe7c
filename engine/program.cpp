/*
 * Adapts the engine to the host's program interface for one table definition. run builds a fresh
 * Game from the machine, DOS and definition, loads the picture and player state into it, then
 * hands control to table_main. The other host calls (state dump, variable setting, ball placement,
 * map reading) act on that Game and answer false, or give only the table name, while none exists
 * yet. refuses_to_start reads the command tail itself, so it can be asked before any Game is made.
 */
#include "engine/program.h"

#include <algorithm>

#include "display/table_art.h"
#include "engine/game.h"
#include "engine/startup.h"
#include "hosts/json.h"
#include "platform/dos.h"

namespace engine {

// Only a reference is kept, so the definition must outlive the program.
TableProgram::TableProgram(const TableDef& def) : def_(def) {}

TableProgram::~TableProgram() = default;

std::string TableProgram::name() const { return def_.name; }

void TableProgram::run(plat::Machine& m, plat::Dos& dos) {
    // Each run replaces the previous Game, so a pointer taken from game() before this call no
    // longer points at the current state.
    game_ = std::make_unique<Game>(m, dos, def_);
    load_program(*game_);
    table_main(*game_);
}

bool TableProgram::refuses_to_start(plat::Machine& m, plat::Dos& dos) {
    return start_form(m, dos.psp_segment(), def_) == StartForm::Refused;
}

void dump_game(Game& g, host::JsonWriter& w) {
    w.field("table", g.table.name);
    w.field("player_count", unsigned(g.player_count));
    w.field("current_player", unsigned(g.current_player));
    w.field("ball_number", unsigned(g.ball_number));
    w.key("scores");
    w.begin_array();
    // Players are numbered 1-4. The current player's score lives in PlayerState, and that player's
    // save area is not updated until a save, so that entry reads PlayerState. With current_player
    // 0, all four scores come from the save areas.
    for (unsigned p = 0; p < 4; ++p)
        w.value(int64_t(p + 1 == g.current_player ? g.PlayerState.score() : g.PlayerSaveAreas[p].score()));
    w.end_array();
    w.key("balls");
    w.begin_array();
    const BallSlotBlock& b = g.BallSlot;
    for (int s = 0; s < BallSlotBlock::kSlots; ++s) {
        w.begin_object();
        w.field("active", unsigned(b.active[s]));
        w.field("x", int(b.x[s]));
        w.field("y", int(b.y[s]));
        w.field("vx", int(b.vx[s]));
        w.field("vy", int(b.vy[s]));
        w.field("level", unsigned(b.level[s]));
        w.end_object();
    }
    w.end_array();
    w.key("lamps");
    w.begin_array();
    const uint8_t* lamps = g.PlayerState.lamp_list();
    // Byte 0 of the lamp list is the lamp order counter (load_program sets it to 1), so reading
    // starts at 1. It stops at the FFh end mark, or at the end of the block if no mark is found.
    for (size_t k = 1; k < PlayerStateBlock::kMaxSize - PlayerStateBlock::kLampList && lamps[k] != 0xFF; ++k)
        w.value(int64_t(lamps[k]));
    w.end_array();
    w.key("message");
    w.begin_object();
    w.field("text", std::string_view(g.message_text));
    w.field("effect", unsigned(g.dmd_effect));
    w.field("frame", unsigned(g.dmd_frame));
    w.end_object();
    w.field("tilted", unsigned(g.tilted));
    w.field("game_over", unsigned(g.game_over));
    w.field("timed_mode", unsigned(g.timed_mode));
    w.field("mode_seconds", unsigned(g.mode_seconds));
    w.key("sounds");
    w.begin_array();
    for (int s : g.sounds_played) w.value(int64_t(s));
    w.end_array();
    // Then every named variable (those written above only once).
    static constexpr std::string_view kWritten[] = {"player_count", "current_player", "ball_number",
                                                    "tilted", "game_over", "timed_mode", "mode_seconds"};
    for (const VarRegistry::Entry& e : g.vars.entries()) {
        if (std::find(std::begin(kWritten), std::end(kWritten), e.name) != std::end(kWritten)) continue;
        w.field(e.name, VarRegistry::read(e));
    }
}

void TableProgram::dump_state(host::JsonWriter& w) {
    // Before run there is no Game, so only the definition's name can be reported.
    if (!game_) {
        w.field("table", def_.name);
        return;
    }
    dump_game(*game_, w);
}

bool TableProgram::set_variable(std::string_view name, int64_t value) {
    // False both before run and when the registry does not accept the name or value.
    return game_ && game_->vars.set(name, value);
}

bool TableProgram::put_ball(const host::BallPut& p) {
    // The slot must be a valid ball slot; the host's values are truncated to 16 bits below.
    if (!game_ || p.slot < 0 || p.slot >= BallSlotBlock::kSlots) return false;
    BallSlotBlock& b = game_->BallSlot;
    b.active[p.slot] = 1;
    b.x[p.slot] = int16_t(p.x);
    b.y[p.slot] = int16_t(p.y);
    b.vx[p.slot] = int16_t(p.vx);
    b.vy[p.slot] = int16_t(p.vy);
    // Clearing the fractions places the ball exactly at the given whole coordinates.
    b.x_fraction[p.slot] = b.y_fraction[p.slot] = 0;
    b.level[p.slot] = uint16_t(p.level);
    return true;
}

bool TableProgram::read_map(std::vector<uint8_t>& out) {
    // picture_segment stays 0 until load_program has allocated and filled it.
    if (!game_ || game_->picture_segment == 0) return false;
    out.resize(display::kPictureBytes);
    game_->m.read_block(plat::FarPtr(game_->picture_segment, 0), out.data(), out.size());
    return true;
}

}  // namespace engine
