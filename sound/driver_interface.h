// The sound library's interface layer to a loaded sound driver image and a music player
// image. Both are entered by a far call with the function number in BX and the arguments in
// the other registers; each routine here wraps one driver function so that ordinary code can
// call it. The layer keeps its own state (`VemaInterfaceState`), one instance per program.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace sound {

using plat::FarPtr;

constexpr uint16_t kVemaVersion = 0x114A;

// Header fields of the images (byte offsets from the image's first byte).
namespace image_header {
constexpr uint16_t kEntry = 0x28;        // offset of the (first) entry
constexpr uint16_t kSecondEntry = 0x2C;  // player only: offset of the second entry
constexpr uint16_t kCodeSegment = 0x48;  // receives the code segment
constexpr uint16_t kImageSegment = 0x4C; // receives the image's own segment
constexpr uint16_t kPlayerData = 0x50;   // player only: offset of PlayerData
constexpr uint16_t kArrayStride = 0x54;  // player only: element stride of the player array
constexpr uint16_t kArray = 0x58;        // player only: offset of the player array
}  // namespace image_header

// Fields of the player's PlayerData block that this library writes.
namespace player_data {
constexpr uint16_t kSongValue = 0x04;
constexpr uint16_t kSongName = 0x08;
constexpr uint16_t kFirstPattern = 0x0C;
constexpr uint16_t kSampleTable = 0x10;
constexpr uint16_t kWorkBlock = 0x14;
constexpr uint16_t kOplh = 0x18;
constexpr uint16_t kAllOnes = 0x20;
constexpr uint16_t kPlayResult = 0x4C;
constexpr uint16_t kBlock1K = 0x50;
constexpr uint16_t kBlock4K = 0x54;
}  // namespace player_data

struct VemaInterfaceState {
    FarPtr driver_entry;
    FarPtr player_entry;
    FarPtr player_second_entry;
    FarPtr player_data;
    FarPtr player_array;
    uint16_t player_stride = 0;
    uint16_t sample_memory_type = 0;  // 0 PC memory, 1 card + PC copy, 2 card only
    uint32_t init_value = 0;          // EDI after driver function 00h
    uint16_t init_result = 0;         // AX after driver function 00h
    uint16_t data_segment = 0;        // handed to the driver and the player in DS
    FarPtr song_search;               // the song being looked at by vema_find_song
};

// The layer: its state and the machine whose memory and far calls it uses.
struct VemaLayer {
    explicit VemaLayer(plat::Machine& machine) : m(machine) {}
    plat::Machine& m;
    VemaInterfaceState state;
};

// Binds the layer to a driver image and a player image and initialises both (driver function
// 00h with the SoundSettings at `settings`). Returns the sample memory type.
uint16_t vema_init(VemaLayer& v, FarPtr settings, uint16_t driver_code_seg, uint16_t driver_image_seg,
                   uint16_t player_code_seg, uint16_t player_image_seg);

void vema_shutdown(VemaLayer& v);                                 // 01h
void vema_driver_02h(VemaLayer& v);                               // 02h
void vema_driver_03h(VemaLayer& v);                               // 03h
void vema_driver_04h(VemaLayer& v);                               // 04h
void vema_driver_05h(VemaLayer& v, uint16_t ax, uint16_t cx);     // 05h
void vema_driver_06h(VemaLayer& v, uint16_t ax);                  // 06h
void vema_music_stop(VemaLayer& v);                               // 08h
void vema_music_off(VemaLayer& v, uint16_t ax);                   // 09h
void vema_music_on(VemaLayer& v);                                 // 0Ah
uint16_t vema_play_sample(VemaLayer& v, FarPtr record);           // 0Ch: the voice number
void vema_driver_0Dh(VemaLayer& v, uint16_t ax, uint32_t ecx);    // 0Dh
void vema_stop_voice(VemaLayer& v, uint16_t voice);               // 0Fh
void vema_driver_10h(VemaLayer& v, uint16_t ax, uint16_t cx);     // 10h
void vema_set_voice_pan(VemaLayer& v, uint16_t voice, int16_t position);  // 11h
void vema_upload_sample(VemaLayer& v, FarPtr record, FarPtr data);        // 12h
uint16_t vema_driver_13h(VemaLayer& v, uint16_t ax);              // 13h: AL
void vema_driver_14h(VemaLayer& v, uint16_t ax, uint16_t cx);     // 14h
void vema_driver_15h(VemaLayer& v);                               // 15h
uint32_t vema_driver_16h(VemaLayer& v);                           // 16h: ECX
uint32_t vema_alloc_card_memory(VemaLayer& v, uint32_t size);     // 17h: address or FFFFFFFFh
void vema_free_card_memory(VemaLayer& v, uint32_t address, uint32_t size);  // 18h
uint32_t vema_driver_19h(VemaLayer& v);                           // 19h: ECX
void vema_driver_1Ah(VemaLayer& v, uint16_t ax);                  // 1Ah
void vema_driver_1Bh(VemaLayer& v, uint16_t ax);                  // 1Bh
void vema_driver_1Ch(VemaLayer& v);                               // 1Ch

constexpr uint32_t kNoCardMemory = 0xFFFFFFFFu;

// Accessors.
inline uint16_t vema_memory_type(const VemaLayer& v) { return v.state.sample_memory_type; }
inline uint32_t vema_init_dword(const VemaLayer& v) { return v.state.init_value; }
inline uint16_t vema_init_result(const VemaLayer& v) { return v.state.init_result; }
constexpr uint16_t vema_version() { return kVemaVersion; }
inline FarPtr vema_player_data(const VemaLayer& v) { return v.state.player_data; }
inline FarPtr vema_driver_entry(const VemaLayer& v) { return v.state.driver_entry; }
FarPtr vema_player_element(const VemaLayer& v, uint16_t n);
inline void vema_set_data_segment(VemaLayer& v, uint16_t seg) { v.state.data_segment = seg; }

// Result of vema_start_song when the module holds no song at all.
constexpr uint16_t kNoSongs = 0xFFFF;

// The song of the KxmModule at `module` whose 8-character name equals the 8 bytes at `name`,
// else the module's first song; null when the module has no song.
FarPtr vema_find_song(VemaLayer& v, FarPtr module, FarPtr name);
// Stops the music and starts the named song of the module (the first song when no song bears
// the name). 0, or kNoSongs when the module has no song (nothing is called then).
uint16_t vema_start_song(VemaLayer& v, FarPtr module, FarPtr name);

// Replaces each byte by the running 8-bit sum of the bytes so far; walks data larger than
// 64 KiB in 32 KiB steps through the segment. Nothing happens for 0 bytes.
void vema_delta_decode(plat::Machine& m, FarPtr data, uint32_t count);

}  // namespace sound
