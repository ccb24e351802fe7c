/*
 * Test harness around one table program: a host that calls a per-frame hook and stops runaway
 * runs, the launcher's command tail, a run that feeds scheduled key taps, and a fake driver that
 * records its calls.
 */
#include "support.h"

#include "engine/timing.h"

namespace rztest {

void TestHost::on_retrace(plat::Machine& m, uint64_t frame) {
    // With limit 440, frame 441 throws.
    if (frame > frame_limit) throw plat::HostAbort{3, "test run did not end"};
    if (each_frame) each_frame(m, frame);
}

std::string launcher_tail(char who, plat::FarPtr driver, plat::FarPtr bank, char balls, char slope,
                          char options) {
    std::string t = " ";
    t += who;
    // Offset then segment, low byte first; each byte becomes two characters '0' + nibble, so 0x3C
    // gives '3' then '<'.
    for (plat::FarPtr p : {driver, bank})
        for (uint8_t b : {uint8_t(p.off), uint8_t(p.off >> 8), uint8_t(p.seg), uint8_t(p.seg >> 8)}) {
            t += char('0' + (b >> 4));
            t += char('0' + (b & 15));
        }
    t.resize(29, ' ');  // 93h-9Dh are not read
    t += '@';
    t += balls;
    t += slope;
    t += options;
    return t;
}

TableRun::TableRun(const engine::TableDef& table, const std::string& tail) : def(table) {
    m.set_host(&host);
    dos.setup_psp(tail);
    g = std::make_unique<engine::Game>(m, dos, def);
    engine::load_program(*g);
    host.each_frame = nullptr;
}

void TableRun::key_at(uint64_t frame, uint8_t make_code) { keys.push_back({frame, make_code}); }

int TableRun::run() {
    auto user = host.each_frame;
    // user is copied before host.each_frame is replaced, so the wrapper calls the test's hook and
    // not itself; each key goes down at its frame and up one frame later.
    host.each_frame = [this, user](plat::Machine& mm, uint64_t frame) {
        for (auto& [at, code] : keys) {
            if (at == frame) mm.queue_key_bytes(plat::KeyBytes{1, {code, 0}});
            if (at + 1 == frame) mm.queue_key_bytes(plat::KeyBytes{1, {uint8_t(code | 0x80), 0}});
        }
        if (user) user(mm, frame);
    };
    try {
        engine::table_main(*g);
    } catch (const plat::DosExit& e) {
        return e.code;
    }
    return -1;
}

FakeDriver::FakeDriver(plat::Machine& m, plat::FarPtr at) {
    // this is captured, so the FakeDriver must stay alive while the machine can call that code.
    m.register_code("test driver", [this](plat::Regs& r) {
        calls.push_back(r);
        if (on_call) on_call(r);
    }, at);
}

}  // namespace rztest
