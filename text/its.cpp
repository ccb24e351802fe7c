/*
 * Keeps up to 64 text modules, each owned by a slot and freed by reset, and answers lookups by
 * module name and key with ASCII case folding. its_find_entry splits a reference into module and
 * key and is the base of its_get_line, its_line_count and its_has. its_set changes one line or
 * adds an entry, creating the module when needed, and its_load chooses the text or stored reader
 * by extension. Allocation failures end the program through the Box's fatal_error, so no caller
 * sees a half-built module.
 */
#include "text/its.h"

#include <new>

namespace text {

using plat::dos_equal;

Its::Its(Box& box) : box_(box) {
    // Installed here as well as in its_init, so text loading can call its_item_hook even when
    // its_init was never called.
    its_item_hook = [](Its& its, const char* item) { return its.its_default_item_hook(item); };
}

void Its::out_of_memory() { box_.fatal_error("Out of memory!\n"); }

int Its::its_init(std::string_view first_module) {
    its_language_extension = "INT";
    its_language_name = "International";
    for (auto& m : modules_) m.reset();
    // Each its_init call registers one more handler capturing this; the Its must outlive the
    // program's end routines.
    if (box_.hooks().at_exit) box_.hooks().at_exit([this] { its_unload_all(); });
    its_item_hook = [](Its& its, const char* item) { return its.its_default_item_hook(item); };
    // An empty name loads nothing and still counts as success.
    if (first_module.empty()) return 1;
    return its_load(first_module);
}

int Its::its_find_module(std::string_view name, ItsModule** out) {
    // Finds the lowest slot whose name matches; on a miss *out is set to null as well.
    for (int i = 0; i < kSlots; ++i) {
        if (modules_[i] && dos_equal(modules_[i]->name, name)) {
            if (out) *out = modules_[i].get();
            return i;
        }
    }
    if (out) *out = nullptr;
    return -1;
}

bool Its::has_free_slot() const {
    for (const auto& m : modules_)
        if (!m) return true;
    return false;
}

int Its::install_module(std::unique_ptr<ItsModule> m) {
    for (int i = 0; i < kSlots; ++i) {
        if (!modules_[i]) {
            modules_[i] = std::move(m);
            return i;
        }
    }
    return -1;
}

int Its::its_create_module(std::string_view name, ItsModule** out) {
    // A name longer than the name field is refused.
    if (name.size() > kMaxNameLength || !has_free_slot()) return -1;
    std::unique_ptr<ItsModule> m;
    // out_of_memory does not return, so past this block m is always a filled module.
    try {
        m = std::make_unique<ItsModule>();
        m->name = std::string(name);
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
    ItsModule* raw = m.get();
    // has_free_slot was checked above, so this gets the lowest free slot's index.
    const int slot = install_module(std::move(m));
    if (out) *out = raw;
    return slot;
}

const std::deque<std::string>* Its::its_find_entry(std::string_view reference) {
    ItsModule* m = nullptr;
    std::string_view key = reference;
    // Split at the first colon: "SETUP:TITLE" looks up key "TITLE" in module "SETUP".
    const size_t colon = reference.find(':');
    if (colon != std::string_view::npos) {
        // The length limit applies only to references that name a module.
        if (reference.size() > kMaxReferenceLength) return nullptr;
        its_find_module(reference.substr(0, colon), &m);
        key = reference.substr(colon + 1);
    } else {
        // A bare key goes to slot 0; when that slot is empty nothing is found.
        m = modules_[0].get();
    }
    if (!m) return nullptr;
    for (const ItsEntry& e : m->entries)
        if (dos_equal(e.key, key)) return &e.lines;
    return nullptr;
}

const char* Its::its_get_line(std::string_view reference, int16_t n) {
    const std::deque<std::string>* lines = its_find_entry(reference);
    // Zero or negative n gives the first line; an index past the end gives the empty text, e.g. n
    // = 3 on a two-line entry.
    const size_t i = n <= 0 ? 0 : size_t(n);
    if (!lines || i >= lines->size()) return empty_text_;
    return (*lines)[i].c_str();
}

int Its::its_line_count(std::string_view reference) {
    const std::deque<std::string>* lines = its_find_entry(reference);
    // -1 marks a missing entry, because a present entry has at least one line.
    return lines ? int(lines->size()) : -1;
}

int Its::its_set(std::string_view module_name, std::string_view key, std::string_view value) {
    // A key longer than the text form can read back is refused.
    if (key.size() > kMaxKeyLength) return 0;
    ItsModule* m = nullptr;
    // A missing module is created here; this fails when its name is longer than 8 characters or
    // every slot is taken.
    if (its_find_module(module_name, &m) < 0 && its_create_module(module_name, &m) < 0) return 0;
    try {
        // The new texts are made before the old ones go: the value may be one of them.
        std::string new_key(key), new_value(value);
        for (ItsEntry& e : m->entries) {
            // Only the first line is replaced; further lines of a multi-line entry stay, and the
            // key takes the new spelling.
            if (dos_equal(e.key, key)) {
                e.key = std::move(new_key);
                e.lines[0] = std::move(new_value);
                return 1;
            }
        }
        if (m->entries.size() >= size_t(kMaxEntries)) return 0;
        m->entries.push_back(ItsEntry{std::move(new_key), {std::move(new_value)}});
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
    return 1;
}

int Its::its_load(std::string_view file_name) {
    const PathParts parts = split_path(file_name);
    // TXT or INI go to the text reader; any other non-empty extension goes to the stored-form
    // reader.
    if (dos_equal(parts.extension, "TXT") || dos_equal(parts.extension, "INI")) return its_load_text(*this, file_name);
    if (!parts.extension.empty()) return its_load_binary(*this, file_name);
    // Without an extension the language extension is tried, then ".INT", each looked for on disk
    // first and then in the archives.
    std::string name = std::string(file_name) + "." + its_language_extension;
    if (box_.box_file_size(name, 3) < 0) {
        name = std::string(file_name) + ".INT";
        if (box_.box_file_size(name, 3) < 0) return 0;
    }
    return its_load_binary(*this, name);
}

int Its::its_unload(std::string_view module_name) {
    const int slot = its_find_module(module_name);
    if (slot < 0) return -1;
    modules_[slot].reset();
    return 0;
}

void Its::its_unload_all() {
    // Lines returned earlier by its_get_line from these modules are freed with them.
    for (auto& m : modules_) m.reset();
}

int16_t Its::its_default_item_hook(const char* item) {
    // The item is copied unchanged as the line's text and -1 accepts it; the closing null call
    // leaves result alone.
    if (item) its_hook_context.result = item;
    return -1;
}

}  // namespace text
