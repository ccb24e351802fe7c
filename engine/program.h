// A table program as its host runs it: the engine with one table's definition.
#pragma once

#include <memory>

#include "hosts/program.h"

namespace engine {

// engine/game.h and engine/table_def.h: not included here, as every table's program entry
// reads this header.
struct Game;
struct TableDef;

class TableProgram : public host::Program {
public:
    explicit TableProgram(const TableDef& def);
    ~TableProgram() override;

    std::string name() const override;
    void run(plat::Machine& m, plat::Dos& dos) override;
    bool refuses_to_start(plat::Machine& m, plat::Dos& dos) override;
    void dump_state(host::JsonWriter& w) override;
    bool set_variable(std::string_view name, int64_t value) override;
    bool put_ball(const host::BallPut& b) override;
    bool read_map(std::vector<uint8_t>& out) override;

    // The state of the current run (null before run).
    Game* game() { return game_.get(); }

private:
    const TableDef& def_;
    std::unique_ptr<Game> game_;
};

// Writes the harness fields of a game's state.
void dump_game(Game& g, host::JsonWriter& w);

}  // namespace engine
