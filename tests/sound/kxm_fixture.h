// Builds music module files byte by byte for the loader's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
inline void put(Bytes& b, const Bytes& s) { b.insert(b.end(), s.begin(), s.end()); }

// A chunk: id, length, body (the length can be given apart to make damaged chunks).
inline Bytes chunk(const std::string& id, const Bytes& body, int64_t length = -1) {
    Bytes b;
    put(b, id);
    put32(b, length < 0 ? uint32_t(body.size()) : uint32_t(length));
    put(b, body);
    return b;
}
inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A 96-byte SampleRecord followed by its data.
inline Bytes sample(uint8_t flags, uint16_t number, const Bytes& data, int64_t length = -1) {
    Bytes r(96, 0);
    r[0] = flags;
    for (int i = 0; i < 4; ++i) r[0x2D + i] = uint8_t(0xC0 + i);  // stale address from the file
    r[0x34] = uint8_t(number);
    r[0x35] = uint8_t(number >> 8);
    const uint32_t n = length < 0 ? uint32_t(data.size()) : uint32_t(length);
    for (int i = 0; i < 4; ++i) r[0x36 + i] = uint8_t(n >> (8 * i));
    for (int i = 0; i < 4; ++i) r[0x5C + i] = uint8_t(0x50 + i);     // stale pointer from the file
    r[0x45] = 0x11;  // a byte that belongs to the driver
    put(r, data);
    return r;
}

inline Bytes song(const std::string& name8, uint16_t v16, uint8_t v8, const Bytes& subchunks) {
    Bytes b;
    put(b, name8);
    put16(b, v16);
    b.push_back(v8);
    put(b, subchunks);
    return b;
}

// "KXM ", L, "FILE", the chunks (L can be given apart).
inline Bytes module(const std::vector<Bytes>& chunks, int64_t length = -1) {
    Bytes area;
    for (const Bytes& c : chunks) put(area, c);
    Bytes b;
    put(b, "KXM ");
    put32(b, length < 0 ? uint32_t(area.size()) : uint32_t(length));
    put(b, "FILE");
    put(b, area);
    return b;
}

}  // namespace soundtest
