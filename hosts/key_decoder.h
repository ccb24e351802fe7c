// Terminal input bytes to keys. Every sequence a terminal sends is either a key the keyboard
// of the machine has, or ignored whole: an unknown escape sequence never acts as Esc.
#pragma once

#include <string>

#include "platform/machine.h"

namespace host {

enum class KeyDecode {
    Key,       // `make` and `brk` hold the key's scan code bytes
    Ignored,   // bytes were consumed that give no key
    NeedMore,  // the bytes so far begin a sequence; call again when more arrive or time is up
};

// Decodes the front of `in` and consumes what it decodes. `time_up`: no more bytes came for a
// while (or input ended), so a lone Esc is the Esc key and an unfinished sequence is dropped.
KeyDecode decode_terminal_key(std::string& in, bool time_up, plat::KeyBytes& make, plat::KeyBytes& brk);

}  // namespace host
