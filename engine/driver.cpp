/*
 * Wraps calls into the sound driver's far entry. Each wrapper fills the registers, call puts the
 * function number in BX and does nothing without a driver, and the thunk adjusts the registers
 * around the far call.
 */
#include "engine/driver.h"

#include "engine/game.h"

namespace engine {

void sound_driver_thunk(Game& g, plat::FarPtr entry, plat::Regs& r) {
    g.thunk_entry = entry;
    const uint16_t ds = r.ds;
    const uint32_t esi = r.esi, edi = r.edi;
    // For a sample, ES:DI is passed packed in ECX as segment:offset, with EAX 0 and DX 1.
    if (r.bx() == driver_fn::kPlaySample) {
        r.eax = 0;
        r.ecx = (uint32_t(r.es) << 16) | uint16_t(r.edi);
        r.edx = (r.edx & 0xFFFF0000u) | 1;
    }
    g.m.call_far(g.thunk_entry, r);
    // After the call, only DS and the low words of ESI and EDI are restored. AL keeps the driver's
    // answer.
    r.ds = ds;
    r.esi = (r.esi & 0xFFFF0000u) | uint16_t(esi);
    r.edi = (r.edi & 0xFFFF0000u) | uint16_t(edi);
}

namespace {
// One driver call with the function number in BX; none without the driver.
bool call(Game& g, uint16_t function, plat::Regs& r) {
    if (!g.driver_present) return false;
    r.ebx = (r.ebx & 0xFFFF0000u) | function;
    sound_driver_thunk(g, g.driver_entry, r);
    return true;
}
}  // namespace

void driver_music_off(Game& g) {
    plat::Regs r;
    r.set_ax(1);
    call(g, driver_fn::kMusicOff, r);
}

void driver_music_on(Game& g) {
    plat::Regs r;
    call(g, driver_fn::kMusicOn, r);
}

uint8_t driver_play_sample(Game& g, plat::FarPtr record) {
    plat::Regs r;
    r.es = record.seg;
    r.edi = record.off;
    if (!call(g, driver_fn::kPlaySample, r)) return 0xFF;
    return r.al();
}

void driver_stop_voice(Game& g, uint8_t voice) {
    plat::Regs r;
    r.set_ax(voice);
    call(g, driver_fn::kStopVoice, r);
}

void driver_stereo(Game& g, uint8_t voice, uint8_t position) {
    plat::Regs r;
    r.set_ax(voice);
    // Example: position 8 gives 0, 0 gives −128 (FF80h), and 16 gives 128.
    r.ecx = uint16_t(int16_t(16 * int(position) - 128));
    call(g, driver_fn::kStereo, r);
}

void driver_shutdown(Game& g) {
    plat::Regs r;
    call(g, driver_fn::kShutdown, r);
}

}  // namespace engine
