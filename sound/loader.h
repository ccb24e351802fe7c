// Loading whole files or parts of files into paragraph-aligned blocks of the machine's
// memory, and the file and far-pointer helpers underneath.
//
// Blocks come from the DOS memory service; they may exceed 64 KiB, so far pointers are
// kept normalised (offset below 16) and large transfers go in pieces of at most 32 KiB.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/dos.h"
#include "platform/dos_files.h"

namespace sound {

// An open file as the loader holds it.
struct FileHandle {
    std::unique_ptr<plat::DosStream> stream;
};

// The normalised far pointer `count` bytes further (linear = segment * 16 + offset + count).
plat::FarPtr huge_add(plat::FarPtr p, uint32_t count);

class Loader {
public:
    // Largest block the loader hands out (what the DOS memory service can give at once).
    static constexpr uint32_t kMaxBlock = 0xFFF00;

    Loader(plat::Dos& dos, plat::DosFiles& files) : dos_(dos), files_(files) {}

    // A block of size + 16 bytes; the result is its first paragraph boundary (offset 0)
    // and the raw block goes to `raw`. Null when no memory is left or the size is too big.
    plat::FarPtr alloc_aligned_block(uint32_t size, plat::FarPtr& raw);
    // Frees a block from alloc_aligned_block or load_file_aligned (null: nothing).
    void free_block(plat::FarPtr raw);

    // Reads `size` bytes from `offset` of the file (size 0: the rest of the file from the
    // offset) into a new aligned block. Null when the file cannot be opened, the block
    // cannot be had, or the file holds no bytes there. `loaded` (when given) gets the number
    // of bytes that came from the file; the rest of the block is zero.
    plat::FarPtr load_file_aligned(std::string_view name, plat::FarPtr& raw, uint32_t offset, uint32_t size,
                                   uint32_t* loaded = nullptr);

    // Opens read-only, untranslated: 0 done, 1 failed.
    int open_read_binary(FileHandle& h, std::string_view name);
    void close_handle(FileHandle& h) { h.stream.reset(); }
    int64_t handle_length(FileHandle& h) { return h.stream ? h.stream->length() : -1; }
    bool handle_seek(FileHandle& h, uint32_t position) { return h.stream && h.stream->seek(position, SEEK_SET); }
    // Reads `count` bytes to `dst` in pieces of at most 32 KiB; the bytes read.
    uint32_t read_huge(FileHandle& h, plat::FarPtr dst, uint32_t count);

private:
    plat::Dos& dos_;
    plat::DosFiles& files_;
};

}  // namespace sound
