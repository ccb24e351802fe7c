// File access and aligned blocks used by the module loader and the sound start-up.
// A stand-in until the library's general file loading routines are shared; the loader calls
// only these names.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/machine.h"

namespace sound::loader_files {

using plat::FarPtr;

// What the routines work with: memory, DOS memory blocks and DOS files.
struct FileContext {
    plat::Machine& m;
    plat::Dos& dos;
    plat::DosFiles& files;
};

// The file handle record: one open file.
struct FileHandle {
    std::unique_ptr<plat::DosStream> stream;
};

// Opens a file read-only, untranslated: 0 done, 1 failed.
int open_read_binary(FileContext& c, FileHandle& h, std::string_view name);
void close_handle(FileHandle& h);
uint32_t handle_length(FileHandle& h);
// Seeks from the start; false when the file is not open.
bool handle_seek(FileHandle& h, uint32_t position);
// Reads `count` bytes to `dst` in pieces of at most 32 KiB; returns the bytes read.
uint32_t read_huge(FileContext& c, FileHandle& h, FarPtr dst, uint32_t count);
// Reads up to n bytes into a host buffer (chunk headers); returns the bytes read.
uint32_t read_bytes(FileHandle& h, void* dst, uint32_t n);
// The normalised far pointer `count` bytes after `p`.
FarPtr huge_add(FarPtr p, uint32_t count);
// A block of size + 16 bytes; the result is its first paragraph boundary (offset 0) and the
// raw block goes to `raw`. Null (and a null `raw`) when memory runs out.
FarPtr alloc_aligned_block(FileContext& c, uint32_t size, FarPtr& raw);
// Frees a block from alloc_aligned_block (nothing for null).
void free_block(FileContext& c, FarPtr raw);

}  // namespace sound::loader_files
