// A driver image and a player image in memory whose entries are native code that records
// every call, for the sound library's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"
#include "sound/driver_interface.h"

namespace soundtest {

using plat::FarPtr;

// One entry into a fake image: which of the two entries was taken, and the registers as they were
// when it was entered. They are copied into the log before the fake writes its answers, so tests
// see what the library passed.
struct Call {
    bool player;  // a call to the player entry (else the driver)
    plat::Regs regs;
};

// The constructor writes entry offsets into both image headers and registers native handlers at
// segment:entry. Only the driver entry and the first player entry get a handler; kPlayerSecondOff
// is written to the header but has no code behind it.
struct FakeImages {
    static constexpr uint16_t kDriverEntryOff = 0x0100;
    static constexpr uint16_t kPlayerEntryOff = 0x0200;
    static constexpr uint16_t kPlayerSecondOff = 0x0210;
    static constexpr uint16_t kPlayerDataOff = 0x0400;
    static constexpr uint16_t kArrayOff = 0x0600;
    static constexpr uint16_t kStride = 0x20;

    plat::Machine& m;
    FarPtr driver, player;
    std::vector<Call> calls;
    // Answers of the fake driver.
    uint16_t memory_type = 0;
    uint32_t init_value = 0x12345678;
    uint16_t init_result = 0x0042;
    uint8_t voice = 5;
    // Card memory is handed out by a bump pointer. Each function 17h returns card_next and
    // advances it by the size, and freed card memory is never reused, so every address handed out
    // stays unique.
    uint32_t card_next = 0x10000;   // next card address handed out
    uint32_t card_left = 0x100000;  // card bytes left
    uint32_t player_result = 0xCAFEF00D;
    std::map<uint32_t, uint32_t> card_blocks;  // live card memory: address -> size
    int bad_card_frees = 0;                    // frees of card memory not handed out
    std::function<void(const plat::Regs&)> on_driver;  // extra hook

    FakeImages(plat::Machine& machine, plat::Dos& dos) : m(machine) {
        driver = FarPtr(dos.alloc(0x40), 0);
        player = FarPtr(dos.alloc(0x80), 0);
        m.wr16(driver + 0x28, kDriverEntryOff);
        m.wr16(player + 0x28, kPlayerEntryOff);
        m.wr16(player + 0x2C, kPlayerSecondOff);
        m.wr16(player + 0x50, kPlayerDataOff);
        m.wr16(player + 0x54, kStride);
        m.wr16(player + 0x58, kArrayOff);
        m.register_code("test driver", [this](plat::Regs& r) { driver_call(r); }, FarPtr(driver.seg, kDriverEntryOff));
        m.register_code("test player", [this](plat::Regs& r) { player_call(r); }, FarPtr(player.seg, kPlayerEntryOff));
    }

    void driver_call(plat::Regs& r) {
        calls.push_back({false, r});
        if (on_driver) on_driver(r);
        // The function number comes from BX. Functions not listed leave the registers untouched,
        // so the caller gets back the values it passed.
        switch (r.bx()) {
        case 0x00: r.esi = memory_type; r.edi = init_value; r.eax = init_result; break;
        case 0x0C: r.eax = 0xFFFF0000u | voice; break;
        case 0x13: r.eax = 0xAB77; break;
        case 0x16: r.ecx = 0x1616; break;
        case 0x19: r.ecx = 0x1919; break;
        case 0x17:
            // The request is refused with EAX = FFFFFFFFh when it is larger than what is left, and
            // card_next and card_left stay unchanged. For example, with card_left 100 a request of
            // 300 fails.
            if (r.ecx > card_left) { r.eax = 0xFFFFFFFFu; break; }
            r.eax = card_next;
            card_blocks[card_next] = r.ecx;
            card_next += r.ecx;
            card_left -= r.ecx;
            break;
        case 0x18:
            // A free counts as bad unless EAX names a live block and ECX gives exactly its size.
            // The entry is erased either way, so freeing the same address a second time is
            // counted.
            if (card_blocks.count(r.eax) == 0 || card_blocks[r.eax] != r.ecx) ++bad_card_frees;
            card_blocks.erase(r.eax);
            break;
        default: break;
        }
    }
    void player_call(plat::Regs& r) {
        calls.push_back({true, r});
        if (r.bx() == 1) r.eax = player_result;
    }
    std::vector<uint16_t> driver_functions() const {
        std::vector<uint16_t> f;
        for (const Call& c : calls)
            if (!c.player) f.push_back(c.regs.bx());
        return f;
    }
    // Searches from the newest call backwards, so the latest matching driver call wins, and
    // returns nullptr when there is none. The pointer points into `calls` and goes stale when
    // `calls` grows or is cleared.
    const Call* last_driver(uint16_t function) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (!it->player && it->regs.bx() == function) return &*it;
        return nullptr;
    }
};

}  // namespace soundtest
