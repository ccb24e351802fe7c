// A small JSON writer for state dumps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// Writes JSON in call order with no checks of nesting, so callers must pair begin and end calls
// and put a key before each value inside an object.
class JsonWriter {
public:
    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    void key(std::string_view k);
    void value(int64_t v);
    void value(std::string_view s);
    void value(bool b);
    void null();
    // key + value in one call
    template <typename T>
    void field(std::string_view k, const T& v) {
        key(k);
        value(v);
    }
    void field(std::string_view k, const char* s) {
        key(k);
        value(std::string_view(s));
    }
    // Plain int and unsigned would be ambiguous between value(int64_t) and value(bool), so they
    // are widened to int64_t here.
    void field(std::string_view k, int v) { key(k); value(int64_t(v)); }
    void field(std::string_view k, unsigned v) { key(k); value(int64_t(v)); }
    const std::string& str() const { return out_; }

private:
    void comma();
    std::string out_;
    bool need_comma_ = false;
};

}  // namespace host
