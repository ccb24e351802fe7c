// Named variables of a table program's state, for the test harness: each name maps to a
// field of the state object with its width and signedness, so a script can set it and a
// dump can list it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class VarRegistry {
public:
    struct Entry {
        std::string name;
        void* ptr = nullptr;
        uint8_t width = 0;  // bytes: 1, 2 or 4
        bool is_signed = false;
    };

    // Registers one integer field under `name` (a later registration of the same name
    // replaces the earlier one).
    template <typename T>
    void add(std::string_view name, T& field) {
        static_assert(std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4),
                      "named variables are 8, 16 or 32-bit integers");
        add_raw(name, &field, uint8_t(sizeof(T)), std::is_signed_v<T>);
    }
    // Registers every element of an array as "name[i]".
    template <typename T, size_t N>
    void add_array(std::string_view name, T (&arr)[N]) {
        for (size_t i = 0; i < N; ++i) add(indexed(name, i), arr[i]);
    }
    template <typename A>
    void add_array(std::string_view name, A& arr) {
        for (size_t i = 0; i < arr.size(); ++i) add(indexed(name, i), arr[i]);
    }
    // A field inside a byte block (rule bytes of a player's state, for example).
    void add_bytes(std::string_view name, uint8_t* at, uint8_t width, bool is_signed) {
        add_raw(name, at, width, is_signed);
    }

    const Entry* find(std::string_view name) const;
    // Reads a variable as a signed or unsigned value of its width.
    static int64_t read(const Entry& e);
    // Writes the low bits of `value` that fit the variable's width.
    static void write(const Entry& e, int64_t value);
    bool set(std::string_view name, int64_t value);
    const std::vector<Entry>& entries() const { return entries_; }

private:
    static std::string indexed(std::string_view name, size_t i);
    void add_raw(std::string_view name, void* ptr, uint8_t width, bool is_signed);
    std::vector<Entry> entries_;
};

}  // namespace engine
