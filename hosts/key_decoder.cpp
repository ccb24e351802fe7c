/*
 * Turns raw terminal bytes into the machine's key bytes, one key per call: it reads the front of
 * the buffer, sends escape sequences to the CSI and SS3 tables, and erases the bytes used. An
 * incomplete sequence waits for more input unless time_up says none is coming; then a lone ESC
 * becomes Esc and a partial sequence is dropped.
 */
#include "hosts/key_decoder.h"

#include <cstdlib>

namespace host {

namespace {

// Erases n bytes whatever the outcome, so an unknown sequence never stalls the buffer.
KeyDecode named(std::string& in, size_t n, const char* name, plat::KeyBytes& make, plat::KeyBytes& brk) {
    in.erase(0, n);
    if (!name) return KeyDecode::Ignored;
    return plat::key_bytes_for_name(name, make, brk) ? KeyDecode::Key : KeyDecode::Ignored;
}

// ESC [ params final: cursor keys by their final letter, the rest by their number before "~".
// A modifier (a ";" in the parameters) makes a key the machine's keyboard does not have here.
const char* csi_key(const std::string& params, char final) {
    const bool modified = params.find(';') != std::string::npos || params.find('<') != std::string::npos ||
                          params.find('?') != std::string::npos;
    if (modified) return nullptr;
    switch (final) {
        // Only no parameter, or a parameter of 1, is the plain key; anything else carries extra
        // meaning.
        case 'A': return params.empty() || params == "1" ? "up" : nullptr;
        case 'B': return params.empty() || params == "1" ? "down" : nullptr;
        case 'C': return params.empty() || params == "1" ? "right" : nullptr;
        case 'D': return params.empty() || params == "1" ? "left" : nullptr;
        case 'H': return params.empty() || params == "1" ? "home" : nullptr;
        case 'F': return params.empty() || params == "1" ? "end" : nullptr;
        case '~': break;
        default: return nullptr;  // Shift+Tab (Z), focus reports, keypad 5 (E), ...
    }
    // atoi reads the leading number: ESC [ 1 5 ~ gives params 15 and so F5.
    switch (std::atoi(params.c_str())) {
        case 1: case 7: return "home";
        case 2: return "insert";
        case 3: return "delete";
        case 4: case 8: return "end";
        case 5: return "pgup";
        case 6: return "pgdn";
        case 11: return "f1";
        case 12: return "f2";
        case 13: return "f3";
        case 14: return "f4";
        case 15: return "f5";
        case 17: return "f6";
        case 18: return "f7";
        case 19: return "f8";
        case 20: return "f9";
        case 21: return "f10";
        default: return nullptr;  // F11, F12 and beyond
    }
}

const char* ss3_key(char c) {
    switch (c) {
        case 'A': return "up";
        case 'B': return "down";
        case 'C': return "right";
        case 'D': return "left";
        case 'H': return "home";
        case 'F': return "end";
        case 'P': return "f1";
        case 'Q': return "f2";
        case 'R': return "f3";
        case 'S': return "f4";
        case 'M': return "enter";  // keypad Enter in application mode
        default: return nullptr;
    }
}

}  // namespace

KeyDecode decode_terminal_key(std::string& in, bool time_up, plat::KeyBytes& make, plat::KeyBytes& brk) {
    if (in.empty()) return KeyDecode::NeedMore;
    const auto c = static_cast<unsigned char>(in[0]);
    if (c == 0x1B) {
        // A lone ESC may be the start of a sequence still arriving, so it counts as the Esc key
        // only once time is up.
        if (in.size() == 1) return time_up ? named(in, 1, "esc", make, brk) : KeyDecode::NeedMore;
        const char second = in[1];
        if (second == 0x1B) return named(in, 1, "esc", make, brk);  // Esc, then whatever follows
        if (second == '[') {
            // The Linux console's F1-F5: ESC [ [ A to E.
            if (in.size() >= 3 && in[2] == '[') {
                if (in.size() < 4) return time_up ? named(in, in.size(), nullptr, make, brk) : KeyDecode::NeedMore;
                static const char* kF[] = {"f1", "f2", "f3", "f4", "f5"};
                const char f = in[3];
                return named(in, 4, (f >= 'A' && f <= 'E') ? kF[f - 'A'] : nullptr, make, brk);
            }
            size_t i = 2;
            std::string params;
            // Parameter and intermediate bytes run from 0x20 to 0x3F; the first byte outside that
            // range should be the final byte.
            while (i < in.size() && static_cast<unsigned char>(in[i]) >= 0x20 && static_cast<unsigned char>(in[i]) <= 0x3F)
                params += in[i++];
            if (i >= in.size()) return time_up ? named(in, in.size(), nullptr, make, brk) : KeyDecode::NeedMore;
            const auto final = static_cast<unsigned char>(in[i]);
            // The bad byte itself is kept and decoded as the next key.
            if (final < 0x40 || final > 0x7E) return named(in, i, nullptr, make, brk);  // broken: drop it
            return named(in, i + 1, csi_key(params, char(final)), make, brk);
        }
        if (second == 'O') {
            if (in.size() < 3) return time_up ? named(in, in.size(), nullptr, make, brk) : KeyDecode::NeedMore;
            // Application-mode keys may carry a modifier digit: ESC O 5 A.
            size_t i = 2;
            while (i < in.size() && in[i] >= '0' && in[i] <= '9') ++i;
            if (i >= in.size()) return time_up ? named(in, in.size(), nullptr, make, brk) : KeyDecode::NeedMore;
            // Digits after O are a modifier, so only ESC O followed straight by a letter names a
            // key: ESC O P is F1, while ESC O 5 A is Ignored.
            return named(in, i + 1, i == 2 ? ss3_key(in[i]) : nullptr, make, brk);
        }
        // Alt+key: not a key of the machine.
        const size_t n = (static_cast<unsigned char>(second) >= 0xC0) ? 1 : 2;  // leave a UTF-8 lead alone
        return named(in, n, nullptr, make, brk);
    }
    // CR LF counts as one Enter, so a terminal that sends both does not press it twice.
    if (c == '\r') return named(in, (in.size() > 1 && in[1] == '\n') ? 2 : 1, "enter", make, brk);
    if (c == '\n') return named(in, 1, "enter", make, brk);
    if (c == 0x7F || c == 8) return named(in, 1, "backspace", make, brk);
    if (c == '\t') return named(in, 1, "tab", make, brk);
    in.erase(0, 1);
    // Any other byte is one character, mapped by the platform; whether a key exists for it decides
    // Key or Ignored.
    return plat::key_bytes_for_char(char(c), make, brk) ? KeyDecode::Key : KeyDecode::Ignored;
}

}  // namespace host
