// The sound library's loading side: starting and stopping sound with a driver image and a
// player image, and loading a music module file ("KXM ") with its patterns, songs and
// samples into DOS memory blocks, the sample data put where the driver wants it.
//
// Module file: "KXM ", the 32-bit length L of the chunk area, "FILE", then L bytes of chunks
// (a 4-character id, a 32-bit length n, n bytes of body). The loader checks every length
// against the chunk area and the file, so a damaged file is refused and never read past.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/machine.h"
#include "platform/sound_driver.h"
#include "sound/driver_interface.h"
#include "sound/loader.h"

namespace sound {

// KxmModule (44 bytes in memory).
namespace kxm_module {
constexpr uint16_t kSize = 44;
constexpr uint16_t kSdft = 0;           // 8 bytes
constexpr uint16_t kSampleCount = 8;
constexpr uint16_t kPatternCount = 12;
constexpr uint16_t kSongCount = 16;
constexpr uint16_t kTitle = 20;         // KxmBlock
constexpr uint16_t kFirstSong = 24;
constexpr uint16_t kFirstPattern = 28;
constexpr uint16_t kSampleTable = 32;   // 256 far pointers to SampleRecords
constexpr uint16_t kWorkBlock = 36;     // 512 bytes
constexpr uint16_t kComment = 40;       // KxmBlock
constexpr uint32_t kSampleTableSize = 1024;
constexpr uint32_t kWorkBlockSize = 512;
}  // namespace kxm_module

// KxmSong (38 bytes in memory).
namespace kxm_song {
constexpr uint16_t kSize = 38;
constexpr uint16_t kNext = 0;
constexpr uint16_t kName = 4;    // 8 characters
constexpr uint16_t kDate = 12;   // 6 bytes
constexpr uint16_t kValue16 = 18;
constexpr uint16_t kValue8 = 20; // +21 stays 0
constexpr uint16_t kTitle = 22;  // KxmBlocks (null when absent)
constexpr uint16_t kOplh = 26;
constexpr uint16_t kPatt = 30;
constexpr uint16_t kDsam = 34;
}  // namespace kxm_song

// Loader results.
enum KxmResult : int {
    kKxmLoaded = 0,
    kKxmOutOfMemory = 1,
    kKxmOutOfCardMemory = 2,
    kKxmCannotOpen = 4,
    kKxmNotAModule = 6,
};

// The switches of kxm_chunk_enabled, in their order.
enum KxmChunkSwitch { kCmnt, kDsmp, kPbod, kSong, kTitl, kSongTitl, kPatt, kDsam, kChunkSwitches };

// Offsets in the 68-byte SoundSettings that the start-up uses.
namespace sound_settings {
constexpr uint16_t kSizeField = 0;
constexpr uint16_t kBuffer = 52;
constexpr uint16_t kBufferSize = 60;
constexpr uint32_t kSize = 68;
}  // namespace sound_settings

// The library's state: one per program.
struct SoundLibrary {
    SoundLibrary(plat::Dos& d, plat::DosFiles& files) : m(d.machine()), dos(d), loader(d, files), vema(m) {}

    plat::Machine& m;
    plat::Dos& dos;
    Loader loader;
    VemaLayer vema;
    int16_t sample_memory_type = 0;
    std::array<bool, kChunkSwitches> kxm_chunk_enabled{true, true, true, true, true, true, true, true};

    // Start-up blocks.
    bool started = false;
    FarPtr settings;
    FarPtr settings_buffer_raw;
    FarPtr player_block_1k, player_block_4k;

    // Blocks handed out by alloc_block (segment -> size in bytes); only these are released.
    std::map<uint16_t, uint32_t> blocks;
    // Per module (by its linear address): the SampleRecords it loaded that are not in its
    // sample table (number FFFFh, or displaced by a later record of the same number).
    std::map<uint32_t, std::vector<FarPtr>> loose_records;
};

// A block of `size` bytes (offset 0), or null when memory runs out.
FarPtr alloc_block(SoundLibrary& lib, uint32_t size);
// Frees a block from alloc_block; null or anything else is left alone.
void release_block(SoundLibrary& lib, FarPtr block);

// Binds and starts the driver and player images (far pointers, offset 0) with the
// SoundSettings at `settings`. The sample memory type, or -2 when memory runs out (then
// nothing stays allocated or started).
int sound_start(SoundLibrary& lib, FarPtr player_image, FarPtr driver_image, FarPtr settings);
// Shuts the driver down (function 01h), then frees the start-up blocks.
void sound_stop(SoundLibrary& lib);

// Loads the module that starts at `offset` in the file into the KxmModule at `module`.
int load_kxm_module(SoundLibrary& lib, std::string_view name, FarPtr module, uint32_t offset);
// Frees everything the loader allocated for the module and clears it.
void free_kxm_module(SoundLibrary& lib, FarPtr module);

// Reads the record's sample data (the next bytes of the file) and puts it where the driver
// wants it: 0, 1 out of memory, 2 out of card memory.
int load_sample_data(SoundLibrary& lib, FileHandle& h, FarPtr record);
void free_sample_data(SoundLibrary& lib, FarPtr record);

// Reads the next `length` bytes as a KxmBlock and stores its pointer at `slot` (a block
// there before is released): 0, 1 out of memory, 6 the file ends early.
int read_chunk_block(SoundLibrary& lib, FileHandle& h, FarPtr slot, uint32_t length);
// A new block holding the next `size` bytes of the file; null when memory runs out or the
// file ends early.
FarPtr alloc_and_read(SoundLibrary& lib, FileHandle& h, uint32_t size);

}  // namespace sound
