// The BOX archive format: member data, then a trailer at the very end of the file (start
// offset, directory, magic, count). Positions are absolute in the archive file, so an
// archive appended to another file has every position moved by the length of that file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace text {

inline constexpr char kBoxMagic[9] = {'B', 'O', 'X', ' ', 'F', 'i', 'l', 'e', '\x1A'};
inline constexpr size_t kBoxEntrySize = 85;
inline constexpr size_t kBoxNameSize = 13;
inline constexpr size_t kBoxInfoSize = 60;
inline constexpr size_t kBoxTailSize = 11;  // magic and count
inline constexpr size_t kBoxStartSize = 4;  // start offset

struct BoxDirectoryEntry {
    std::string name;  // 8.3 member name
    std::string info;  // information text
    uint32_t position = 0;
    uint32_t size = 0;
    uint32_t time = 0;  // seconds since 1 January 1970
};

struct BoxDirectory {
    uint32_t start_offset = 0;
    std::vector<BoxDirectoryEntry> entries;
};

// Bytes of the trailer: start offset, entries, magic and count (at most 32767 entries).
size_t box_trailer_size(size_t count);
std::vector<uint8_t> encode_box_trailer(const BoxDirectory& dir);

enum class BoxRead { ok, bad_magic, bad_directory };

// Reads `n` bytes at `pos` of the archive file; false when they cannot all be read.
using BoxReadAt = std::function<bool(uint64_t pos, void* dst, size_t n)>;

// Reads the trailer and directory of an archive file of `length` bytes. bad_magic: shorter
// than the magic and count, or another magic. bad_directory: a negative count, a
// directory larger than the file, a member name that is not a plain 8.3 name ended
// within its field, a member that does not lie wholly before the trailer, or a read that
// fails.
BoxRead read_box_directory(uint64_t length, const BoxReadAt& read_at, BoxDirectory& out);

}  // namespace text
