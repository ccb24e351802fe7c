/*
 * Calls into a loaded sound driver image and music player image through far calls. Each wrapper
 * builds registers with the function number in EBX and the layer's data segment in DS, calls the
 * entry and hands back the registers as the code left them. vema_set_data_segment has to come
 * before any call, since every register set reads data_segment. vema_init has to come next,
 * because it fills the entry points and player addresses the other routines use. vema_start_song
 * finds a song, fills PlayerData, runs player functions 1 and 4 and then driver function 07h.
 */
#include "sound/driver_interface.h"

#include "sound/kxm.h"

namespace sound {

namespace {

// Every register other than EBX and DS keeps plat::Regs' default value.
plat::Regs regs_for(const VemaLayer& v, uint16_t function) {
    plat::Regs r;
    r.ebx = function;
    r.ds = v.state.data_segment;
    return r;
}

// The registers are taken by value and come back as the driver left them, so callers read results
// from the copy.
plat::Regs call_driver(VemaLayer& v, plat::Regs r) {
    v.m.call_far(v.state.driver_entry, r);
    return r;
}

plat::Regs call_plain(VemaLayer& v, uint16_t function) { return call_driver(v, regs_for(v, function)); }

plat::Regs call_ax(VemaLayer& v, uint16_t function, uint16_t ax) {
    plat::Regs r = regs_for(v, function);
    r.eax = ax;
    return call_driver(v, r);
}

plat::Regs call_ax_cx(VemaLayer& v, uint16_t function, uint16_t ax, uint32_t ecx) {
    plat::Regs r = regs_for(v, function);
    r.eax = ax;
    r.ecx = ecx;
    return call_driver(v, r);
}

plat::Regs call_player(VemaLayer& v, FarPtr entry, plat::Regs r) {
    v.m.call_far(entry, r);
    return r;
}

}  // namespace

uint16_t vema_init(VemaLayer& v, FarPtr settings, uint16_t driver_code_seg, uint16_t driver_image_seg,
                   uint16_t player_code_seg, uint16_t player_image_seg) {
    namespace h = image_header;
    plat::Machine& m = v.m;
    VemaInterfaceState& s = v.state;
    const FarPtr drv(driver_image_seg, 0);
    // The entry offset is read from the driver header, and the code and image segments are then
    // written into the same header.
    s.driver_entry = FarPtr(driver_code_seg, m.rd16(drv + h::kEntry));
    m.wr16(drv + h::kCodeSegment, driver_code_seg);
    m.wr16(drv + h::kImageSegment, driver_image_seg);

    const FarPtr ply(player_image_seg, 0);
    m.wr16(ply + h::kCodeSegment, player_code_seg);
    m.wr16(ply + h::kImageSegment, player_image_seg);
    s.player_entry = FarPtr(player_code_seg, m.rd16(ply + h::kEntry));
    s.player_second_entry = FarPtr(player_code_seg, m.rd16(ply + h::kSecondEntry));
    s.player_data = FarPtr(player_image_seg, m.rd16(ply + h::kPlayerData));
    s.player_array = FarPtr(player_image_seg, m.rd16(ply + h::kArray));
    s.player_stride = m.rd16(ply + h::kArrayStride);

    plat::Regs p = regs_for(v, 0);
    // The driver's code segment goes in the high word of EDX: segment 1234h gives EDX 12340000h.
    p.edx = uint32_t(driver_code_seg) << 16;
    call_player(v, s.player_entry, p);

    // Driver function 00h receives the player's second entry in EAX, PlayerData in ECX and the
    // settings in ESI. Its ESI low word, EDI and AX are kept as the memory type, the init value
    // and the init result.
    plat::Regs r = regs_for(v, 0);
    r.eax = s.player_second_entry.as_dword();
    r.ecx = s.player_data.as_dword();
    r.esi = settings.as_dword();
    r = call_driver(v, r);
    s.sample_memory_type = uint16_t(r.esi);
    s.init_value = r.edi;
    s.init_result = r.ax();
    return s.sample_memory_type;
}

void vema_shutdown(VemaLayer& v) { call_plain(v, 0x01); }
void vema_driver_02h(VemaLayer& v) { call_plain(v, 0x02); }
void vema_driver_03h(VemaLayer& v) { call_plain(v, 0x03); }
void vema_driver_04h(VemaLayer& v) { call_plain(v, 0x04); }
void vema_driver_05h(VemaLayer& v, uint16_t ax, uint16_t cx) { call_ax_cx(v, 0x05, ax, cx); }
void vema_driver_06h(VemaLayer& v, uint16_t ax) { call_ax(v, 0x06, ax); }
void vema_music_stop(VemaLayer& v) { call_plain(v, 0x08); }
void vema_music_off(VemaLayer& v, uint16_t ax) { call_ax(v, 0x09, ax); }
void vema_music_on(VemaLayer& v) { call_plain(v, 0x0A); }

uint16_t vema_play_sample(VemaLayer& v, FarPtr record) {
    plat::Regs r = regs_for(v, 0x0C);
    r.eax = 0;
    r.ecx = record.as_dword();
    r.edx = 1;
    return call_driver(v, r).al();
}

void vema_driver_0Dh(VemaLayer& v, uint16_t ax, uint32_t ecx) { call_ax_cx(v, 0x0D, ax, ecx); }
void vema_stop_voice(VemaLayer& v, uint16_t voice) { call_ax(v, 0x0F, voice); }
void vema_driver_10h(VemaLayer& v, uint16_t ax, uint16_t cx) { call_ax_cx(v, 0x10, ax, cx); }
void vema_set_voice_pan(VemaLayer& v, uint16_t voice, int16_t position) {
    // A negative position reaches CX as its 16-bit pattern (-1 becomes FFFFh) with the upper half
    // of ECX zero.
    call_ax_cx(v, 0x11, voice, uint16_t(position));
}

void vema_upload_sample(VemaLayer& v, FarPtr record, FarPtr data) {
    plat::Regs r = regs_for(v, 0x12);
    r.ecx = record.as_dword();
    r.eax = data.as_dword();
    call_driver(v, r);
}

uint16_t vema_driver_13h(VemaLayer& v, uint16_t ax) { return call_ax(v, 0x13, ax).al(); }
void vema_driver_14h(VemaLayer& v, uint16_t ax, uint16_t cx) { call_ax_cx(v, 0x14, ax, cx); }
void vema_driver_15h(VemaLayer& v) { call_plain(v, 0x15); }
uint32_t vema_driver_16h(VemaLayer& v) { return call_plain(v, 0x16).ecx; }

uint32_t vema_alloc_card_memory(VemaLayer& v, uint32_t size) {
    plat::Regs r = regs_for(v, 0x17);
    r.ecx = size;
    return call_driver(v, r).eax;
}

void vema_free_card_memory(VemaLayer& v, uint32_t address, uint32_t size) {
    plat::Regs r = regs_for(v, 0x18);
    r.eax = address;
    r.ecx = size;
    call_driver(v, r);
}

uint32_t vema_driver_19h(VemaLayer& v) { return call_plain(v, 0x19).ecx; }
void vema_driver_1Ah(VemaLayer& v, uint16_t ax) { call_ax(v, 0x1A, ax); }
void vema_driver_1Bh(VemaLayer& v, uint16_t ax) { call_ax(v, 0x1B, ax); }
void vema_driver_1Ch(VemaLayer& v) { call_plain(v, 0x1C); }

FarPtr vema_player_element(const VemaLayer& v, uint16_t n) {
    const VemaInterfaceState& s = v.state;
    // The offset is truncated to 16 bits, so it wraps inside the array's segment. Offset 100h,
    // stride 20h and n = 3 give 160h.
    return FarPtr(s.player_array.seg, uint16_t(s.player_array.off + uint32_t(n) * s.player_stride));
}

FarPtr vema_find_song(VemaLayer& v, FarPtr module, FarPtr name) {
    plat::Machine& m = v.m;
    const FarPtr first = FarPtr::from_dword(m.rd32(module + kxm_module::kFirstSong));
    // Names are compared as two 32-bit words, that is, as exactly 8 bytes.
    const uint32_t want_lo = m.rd32(name), want_hi = m.rd32(name + 4);
    // A song list that loops back on itself ends after as many songs as the module counts.
    uint32_t left = m.rd32(module + kxm_module::kSongCount);
    for (FarPtr s = first; !s.is_null() && left > 0; --left) {
        // song_search is left on the last song looked at, whether it matched or not.
        v.state.song_search = s;
        if (m.rd32(s + kxm_song::kName) == want_lo && m.rd32(s + kxm_song::kName + 4) == want_hi) return s;
        s = FarPtr::from_dword(m.rd32(s + kxm_song::kNext));
    }
    return first;
}

uint16_t vema_start_song(VemaLayer& v, FarPtr module, FarPtr name) {
    namespace pd = player_data;
    plat::Machine& m = v.m;
    // The music is stopped before the song lookup, so it is stopped even when kNoSongs is
    // returned.
    vema_music_stop(v);
    const FarPtr song = vema_find_song(v, module, name);
    if (song.is_null()) return kNoSongs;

    const FarPtr d = v.state.player_data;
    const FarPtr song_name = song + kxm_song::kName;
    m.wr16(d + pd::kSongValue, m.rd16(song + kxm_song::kValue8));
    m.wr32(d + pd::kSongName, song_name.as_dword());
    m.wr32(d + pd::kFirstPattern, m.rd32(module + kxm_module::kFirstPattern));
    m.wr32(d + pd::kSampleTable, m.rd32(module + kxm_module::kSampleTable));
    m.wr32(d + pd::kWorkBlock, m.rd32(module + kxm_module::kWorkBlock));
    m.wr32(d + pd::kOplh, m.rd32(song + kxm_song::kOplh));
    m.wr32(d + pd::kAllOnes, 0xFFFFFFFFu);
    for (uint16_t off : {0x24, 0x3C, 0x40, 0x44, 0x48}) m.wr32(d + off, 0);
    for (uint16_t off : {0x29, 0x34, 0x35, 0x36, 0x37, 0x38}) m.wr8(d + off, 0);
    m.wr8(d + 0x2A, 1);

    // Player function 1 gets the song name in EAX and the 4K block pointer in ECX. Its EAX is
    // stored in PlayerData before function 4 and driver function 07h run.
    plat::Regs p = regs_for(v, 1);
    p.eax = song_name.as_dword();
    p.ecx = m.rd32(d + pd::kBlock4K);
    p = call_player(v, v.state.player_entry, p);
    m.wr32(d + pd::kPlayResult, p.eax);
    call_player(v, v.state.player_entry, regs_for(v, 4));

    call_plain(v, 0x07);
    return 0;
}

void vema_delta_decode(plat::Machine& m, FarPtr data, uint32_t count) {
    // Normalise, then walk in 32 KiB pieces, stepping the segment by 800h after each.
    const uint32_t lin = (uint32_t(data.seg) << 4) + data.off;
    FarPtr p(uint16_t(lin >> 4), uint16_t(lin & 15));
    // The sum carries across pieces and wraps at 256: bytes 1, 2, 3 become 1, 3, 6, and 200, 100
    // become 200, 44.
    uint8_t sum = 0;
    while (count > 0) {
        const uint32_t piece = count < 0x8000 ? count : 0x8000;
        for (uint32_t i = 0; i < piece; ++i) {
            const FarPtr b = p + uint16_t(i);
            sum = uint8_t(sum + m.rd8(b));
            m.wr8(b, sum);
        }
        count -= piece;
        p.seg = uint16_t(p.seg + 0x800);
    }
}

}  // namespace sound
