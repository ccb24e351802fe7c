/*
 * Builds JSON text by appending to one string, with a single flag deciding where commas go: it is
 * set after each finished value or closed container, and cleared by an opening bracket or a key.
 */
#include "hosts/json.h"

#include <cstdio>

namespace host {

void JsonWriter::comma() {
    if (need_comma_) out_ += ',';
    need_comma_ = false;
}
void JsonWriter::begin_object() { comma(); out_ += '{'; }
void JsonWriter::end_object() { out_ += '}'; need_comma_ = true; }
void JsonWriter::begin_array() { comma(); out_ += '['; }
void JsonWriter::end_array() { out_ += ']'; need_comma_ = true; }
void JsonWriter::key(std::string_view k) {
    comma();
    value(k);
    // No comma may come after the colon, so the flag that the key string set is cleared.
    out_ += ':';
    need_comma_ = false;
}
void JsonWriter::value(int64_t v) { comma(); out_ += std::to_string(v); need_comma_ = true; }
void JsonWriter::value(bool b) { comma(); out_ += b ? "true" : "false"; need_comma_ = true; }
void JsonWriter::null() { comma(); out_ += "null"; need_comma_ = true; }
void JsonWriter::value(std::string_view s) {
    comma();
    out_ += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (c < 0x20 || c >= 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out_ += buf;
                } else {
                    out_ += char(c);
                }
        }
    }
    out_ += '"';
    need_comma_ = true;
}

}  // namespace host
