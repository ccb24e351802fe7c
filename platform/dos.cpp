/*
 * DOS services that work on the machine's memory. The program segment prefix sits at a fixed
 * segment, and memory blocks are handed out first-fit from a list sorted by segment. The
 * environment is a list of name/value pairs kept in insertion order.
 */
#include "platform/dos.h"

#include <algorithm>

namespace plat {

Dos::Dos(Machine& m) : m_(m) {}

void Dos::setup_psp(std::string_view tail) {
    const FarPtr psp(addr::kProgramPsp, 0);
    for (uint16_t i = 0; i < 0x100; ++i) m_.wr8(psp + i, 0);
    m_.wr8(psp, 0xCD);
    m_.wr8(psp + 1, 0x20);
    // At most 126 characters, so that the length byte at 80h, the text from 81h and the closing CR
    // all fit: 81h + 126 = FFh.
    if (tail.size() > 126) tail = tail.substr(0, 126);
    m_.wr8(psp + 0x80, uint8_t(tail.size()));
    for (size_t i = 0; i < tail.size(); ++i) m_.wr8(psp + uint16_t(0x81 + i), uint8_t(tail[i]));
    m_.wr8(psp + uint16_t(0x81 + tail.size()), 0x0D);
}

std::string Dos::command_tail() {
    const FarPtr psp(addr::kProgramPsp, 0);
    // A damaged length byte above 126 is clamped to 126.
    const uint8_t n = std::min<uint8_t>(m_.rd8(psp + 0x80), 126);
    std::string s;
    for (uint16_t i = 0; i < n; ++i) s.push_back(char(m_.rd8(psp + uint16_t(0x81 + i))));
    return s;
}

void Dos::print_dollar(FarPtr p) {
    std::string s;
    // Reads by linear address, so the text may cross a segment boundary; it stops after 64 KiB
    // even without a '$'.
    for (uint32_t i = 0; i < 0x10000; ++i) {
        const char c = char(m_.rd8_lin(p.linear() + i));
        if (c == '$') break;
        s.push_back(c);
    }
    print(s);
}

void Dos::print(std::string_view text) {
    if (m_.host()) m_.host()->on_print(text);
}

uint16_t Dos::alloc(uint16_t paragraphs) {
    if (paragraphs == 0) return 0;
    // Sorting by segment lets the scan below find the lowest gap that is large enough.
    std::sort(blocks_.begin(), blocks_.end(), [](const Block& a, const Block& b) { return a.seg < b.seg; });
    uint32_t start = addr::kProgramHeapStart;
    for (const Block& b : blocks_) {
        // Blocks at 100h (10h paragraphs) and 120h: with `start` at 110h, a 10h request ends at
        // 120h, fits before the second block and gets 110h.
        if (start + paragraphs <= b.seg) break;
        start = std::max<uint32_t>(start, uint32_t(b.seg) + b.paras);
    }
    if (start + paragraphs > addr::kProgramHeapEnd) return 0;
    blocks_.push_back({uint16_t(start), paragraphs});
    return uint16_t(start);
}

bool Dos::free(uint16_t segment) {
    // Only a block's starting segment frees it; any other segment returns false.
    auto it = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.seg == segment; });
    if (it == blocks_.end()) return false;
    blocks_.erase(it);
    return true;
}

void Dos::exit(int code) { throw DosExit{code}; }

void Dos::set_env(std::string name, std::string value) {
    // Names compare exactly, case included: setting an existing name replaces its value in place.
    for (auto& [n, v] : env_)
        if (n == name) {
            v = std::move(value);
            return;
        }
    env_.emplace_back(std::move(name), std::move(value));
}

const std::string* Dos::env(std::string_view name) const {
    for (const auto& [n, v] : env_)
        if (n == name) return &v;
    return nullptr;
}

}  // namespace plat
