// File access and aligned blocks used by the module loader and the sound start-up: the
// library's file helpers in the shape the loader calls them. A stand-in until the shared
// file loading routines are in place; the loader calls only these names.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/dos.h"
#include "platform/dos_files.h"

namespace sound::loader_files {

// An open file as the loader holds it.
struct FileHandle {
    std::unique_ptr<plat::DosStream> stream;
};

// The normalised far pointer `count` bytes further (linear = segment * 16 + offset + count).
plat::FarPtr huge_add(plat::FarPtr p, uint32_t count);

class Loader {
public:
    Loader(plat::Dos& dos, plat::DosFiles& files) : dos_(dos), files_(files) {}

    // A block of size + 16 bytes; the result is its first paragraph boundary (offset 0)
    // and the raw block goes to `raw`. Null when no memory is left or the size is too big.
    plat::FarPtr alloc_aligned_block(uint32_t size, plat::FarPtr& raw);
    // Frees a block from alloc_aligned_block (null: nothing).
    void free_block(plat::FarPtr raw);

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

}  // namespace sound::loader_files
