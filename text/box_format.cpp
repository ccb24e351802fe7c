/*
 * Encodes and decodes the BOX trailer, whose numbers are little-endian 32-bit fields and whose
 * names are fixed-width fields ended by a NUL. encode_box_trailer lays out the start offset, the
 * entries, the magic and the count in one zero-filled buffer. read_box_directory works only
 * through the caller's read_at callback: it reads and checks the tail first, uses the count to
 * place the directory block just before it, then reads and validates that block entry by entry.
 */
#include "text/box_format.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_files.h"

namespace text {

namespace {

void put32(uint8_t* p, uint32_t v) {
    // Least significant byte first: 0x01020304 is stored as 04 03 02 01, which is the order get32
    // reassembles.
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A NUL-terminated text inside a field; false when no NUL ends it there.
bool field_text(const uint8_t* p, size_t size, std::string& out) {
    // The NUL must lie inside the field; a field filled to its last byte without one fails.
    const auto* end = std::find(p, p + size, uint8_t(0));
    if (end == p + size) return false;
    out.assign(reinterpret_cast<const char*>(p), size_t(end - p));
    return true;
}

}  // namespace

size_t box_trailer_size(size_t count) { return kBoxStartSize + kBoxEntrySize * count + kBoxTailSize; }

std::vector<uint8_t> encode_box_trailer(const BoxDirectory& dir) {
    // The cap keeps the count a non-negative signed 16-bit value, which is all read_box_directory
    // accepts.
    const size_t count = std::min<size_t>(dir.entries.size(), 32767);
    std::vector<uint8_t> out(box_trailer_size(count), 0);
    put32(out.data(), dir.start_offset);
    for (size_t i = 0; i < count; ++i) {
        const BoxDirectoryEntry& e = dir.entries[i];
        uint8_t* p = out.data() + kBoxStartSize + i * kBoxEntrySize;
        // At most size-1 bytes are copied, so the zero-filled buffer always keeps a NUL inside
        // each field; longer names and info texts are cut.
        std::memcpy(p, e.name.data(), std::min(e.name.size(), kBoxNameSize - 1));
        std::memcpy(p + kBoxNameSize, e.info.data(), std::min(e.info.size(), kBoxInfoSize - 1));
        // Offset 73 is the 13-byte name field plus the 60-byte info field; position, size and time
        // follow in 4-byte steps to fill 85 bytes.
        put32(p + 73, e.position);
        put32(p + 77, e.size);
        put32(p + 81, e.time);
    }
    uint8_t* tail = out.data() + out.size() - kBoxTailSize;
    std::memcpy(tail, kBoxMagic, sizeof kBoxMagic);
    tail[9] = uint8_t(count);
    tail[10] = uint8_t(count >> 8);
    return out;
}

BoxRead read_box_directory(uint64_t length, const BoxReadAt& read_at, BoxDirectory& out) {
    // Reset first; on bad_directory the output may still hold partly read entries.
    out = {};
    uint8_t tail[kBoxTailSize];
    if (length < kBoxTailSize || !read_at(length - kBoxTailSize, tail, kBoxTailSize)) return BoxRead::bad_magic;
    if (std::memcmp(tail, kBoxMagic, sizeof kBoxMagic) != 0) return BoxRead::bad_magic;
    // The count is signed, so a high byte of 80h or more gives a negative count and bad_directory.
    const int16_t count = int16_t(tail[9] | (tail[10] << 8));
    // Example: a count of 2 needs 4 + 2*85 + 11 = 185 bytes, so a shorter file fails here.
    if (count < 0 || box_trailer_size(size_t(count)) > length) return BoxRead::bad_directory;

    // The absolute position of the start-offset field, which every member must end at or before.
    const uint64_t trailer = length - box_trailer_size(size_t(count));
    std::vector<uint8_t> buf(kBoxStartSize + kBoxEntrySize * size_t(count));
    if (!read_at(trailer, buf.data(), buf.size())) return BoxRead::bad_directory;
    out.start_offset = get32(buf.data());
    out.entries.resize(size_t(count));
    for (size_t i = 0; i < out.entries.size(); ++i) {
        const uint8_t* p = buf.data() + kBoxStartSize + i * kBoxEntrySize;
        BoxDirectoryEntry& e = out.entries[i];
        if (!field_text(p, kBoxNameSize, e.name) || !plat::is_plain_dos_name(e.name)) return BoxRead::bad_directory;
        // An info field without a NUL is not an error; all 60 bytes are kept.
        if (!field_text(p + kBoxNameSize, kBoxInfoSize, e.info)) e.info.assign(reinterpret_cast<const char*>(p + kBoxNameSize), kBoxInfoSize);
        e.position = get32(p + 73);
        e.size = get32(p + 77);
        e.time = get32(p + 81);
        // Summed in 64 bits, so a large position plus size cannot wrap around and pass the check.
        if (uint64_t(e.position) + e.size > trailer) return BoxRead::bad_directory;
    }
    return BoxRead::ok;
}

}  // namespace text
