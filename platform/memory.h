// Real-mode memory of the machine stand-in: 1 MiB addressed by segment:offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace plat {

constexpr uint32_t kMemorySize = 0x100000;  // 1 MiB

struct FarPtr {
    uint16_t off = 0;
    uint16_t seg = 0;

    constexpr FarPtr() = default;
    constexpr FarPtr(uint16_t segment, uint16_t offset) : off(offset), seg(segment) {}
    // Linear address; wraps at 1 MiB like a real-mode machine with the A20 gate closed.
    constexpr uint32_t linear() const { return ((uint32_t(seg) << 4) + off) & (kMemorySize - 1); }
    constexpr uint32_t as_dword() const { return (uint32_t(seg) << 16) | off; }
    static constexpr FarPtr from_dword(uint32_t v) { return FarPtr(uint16_t(v >> 16), uint16_t(v)); }
    constexpr FarPtr operator+(uint16_t d) const { return FarPtr(seg, uint16_t(off + d)); }
    constexpr bool operator==(const FarPtr&) const = default;
    bool is_null() const { return seg == 0 && off == 0; }
    std::string str() const;
};

// A fault of the machine stand-in (a bad access that a real machine would not survive).
struct MachineFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Plain 1 MiB of bytes, either private or mapped from a shared memory file.
class Memory {
public:
    Memory();                      // private, zero-filled
    explicit Memory(int shared_fd);  // maps a shared 1 MiB file; throws MachineFault on failure
    ~Memory();
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;

    // Creates a shared memory file of 1 MiB (zero-filled) that a child process can inherit.
    static int create_shared_file();

    bool shared() const { return shared_; }

    uint8_t read8(uint32_t linear) const { return bytes_[linear & (kMemorySize - 1)]; }
    void write8(uint32_t linear, uint8_t v) { bytes_[linear & (kMemorySize - 1)] = v; }

    // Copies with bounds checking (a range that crosses the end of memory wraps).
    void read_block(uint32_t linear, void* dst, size_t n) const;
    void write_block(uint32_t linear, const void* src, size_t n);
    void fill(uint32_t linear, uint8_t v, size_t n);

    uint8_t* raw() { return bytes_; }
    const uint8_t* raw() const { return bytes_; }

private:
    uint8_t* bytes_ = nullptr;
    bool shared_ = false;
};

}  // namespace plat
