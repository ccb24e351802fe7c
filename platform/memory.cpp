/*
 * Provides the kMemorySize-byte store behind Machine: either a zeroed private array or a shared
 * mapping of a file descriptor, plus block copy and fill that wrap at the end of the address
 * space. create_shared_file makes an anonymous in-memory file of that size, whose descriptor the
 * shared constructor maps with MAP_SHARED so writes are visible to other mappings of the file. The
 * destructor frees whichever form was used.
 */
#include "platform/memory.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>

namespace plat {

std::string FarPtr::str() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X:%04X", seg, off);
    return buf;
}

// The trailing () zero-fills the array.
Memory::Memory() : bytes_(new uint8_t[kMemorySize]()) {}

Memory::Memory(int shared_fd) {
    struct stat st {};
    // Rejects a descriptor that is not a regular file or is shorter than the whole address space.
    if (fstat(shared_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < off_t(kMemorySize))
        throw MachineFault("the shared memory file is missing or smaller than 1 MiB");
    void* p = mmap(nullptr, kMemorySize, PROT_READ | PROT_WRITE, MAP_SHARED, shared_fd, 0);
    if (p == MAP_FAILED)
        throw MachineFault(std::string("cannot map the shared memory: ") + std::strerror(errno));
    bytes_ = static_cast<uint8_t*>(p);
    // Chooses munmap rather than delete[] in the destructor.
    shared_ = true;
}

Memory::~Memory() {
    if (shared_)
        munmap(bytes_, kMemorySize);
    else
        delete[] bytes_;
}

int Memory::create_shared_file() {
    int fd = memfd_create("rizurov-memory", 0);
    if (fd < 0) throw MachineFault(std::string("memfd_create: ") + std::strerror(errno));
    if (ftruncate(fd, kMemorySize) != 0) {
        // The descriptor is closed before throwing, so a failed size change does not leak it.
        close(fd);
        throw MachineFault(std::string("ftruncate: ") + std::strerror(errno));
    }
    return fd;
}

void Memory::read_block(uint32_t linear, void* dst, size_t n) const {
    auto* d = static_cast<uint8_t*>(dst);
    while (n > 0) {
        linear &= kMemorySize - 1;
        // Each run stops at the end of memory and the mask wraps the next one to 0; linear =
        // kMemorySize − 2 with n = 5 copies 2 bytes, then 3 from address 0.
        size_t run = std::min<size_t>(n, kMemorySize - linear);
        std::memcpy(d, bytes_ + linear, run);
        d += run;
        n -= run;
        linear += uint32_t(run);
    }
}

void Memory::write_block(uint32_t linear, const void* src, size_t n) {
    auto* s = static_cast<const uint8_t*>(src);
    while (n > 0) {
        linear &= kMemorySize - 1;
        size_t run = std::min<size_t>(n, kMemorySize - linear);
        std::memcpy(bytes_ + linear, s, run);
        s += run;
        n -= run;
        linear += uint32_t(run);
    }
}

void Memory::fill(uint32_t linear, uint8_t v, size_t n) {
    while (n > 0) {
        linear &= kMemorySize - 1;
        size_t run = std::min<size_t>(n, kMemorySize - linear);
        std::memset(bytes_ + linear, v, run);
        n -= run;
        linear += uint32_t(run);
    }
}

}  // namespace plat
