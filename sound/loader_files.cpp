/*
 * Defines, in sound::loader_files, the paragraph arithmetic, block allocation and chunked file
 * reading the module loader uses. A block is one paragraph larger than asked and starts on a
 * boundary. read_huge moves file bytes into machine memory in pieces of at most 32 KiB and stops
 * at the first short read.
 */
#include "sound/loader_files.h"

#include <algorithm>
#include <vector>

namespace sound::loader_files {

// Normalises: 2000:0008 plus 10h is linear 20018h, which gives 2001:0008.
plat::FarPtr huge_add(plat::FarPtr p, uint32_t count) {
    const uint32_t linear = (uint32_t(p.seg) << 4) + p.off + count;
    return plat::FarPtr(uint16_t(linear >> 4), uint16_t(linear & 15));
}

plat::FarPtr Loader::alloc_aligned_block(uint32_t size, plat::FarPtr& raw) {
    raw = plat::FarPtr();
    // Works in 64 bits so a size near 4 GiB cannot wrap: 0xFFFFFFFF gives more than 0xFFFF
    // paragraphs and is refused.
    const uint64_t paragraphs = (uint64_t(size) + 16 + 15) / 16;
    if (paragraphs > 0xFFFF) return plat::FarPtr();
    const uint16_t seg = dos_.alloc(uint16_t(paragraphs));
    if (seg == 0) return plat::FarPtr();
    raw = plat::FarPtr(seg, 0);
    return raw;  // DOS blocks start on a paragraph boundary
}

void Loader::free_block(plat::FarPtr raw) {
    if (!raw.is_null()) dos_.free(raw.seg);
}

int Loader::open_read_binary(FileHandle& h, std::string_view name) {
    h.stream = files_.open(name, "rb");
    return h.stream ? 0 : 1;
}

uint32_t Loader::read_huge(FileHandle& h, plat::FarPtr dst, uint32_t count) {
    if (!h.stream) return 0;
    std::vector<uint8_t> piece;
    uint32_t done = 0;
    while (done < count) {
        // Each piece is at most 32768 bytes.
        const uint32_t n = std::min<uint32_t>(count - done, 32768);
        piece.resize(n);
        const size_t got = h.stream->read(piece.data(), n);
        dos_.machine().write_block(huge_add(dst, done), piece.data(), got);
        done += uint32_t(got);
        // A short read stops the copy; the count returned is what arrived.
        if (got < n) break;
    }
    return done;
}

}  // namespace sound::loader_files
