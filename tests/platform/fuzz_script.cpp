// Fuzz target of the harness script parser: any text either parses or is refused with a
// script error; what parses has its commands in frame order, every frame within the
// longest run, and a refusal names the line and quotes no more than a short, safe token.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hosts/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<host::ScriptCommand> commands = host::parse_script(text, "fuzz");
        uint64_t last = 0;
        for (const host::ScriptCommand& c : commands) {
            if (c.frame < last || c.frame > uint64_t(host::kMaxFrame) + 1 || c.line < 1) std::abort();
            last = c.frame;
        }
    } catch (const host::ScriptError& e) {
        const std::string_view why = e.what();
        if (why.substr(0, 5) != "fuzz:" || why.size() > 200) std::abort();
        for (char c : why)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) std::abort();
    }
    return 0;
}
