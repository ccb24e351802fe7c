// The store of loaded text modules: 64 module slots, each module a named set of keyed
// entries of one or more lines. A reference is "MODULE:KEY", or a bare KEY looked up in
// the module of slot 0. Names and keys compare without regard to case (only a-z fold).
//
// Every lookup that finds nothing returns the store's own empty text; whether an entry
// was found is told by comparing the returned pointer with its_empty_text(), so an entry
// whose value is empty still counts as present.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "text/box.h"

namespace text {

struct ItsEntry {
    std::string key;
    std::deque<std::string> lines;  // never empty: lines[0] is the first line
};

struct ItsModule {
    std::string name;
    std::deque<ItsEntry> entries;  // in the order they were added
    int16_t count() const { return int16_t(entries.size()); }
};

class Its;
// Turns one item of a brace list into the text of a line (its_hook_context.result).
// `item` is null on the closing call. 0 or less: the line is taken; above 0: an error.
using ItsItemHook = std::function<int16_t(Its& its, const char* item)>;

struct ItsHookContext {
    std::string module_name;  // at most 79 characters
    std::string item;         // at most 239 characters
    std::string result;
};

class Its {
public:
    static constexpr int kSlots = 64;
    static constexpr int kMaxEntries = 256;
    static constexpr size_t kMaxNameLength = 8;
    static constexpr size_t kMaxKeyLength = 45;
    static constexpr size_t kMaxReferenceLength = 79;

    explicit Its(Box& box);
    Its(const Its&) = delete;
    Its& operator=(const Its&) = delete;

    Box& box() { return box_; }

    int its_init(std::string_view first_module);
    int its_find_module(std::string_view name, ItsModule** out = nullptr);
    int its_create_module(std::string_view name, ItsModule** out = nullptr);
    // The entry's lines, or null.
    const std::deque<std::string>* its_find_entry(std::string_view reference);
    const char* its_get_line(std::string_view reference, int16_t n);
    const char* its_get(std::string_view reference) { return its_get_line(reference, 0); }
    int its_line_count(std::string_view reference);
    int its_has(std::string_view reference) { return its_find_entry(reference) ? 1 : 0; }
    int its_set(std::string_view module_name, std::string_view key, std::string_view value);
    int its_load(std::string_view file_name);
    int its_unload(std::string_view module_name);
    void its_unload_all();
    int16_t its_default_item_hook(const char* item);

    const char* its_empty_text() const { return empty_text_; }
    ItsModule* module(int slot) { return (slot >= 0 && slot < kSlots) ? modules_[slot].get() : nullptr; }
    // Puts a module that was read whole into the lowest free slot; -1 when none is free.
    int install_module(std::unique_ptr<ItsModule> m);
    bool has_free_slot() const;
    // Ends the program with "Out of memory!\n".
    [[noreturn]] void out_of_memory();

    std::string its_language_extension = "INT";
    std::string its_language_name = "International";
    ItsItemHook its_item_hook;
    ItsHookContext its_hook_context;
    int16_t its_line_number = 0;
    int16_t its_error_count = 0;

private:
    Box& box_;
    std::unique_ptr<ItsModule> modules_[kSlots];
    const char empty_text_[1] = {0};
};

// Text module files (its_files.cpp): the stored form and the text form.
int its_load_binary(Its& its, std::string_view file_name);
int its_save_binary(Its& its, std::string_view module_name, std::string_view file_name);
std::string its_binary_extension(Its& its, std::string_view module_name);
int its_load_text(Its& its, std::string_view file_name);
int its_save_text(Its& its, std::string_view module_name, std::string_view file_name);

}  // namespace text
