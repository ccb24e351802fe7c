// A table program on a private machine, for the engine tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/startup.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace rztest {

// Sees every retrace and collects what the program prints; stops a run that goes on too long.
class TestHost : public plat::Host {
public:
    std::string printed;
    std::function<void(plat::Machine&, uint64_t)> each_frame;
    uint64_t frame_limit = 2000;

    void on_retrace(plat::Machine& m, uint64_t frame) override;
    void on_print(std::string_view text) override { printed += text; }
};

// The launcher's command tail: player digit or 'D', the two far addresses, '@', balls,
// slope and option characters at their fixed positions.
std::string launcher_tail(char who, plat::FarPtr driver, plat::FarPtr bank, char balls = '3',
                          char slope = '1', char options = '1');

constexpr plat::FarPtr kDriverAt{0x0100, 0x0010};
constexpr plat::FarPtr kBankAt{0x0200, 0x0000};

// A driver stand-in at a far address that records every call's registers.
struct FakeDriver {
    FakeDriver(plat::Machine& m, plat::FarPtr at);
    std::vector<plat::Regs> calls;
    std::function<void(plat::Regs&)> on_call;
};

// A table program loaded with a command tail, not yet started; a driver stand-in waits at
// kDriverAt.
struct TableRun {
    TableRun(const engine::TableDef& def, const std::string& tail);
    // Runs table_main until the program ends; returns the exit code.
    int run();
    // Presses and releases a key (a scan code) at a frame.
    void key_at(uint64_t frame, uint8_t make_code);

    engine::TableDef def;  // a copy: the game keeps a reference to it
    plat::Machine m;
    plat::Dos dos{m};
    TestHost host;
    FakeDriver driver{m, kDriverAt};
    std::unique_ptr<engine::Game> g;
    std::vector<std::pair<uint64_t, uint8_t>> keys;  // frame, make code
};

}  // namespace rztest
