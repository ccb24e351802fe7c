#include "sound/loader_files.h"

#include <vector>

namespace sound::loader_files {

int open_read_binary(FileContext& c, FileHandle& h, std::string_view name) {
    h.stream = c.files.open(name, "rb");
    return h.stream ? 0 : 1;
}

void close_handle(FileHandle& h) {
    if (h.stream) h.stream->close();
    h.stream.reset();
}

uint32_t handle_length(FileHandle& h) {
    if (!h.stream) return 0;
    const int64_t n = h.stream->length();
    return n < 0 ? 0 : n > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(n);
}

bool handle_seek(FileHandle& h, uint32_t position) {
    return h.stream && h.stream->seek(int64_t(position), SEEK_SET);
}

uint32_t read_huge(FileContext& c, FileHandle& h, FarPtr dst, uint32_t count) {
    if (!h.stream) return 0;
    std::vector<uint8_t> buf;
    uint32_t done = 0;
    while (done < count) {
        const uint32_t piece = count - done < 0x8000 ? count - done : 0x8000;
        buf.resize(piece);
        const size_t got = h.stream->read(buf.data(), piece);
        c.m.write_block(huge_add(dst, done), buf.data(), got);
        done += uint32_t(got);
        if (got < piece) break;
    }
    return done;
}

uint32_t read_bytes(FileHandle& h, void* dst, uint32_t n) {
    return h.stream ? uint32_t(h.stream->read(dst, n)) : 0;
}

FarPtr huge_add(FarPtr p, uint32_t count) {
    const uint32_t lin = (uint32_t(p.seg) << 4) + p.off + count;
    return FarPtr(uint16_t(lin >> 4), uint16_t(lin & 15));
}

FarPtr alloc_aligned_block(FileContext& c, uint32_t size, FarPtr& raw) {
    raw = FarPtr();
    const uint64_t paras = (uint64_t(size) + 16 + 15) / 16;
    if (paras > 0xFFFF) return FarPtr();
    const uint16_t seg = c.dos.alloc(uint16_t(paras));
    if (seg == 0) return FarPtr();
    raw = FarPtr(seg, 0);
    return raw;  // DOS blocks start on a paragraph boundary
}

void free_block(FileContext& c, FarPtr raw) {
    if (!raw.is_null()) c.dos.free(raw.seg);
}

}  // namespace sound::loader_files
