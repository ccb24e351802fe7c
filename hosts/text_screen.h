// The 80x25 colour text screen in text memory (B800h), shown as Unicode.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace host {

// The Unicode character of a code page 437 byte.
char32_t cp437_to_unicode(uint8_t c);
// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t cp);
// The 25 lines of the screen as UTF-8 text (trailing blanks kept, one '\n' per line).
std::string text_screen_utf8(plat::Machine& m);
// The screen as ANSI terminal output (colours, home cursor first).
std::string text_screen_ansi(plat::Machine& m);

}  // namespace host
