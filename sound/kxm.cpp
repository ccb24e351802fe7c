/*
 * Loads a chunked "KXM " module file into DOS memory blocks laid out as KxmModule and KxmSong
 * records, frees those blocks again, and starts and stops the sound driver. load_kxm_module checks
 * the 12-byte file header and works out where the chunk area ends. load_chunks then walks the
 * top-level chunks, handing SONG bodies to load_song and DSMP bodies to load_sample, which calls
 * load_sample_data. Every block comes from alloc_block, which records it in lib.blocks, and
 * release_block and owned act only on recorded blocks, so free_kxm_module can follow pointers read
 * back from machine memory. sample_memory_type, set by sound_start, decides where load_sample_data
 * puts sample bytes.
 */
#include "sound/kxm.h"

#include <cstring>

namespace sound {

namespace sr = plat::sample_record;

namespace {

// Marks a record whose sample data is not loaded; free_sample_data returns early on it.
constexpr uint32_t kNoAddress = 0xFFFFFFFFu;
// A sample number that sends the record to the module's loose list instead of its sample table.
constexpr uint16_t kNotEntered = 0xFFFF;
// A 4-byte id followed by a 32-bit little-endian length.
constexpr uint32_t kChunkHeader = 8;
constexpr uint32_t kSongHead = 11;  // name, 16-bit value, 8-bit value

// Packs the four characters low byte first, so the result equals le32 of the same bytes in the
// file; "SONG" gives 0x474E4F53.
uint32_t id_of(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// Little-endian: the bytes 10 00 00 00 give 16.
uint32_t le32(const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; }

struct ChunkHeader {
    uint32_t id = 0;
    uint32_t length = 0;
};

// Up to n bytes of the file into a host buffer (chunk headers).
uint32_t read_bytes(FileHandle& h, void* dst, uint32_t n) { return h.stream ? uint32_t(h.stream->read(dst, n)) : 0; }

// Reads the chunk header at `pos`, which must leave its body inside [pos, end).
bool read_chunk_header(SoundLibrary& lib, FileHandle& h, uint64_t pos, uint64_t end, ChunkHeader& c) {
    // Checking end - pos first keeps the subtraction on the return line from wrapping, and a
    // header that cannot fit is refused without a seek.
    uint8_t b[kChunkHeader];
    if (end - pos < kChunkHeader || !lib.loader.handle_seek(h, uint32_t(pos)) || read_bytes(h, b, kChunkHeader) != kChunkHeader)
        return false;
    c.id = le32(b);
    c.length = le32(b + 4);
    // The body must fit in what remains: with pos 100 and end 120, 12 bytes remain, so a length of
    // 13 is refused.
    return c.length <= end - pos - kChunkHeader;
}

// Only offset-0 pointers to segments alloc_block recorded count, and alloc_block never records
// segment 0, so stale values and values taken from the file are ignored.
bool owned(const SoundLibrary& lib, FarPtr p) { return p.off == 0 && lib.blocks.count(p.seg) != 0; }

void clear(plat::Machine& m, FarPtr p, uint32_t n) {
    // Goes byte by byte through huge_add so the clear can cross 64 KiB.
    for (uint32_t i = 0; i < n; ++i) m.wr8(huge_add(p, i), 0);
}

// Appends `item` (whose first field is the next pointer) to a list kept through `first`.
void link_after(plat::Machine& m, FarPtr module, uint16_t first_field, FarPtr& last, FarPtr item) {
    // The first item goes into the module field and later items into the previous item's offset 0,
    // so the caller must zero each item's own next field.
    if (last.is_null()) m.wr32(module + first_field, item.as_dword());
    else m.wr32(last, item.as_dword());
    last = item;
}

// Frees the sample data before the record, because free_sample_data reads the record's address,
// length and data fields.
void free_record(SoundLibrary& lib, FarPtr record) {
    if (!owned(lib, record)) return;
    free_sample_data(lib, record);
    release_block(lib, record);
}

// Reads the 11-byte song head at body, then the nested chunks up to end; returns a KxmResult.
int load_song(SoundLibrary& lib, FileHandle& h, FarPtr song, uint64_t body, uint64_t end) {
    plat::Machine& m = lib.m;
    uint8_t head[kSongHead];
    if (!lib.loader.handle_seek(h, uint32_t(body)) || read_bytes(h, head, kSongHead) != kSongHead) return kKxmNotAModule;
    for (uint16_t i = 0; i < 8; ++i) m.wr8(song + uint16_t(kxm_song::kName + i), head[i]);
    m.wr16(song + kxm_song::kValue16, uint16_t(head[8] | head[9] << 8));
    m.wr8(song + kxm_song::kValue8, head[10]);
    // read_chunk_header keeps each body inside end, so q never passes end.
    for (uint64_t q = body + kSongHead; q < end;) {
        ChunkHeader c;
        if (!read_chunk_header(lib, h, q, end, c)) return kKxmNotAModule;
        int r = 0;
        // DATE and OPLH have no switch; unknown or disabled chunks are skipped because q moves
        // past them regardless.
        const auto& on = lib.kxm_chunk_enabled;
        if (c.id == id_of("DATE")) {
            // A DATE of another length gives what it holds of the 6 bytes.
            const uint32_t n = c.length < 6 ? c.length : 6;
            // Any DATE bytes past the sixth stay unread, and the next header seek skips them.
            if (lib.loader.read_huge(h, song + kxm_song::kDate, n) != n) r = kKxmNotAModule;
        } else if (c.id == id_of("TITL") && on[kSongTitl]) {
            r = read_chunk_block(lib, h, song + kxm_song::kTitle, c.length);
        } else if (c.id == id_of("OPLH")) {
            r = read_chunk_block(lib, h, song + kxm_song::kOplh, c.length);
        } else if (c.id == id_of("PATT") && on[kPatt]) {
            r = read_chunk_block(lib, h, song + kxm_song::kPatt, c.length);
        } else if (c.id == id_of("DSAM") && on[kDsam]) {
            r = read_chunk_block(lib, h, song + kxm_song::kDsam, c.length);
        }
        // The song is already linked and counted, so free_kxm_module can still release whatever it
        // loaded.
        if (r != 0) return r;
        q += kChunkHeader + c.length;
    }
    return kKxmLoaded;
}

// A DSMP body is a sample record of sr::kSize bytes followed by its sample data.
int load_sample(SoundLibrary& lib, FileHandle& h, FarPtr module, uint32_t chunk_length) {
    plat::Machine& m = lib.m;
    if (chunk_length < sr::kSize) return kKxmNotAModule;
    // The table is made on the first sample: 256 four-byte far pointers, zeroed so unused entries
    // are null.
    FarPtr table = FarPtr::from_dword(m.rd32(module + kxm_module::kSampleTable));
    if (table.is_null()) {
        table = alloc_block(lib, kxm_module::kSampleTableSize);
        if (table.is_null()) return kKxmOutOfMemory;
        clear(m, table, kxm_module::kSampleTableSize);
        m.wr32(module + kxm_module::kSampleTable, table.as_dword());
    }
    // read_chunk_header left the file at the chunk body, so the record is read from there.
    const FarPtr record = alloc_and_read(lib, h, sr::kSize);
    if (record.is_null()) return kKxmOutOfMemory;
    const uint16_t number = m.rd16(record + sr::kNumber);
    // The number must be 0-255 or FFFFh, and the data must fit after the record; the check above
    // keeps chunk_length - sr::kSize from wrapping.
    if ((number != kNotEntered && number > 255) || m.rd32(record + sr::kLength) > chunk_length - sr::kSize) {
        release_block(lib, record);
        return kKxmNotAModule;
    }
    // operator[] creates the module's list, keyed by the module's linear address, on first use.
    std::vector<FarPtr>& loose = lib.loose_records[module.linear()];
    if (number == kNotEntered) {
        loose.push_back(record);
    } else {
        // Four bytes per entry: number 3 lands at offset 12, and 255 at 1020, inside the 1024-byte
        // table.
        const FarPtr entry = table + uint16_t(number * 4);
        const FarPtr before = FarPtr::from_dword(m.rd32(entry));
        // A record displaced by a later one of the same number is kept so it is still freed.
        if (!before.is_null()) loose.push_back(before);
        m.wr32(entry, record.as_dword());
    }
    // The record is stored before its data loads, so a failure still leaves it where
    // free_kxm_module finds it; 1 and 2 equal kKxmOutOfMemory and kKxmOutOfCardMemory.
    const int r = load_sample_data(lib, h, record);
    if (r > 0) return r;
    m.wr32(module + kxm_module::kSampleCount, m.rd32(module + kxm_module::kSampleCount) + 1);
    return kKxmLoaded;
}

// Walks the top-level chunks in [p, end); the list tails are local, so each load builds its lists
// from empty.
int load_chunks(SoundLibrary& lib, FileHandle& h, FarPtr module, uint64_t p, uint64_t end) {
    plat::Machine& m = lib.m;
    const auto& on = lib.kxm_chunk_enabled;
    FarPtr last_song, last_pattern;
    while (p < end) {
        ChunkHeader c;
        if (!read_chunk_header(lib, h, p, end, c)) return kKxmNotAModule;
        const uint64_t body = p + kChunkHeader;
        int r = 0;
        if (c.id == id_of("SDFT")) {
            // SDFT fills at most the module's 8-byte field; a longer one refuses the file.
            if (c.length > 8) return kKxmNotAModule;
            if (lib.loader.read_huge(h, module + kxm_module::kSdft, c.length) != c.length) return kKxmNotAModule;
        } else if (c.id == id_of("TITL") && on[kTitl]) {
            r = read_chunk_block(lib, h, module + kxm_module::kTitle, c.length);
        } else if (c.id == id_of("CMNT") && on[kCmnt]) {
            r = read_chunk_block(lib, h, module + kxm_module::kComment, c.length);
        } else if (c.id == id_of("PBOD") && on[kPbod]) {
            // A pattern block is a 4-byte next link followed by the chunk body.
            const FarPtr pattern = alloc_block(lib, c.length + 4);
            if (pattern.is_null()) return kKxmOutOfMemory;
            // A zero next link ends the list at the newest pattern.
            m.wr32(pattern, 0);
            if (lib.loader.read_huge(h, pattern + 4, c.length) != c.length) {
                release_block(lib, pattern);
                return kKxmNotAModule;
            }
            link_after(m, module, kxm_module::kFirstPattern, last_pattern, pattern);
            m.wr32(module + kxm_module::kPatternCount, m.rd32(module + kxm_module::kPatternCount) + 1);
        } else if (c.id == id_of("SONG") && on[kSong]) {
            // load_song reads kSongHead bytes unchecked, so a shorter SONG is refused here.
            if (c.length < kSongHead) return kKxmNotAModule;
            const FarPtr song = alloc_block(lib, kxm_song::kSize);
            if (song.is_null()) return kKxmOutOfMemory;
            // The cleared song starts with a null next link and null block slots.
            clear(m, song, kxm_song::kSize);
            link_after(m, module, kxm_module::kFirstSong, last_song, song);
            m.wr32(module + kxm_module::kSongCount, m.rd32(module + kxm_module::kSongCount) + 1);
            // Linked and counted before loading, so a song that fails is still freed with the
            // module.
            r = load_song(lib, h, song, body, body + c.length);
        } else if (c.id == id_of("DSMP") && on[kDsmp]) {
            r = load_sample(lib, h, module, c.length);
        }
        if (r != 0) return r;
        p = body + c.length;
    }
    return kKxmLoaded;
}

}  // namespace

// Rounds up to 16-byte paragraphs: 17 bytes take 2. Size 0 or more than 0xFFFF paragraphs (size
// above 0xFFFF0) gives null.
FarPtr alloc_block(SoundLibrary& lib, uint32_t size) {
    const uint64_t paras = (uint64_t(size) + 15) / 16;
    if (paras == 0 || paras > 0xFFFF) return FarPtr();
    const uint16_t seg = lib.dos.alloc(uint16_t(paras));
    if (seg == 0) return FarPtr();
    lib.blocks[seg] = size;
    return FarPtr(seg, 0);
}

void release_block(SoundLibrary& lib, FarPtr block) {
    if (!owned(lib, block)) return;
    lib.dos.free(block.seg);
    lib.blocks.erase(block.seg);
}

// A KxmBlock is the 32-bit length followed by that many bytes.
int read_chunk_block(SoundLibrary& lib, FileHandle& h, FarPtr slot, uint32_t length) {
    plat::Machine& m = lib.m;
    // Keeps length + 4 from wrapping.
    if (length > 0xFFFFFFFFu - 4) return kKxmOutOfMemory;
    const FarPtr block = alloc_block(lib, length + 4);
    if (block.is_null()) return kKxmOutOfMemory;
    m.wr32(block, length);
    // On a short read the slot keeps its old block.
    if (lib.loader.read_huge(h, block + 4, length) != length) {
        release_block(lib, block);
        return kKxmNotAModule;
    }
    // A second chunk of the same kind replaces the first.
    release_block(lib, FarPtr::from_dword(m.rd32(slot)));
    m.wr32(slot, block.as_dword());
    return kKxmLoaded;
}

FarPtr alloc_and_read(SoundLibrary& lib, FileHandle& h, uint32_t size) {
    const FarPtr block = alloc_block(lib, size);
    if (block.is_null()) return block;
    if (lib.loader.read_huge(h, block, size) != size) {
        release_block(lib, block);
        return FarPtr();
    }
    return block;
}

// Type 2 puts data in card memory and frees the host copy, leaving kData 0; type 1 keeps the host
// block and uploads it; any other type keeps the host block only. kAddress is the card address or
// the block's linear address.
int load_sample_data(SoundLibrary& lib, FileHandle& h, FarPtr record) {
    plat::Machine& m = lib.m;
    VemaLayer& v = lib.vema;
    const uint32_t length = m.rd32(record + sr::kLength);
    // The address and data pointer read from a file mean nothing here: no data until loaded.
    m.wr32(record + sr::kAddress, kNoAddress);
    m.wr32(record + sr::kData, 0);
    // An empty sample keeps kNoAddress, so free_sample_data skips it.
    if (length == 0) return 0;
    const FarPtr data = alloc_and_read(lib, h, length);
    if (data.is_null()) return 1;
    const int type = lib.sample_memory_type;
    uint32_t address = data.linear();
    if (type == 2) {
        address = vema_alloc_card_memory(v, length);
        // Card memory full: the host block is freed and the record stays marked as not loaded.
        if (address == kNoCardMemory) {
            release_block(lib, data);
            return 2;
        }
    } else {
        m.wr32(record + sr::kData, data.as_dword());
    }
    m.wr32(record + sr::kAddress, address);
    // Decoding happens in host memory before upload, so the card receives decoded samples.
    if ((m.rd8(record + sr::kFlags) & sr::kFlagPlayable) == 0) vema_delta_decode(m, data, length);
    if (type == 1 || type == 2) vema_upload_sample(v, record, data);
    if (type == 2) release_block(lib, data);
    return 0;
}

// Uses the current sample_memory_type, so a record freed under another type goes the other way.
void free_sample_data(SoundLibrary& lib, FarPtr record) {
    plat::Machine& m = lib.m;
    const uint32_t address = m.rd32(record + sr::kAddress);
    if (address == kNoAddress) return;
    if (lib.sample_memory_type == 2) vema_free_card_memory(lib.vema, address, m.rd32(record + sr::kLength));
    else release_block(lib, FarPtr::from_dword(m.rd32(record + sr::kData)));
    // Resetting makes a second call a no-op.
    m.wr32(record + sr::kAddress, kNoAddress);
    m.wr32(record + sr::kData, 0);
}

int load_kxm_module(SoundLibrary& lib, std::string_view name, FarPtr module, uint32_t offset) {
    plat::Machine& m = lib.m;
    // Clearing first means a failed load leaves only pointers to blocks it made, which
    // free_kxm_module can release.
    clear(m, module, kxm_module::kSize);
    FileHandle h;
    if (lib.loader.open_read_binary(h, name) != 0) return kKxmCannotOpen;
    const int64_t length = lib.loader.handle_length(h);
    // An unknown length becomes 0, so every module is then refused.
    const uint64_t file_end = length < 0 ? 0 : uint64_t(length);
    uint8_t head[12];
    if (!lib.loader.handle_seek(h, offset) || read_bytes(h, head, 12) != 12 || std::memcmp(head, "KXM ", 4) != 0 ||
        std::memcmp(head + 8, "FILE", 4) != 0) {
        lib.loader.close_handle(h);
        return kKxmNotAModule;
    }
    // The chunk area follows the 12-byte header: offset 0 with L 100 gives chunks in [12, 112),
    // and the file must hold at least 112 bytes.
    const uint64_t start = uint64_t(offset) + 12;
    const uint64_t end = start + le32(head + 4);
    if (end > file_end) {
        lib.loader.close_handle(h);
        return kKxmNotAModule;
    }
    const int r = load_chunks(lib, h, module, start, end);
    lib.loader.close_handle(h);
    // On failure the partly loaded module is left for free_kxm_module and gets no work block.
    if (r != 0) return r;
    const FarPtr work = alloc_block(lib, kxm_module::kWorkBlockSize);
    if (work.is_null()) return kKxmOutOfMemory;
    clear(m, work, kxm_module::kWorkBlockSize);
    m.wr32(module + kxm_module::kWorkBlock, work.as_dword());
    return kKxmLoaded;
}

void free_kxm_module(SoundLibrary& lib, FarPtr module) {
    plat::Machine& m = lib.m;
    // Reads the far pointer stored at p + off.
    auto field = [&](FarPtr p, uint16_t off) { return FarPtr::from_dword(m.rd32(p + off)); };
    release_block(lib, field(module, kxm_module::kComment));
    release_block(lib, field(module, kxm_module::kTitle));
    release_block(lib, field(module, kxm_module::kWorkBlock));
    // Lists are walked only through blocks of this library, so a damaged link ends the walk.
    for (FarPtr p = field(module, kxm_module::kFirstPattern); owned(lib, p);) {
        // The link is read before its block is freed.
        const FarPtr next = field(p, 0);
        release_block(lib, p);
        p = next;
    }
    for (FarPtr s = field(module, kxm_module::kFirstSong); owned(lib, s);) {
        const FarPtr next = field(s, kxm_song::kNext);
        // Each song's four KxmBlocks; null slots are ignored by release_block.
        for (uint16_t off : {kxm_song::kTitle, kxm_song::kOplh, kxm_song::kPatt, kxm_song::kDsam})
            release_block(lib, field(s, off));
        release_block(lib, s);
        s = next;
    }
    const FarPtr table = field(module, kxm_module::kSampleTable);
    if (owned(lib, table)) {
        // All 256 entries; null ones fail owned and are skipped.
        for (uint16_t i = 0; i < 256; ++i) free_record(lib, field(table, uint16_t(i * 4)));
        release_block(lib, table);
    }
    // Found by linear address, so the module must be freed at the address it was loaded to.
    if (auto it = lib.loose_records.find(module.linear()); it != lib.loose_records.end()) {
        for (FarPtr record : it->second) free_record(lib, record);
        lib.loose_records.erase(it);
    }
    // The cleared pointers make a second free a no-op.
    clear(m, module, kxm_module::kSize);
}

int sound_start(SoundLibrary& lib, FarPtr player_image, FarPtr driver_image, FarPtr settings) {
    namespace ss = sound_settings;
    plat::Machine& m = lib.m;
    // Kept for sound_stop, which clears the buffer field there.
    lib.settings = settings;
    lib.settings_buffer_raw = FarPtr();
    const uint32_t buffer_size = m.rd32(settings + ss::kBufferSize);
    FarPtr buffer;
    // A buffer size of 0 allocates nothing and stores a null buffer pointer.
    if (buffer_size != 0) {
        buffer = lib.loader.alloc_aligned_block( buffer_size, lib.settings_buffer_raw);
        // Fails before anything is started or allocated.
        if (buffer.is_null()) return -2;
    }
    m.wr32(settings + ss::kBuffer, buffer.as_dword());
    m.wr32(settings + ss::kSizeField, ss::kSize);

    const int type = vema_init(lib.vema, settings, driver_image.seg, driver_image.seg, player_image.seg,
                               player_image.seg);
    // The driver's result becomes the memory type load_sample_data and free_sample_data follow.
    lib.sample_memory_type = int16_t(type);
    vema_driver_15h(lib.vema);

    lib.player_block_1k = alloc_block(lib, 1024);
    lib.player_block_4k = alloc_block(lib, 4096);
    // Set before the check so sound_stop runs the teardown; release_block ignores whichever block
    // is null.
    lib.started = true;
    if (lib.player_block_1k.is_null() || lib.player_block_4k.is_null()) {
        sound_stop(lib);
        return -2;
    }
    const FarPtr d = vema_player_data(lib.vema);
    m.wr32(d + player_data::kBlock1K, lib.player_block_1k.as_dword());
    m.wr32(d + player_data::kBlock4K, lib.player_block_4k.as_dword());
    return type;
}

void sound_stop(SoundLibrary& lib) {
    // Without a start there is nothing to undo, so repeated calls are harmless.
    if (!lib.started) return;
    // The driver stops using the buffers before they are freed.
    vema_shutdown(lib.vema);
    lib.loader.free_block(lib.settings_buffer_raw);
    lib.m.wr32(lib.settings + sound_settings::kBuffer, 0);
    release_block(lib, lib.player_block_1k);
    release_block(lib, lib.player_block_4k);
    // Resetting lets a later sound_start begin from null pointers.
    lib.settings_buffer_raw = lib.player_block_1k = lib.player_block_4k = FarPtr();
    lib.started = false;
}

}  // namespace sound
