/*
 * Implements Loader on top of the DOS memory service and DosStream files held in a FileHandle.
 * Blocks get one extra paragraph, and read_huge copies file bytes into machine memory in pieces of
 * at most 32 KiB, advancing the destination with huge_add so it may cross segments.
 * load_file_aligned ties these together: it opens the file, measures it, allocates and zeroes a
 * block, seeks, then reads.
 */
#include "sound/loader.h"

#include <algorithm>
#include <vector>

namespace sound {

// 1000:000F plus 20h is linear 1002Fh, which gives 1002:000F.
plat::FarPtr huge_add(plat::FarPtr p, uint32_t count) {
    const uint32_t linear = (uint32_t(p.seg) << 4) + p.off + count;
    return plat::FarPtr(uint16_t(linear >> 4), uint16_t(linear & 15));
}

plat::FarPtr Loader::alloc_aligned_block(uint32_t size, plat::FarPtr& raw) {
    raw = plat::FarPtr();
    if (size > kMaxBlock) return plat::FarPtr();
    // Adds one paragraph: size 100 gives (100 + 31) / 16 = 8 paragraphs.
    const uint32_t paragraphs = (size + 16 + 15) / 16;
    if (paragraphs > 0xFFFF) return plat::FarPtr();
    const uint16_t seg = dos_.alloc(uint16_t(paragraphs));
    if (seg == 0) return plat::FarPtr();
    raw = plat::FarPtr(seg, 0);
    // DOS blocks start on a paragraph, so the first boundary is the block itself.
    return raw;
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
        // A short read ends the loop; done counts only the bytes that arrived.
        if (got < n) break;
    }
    return done;
}

plat::FarPtr Loader::load_file_aligned(std::string_view name, plat::FarPtr& raw, uint32_t offset, uint32_t size,
                                       uint32_t* loaded) {
    raw = plat::FarPtr();
    if (loaded) *loaded = 0;
    FileHandle h;
    if (open_read_binary(h, name) != 0) return plat::FarPtr();
    const int64_t length = handle_length(h);
    // An offset at or past the end of the file gives null.
    if (length < 0 || uint64_t(length) <= offset) return plat::FarPtr();
    // A 1000-byte file at offset 200 gives 800; a remainder above kMaxBlock becomes kMaxBlock + 1,
    // which alloc_aligned_block refuses.
    if (size == 0) size = uint32_t(std::min<int64_t>(length - offset, int64_t(kMaxBlock) + 1));
    const plat::FarPtr block = alloc_aligned_block(size, raw);
    if (block.is_null()) return block;
    plat::Machine& m = dos_.machine();
    // Zeroing first leaves the bytes past a short read at 0.
    m.memory().fill(block.linear(), 0, size);
    if (!handle_seek(h, offset)) {
        free_block(raw);
        raw = plat::FarPtr();
        return plat::FarPtr();
    }
    const uint32_t got = read_huge(h, block, size);
    close_handle(h);
    if (loaded) *loaded = got;
    return block;
}

}  // namespace sound
