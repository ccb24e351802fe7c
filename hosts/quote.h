// A token of some input (a script, a table source) as an error message quotes it: short, and
// nothing in it that a terminal would take for a control.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// At most 40 bytes of the token in single quotes, control and non-ASCII bytes (and "\")
// written as \xHH, "..." after a longer one.
inline std::string quote_token(std::string_view token) {
    constexpr size_t kShown = 40;
    std::string out = "'";
    for (size_t i = 0; i < token.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    out += token.size() > kShown ? "'..." : "'";
    return out;
}

}  // namespace host
