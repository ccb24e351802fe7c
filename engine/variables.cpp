/*
 * Keeps named views of integer fields as a flat list searched by name. Each entry is a raw pointer
 * with a byte width, and values move in and out by copying just those bytes, so the registered
 * fields must outlive the registry.
 */
#include "engine/variables.h"

#include <cstring>

namespace engine {

std::string VarRegistry::indexed(std::string_view name, size_t i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

void VarRegistry::add_raw(std::string_view name, void* ptr, uint8_t width, bool is_signed) {
    for (Entry& e : entries_)
        if (e.name == name) {
            e.ptr = ptr;
            e.width = width;
            e.is_signed = is_signed;
            return;
        }
    entries_.push_back({std::string(name), ptr, width, is_signed});
}

const VarRegistry::Entry* VarRegistry::find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

int64_t VarRegistry::read(const Entry& e) {
    uint32_t raw = 0;
    std::memcpy(&raw, e.ptr, e.width);  // little-endian host, like the machine
    if (!e.is_signed) return raw;
    // Sign extension by shifting: width 1 holding 0xFF gives shift 24, then 0xFF000000 as int32,
    // then an arithmetic shift back down to -1.
    const int shift = 32 - 8 * e.width;
    return int32_t(raw << shift) >> shift;
}

void VarRegistry::write(const Entry& e, int64_t value) {
    const uint32_t raw = uint32_t(value);
    std::memcpy(e.ptr, &raw, e.width);
}

bool VarRegistry::set(std::string_view name, int64_t value) {
    const Entry* e = find(name);
    if (!e) return false;
    write(*e, value);
    return true;
}

}  // namespace engine
