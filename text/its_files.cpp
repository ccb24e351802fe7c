/*
 * Reads and writes text modules in the stored and text forms. Both loaders open the file through
 * the Box with disk-first access, build the whole module apart from the store, and install it only
 * after the file parsed without error; a failed load therefore leaves the store unchanged, while a
 * module name already loaded returns 1 at once. The text loader passes every brace item through
 * its.its_item_hook, counts the items the hook refuses, and calls the hook once with null at the
 * end. The savers write through create_replacing streams, and most failed writes end the program
 * through fatal_error.
 */
#include "text/its_files.h"

#include <cstring>
#include <new>

namespace text {

namespace {

// Only ASCII letters count; the locale is not consulted.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

ItsModule* loaded_module(Its& its, std::string_view name) {
    ItsModule* m = nullptr;
    its.its_find_module(name, &m);
    return m;
}

// Reads the entries of a stored module after its name; false when the file is not a
// valid module (nothing of it is kept then).
bool read_binary_entries(Its& its, BoxFile& f, ItsModule& m) {
    Box& box = its.box();
    uint8_t cnt[2];
    // A short read of the count ends the program instead of returning false.
    if (f.read(cnt, 2) != 2) box.fatal_error("its_load_binary 5");
    const int16_t count = int16_t(cnt[0] | (cnt[1] << 8));
    // A negative count passes this check but reads no entries, because the loop condition fails at
    // once.
    if (count > Its::kMaxEntries) return false;
    // End of file stops the loop early, and the fewer entries read still count as a valid module.
    while (m.count() < count && !box.box_feof(f)) {
        ItsEntry e;
        // The key must be a real string, not the null one, and at most 45 characters long.
        if (freadstring(box, f, e.key) != ItsString::text || e.key.size() > Its::kMaxKeyLength) return false;
        std::string line;
        const ItsString value = freadstring(box, f, line);
        if (value == ItsString::invalid) return false;
        // Example of a two-line entry: the key, null, "a", "b", null.
        if (value == ItsString::null) {
            // Several lines: the first is never the null string.
            if (freadstring(box, f, line) != ItsString::text) return false;
            e.lines.push_back(std::move(line));
            for (;;) {
                const ItsString more = freadstring(box, f, line);
                if (more == ItsString::null) break;
                if (more == ItsString::invalid) return false;
                e.lines.push_back(std::move(line));
            }
        } else {
            e.lines.push_back(std::move(line));
        }
        m.entries.push_back(std::move(e));
    }
    return true;
}

}  // namespace

// A space or any of \t, \n, \v, \f, \r (codes 9 to 13).
bool its_is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void skip_blanks(std::string_view line, size_t& cursor) {
    while (cursor < line.size() && its_is_blank(line[cursor])) ++cursor;
}

int read_identifier(std::string_view line, size_t& cursor, std::string& out) {
    out.clear();
    skip_blanks(line, cursor);
    if (cursor >= line.size() || !is_letter(line[cursor])) return -1;
    while (cursor < line.size() && (is_letter(line[cursor]) || is_digit(line[cursor]) || line[cursor] == '_'))
        out.push_back(line[cursor++]);
    return 0;
}

// ---------------------------------------------------------------- stored form

ItsString freadstring(Box& box, BoxFile& file, std::string& out) {
    out.clear();
    uint8_t len[2];
    if (file.read(len, 2) != 2) box.fatal_error("freadstring 1");
    // FF FF gives -1, the null string.
    const int16_t n = int16_t(len[0] | (len[1] << 8));
    if (n == -1) return ItsString::null;
    // Any other negative length, e.g. 00 80 (-32768), is invalid.
    if (n < 0) return ItsString::invalid;
    out.resize(size_t(n));
    // A zero length reads nothing and gives an empty text, which differs from the null string.
    if (n > 0 && file.read(out.data(), size_t(n)) != size_t(n)) box.fatal_error("freadstring 2");
    return ItsString::text;
}

void fwritestring(Box& box, const std::string* text, plat::DosStream& stream) {
    uint8_t len[2] = {0xFF, 0xFF};
    if (!text) {
        if (stream.write(len, 2) != 2) box.fatal_error("fwritestring 1");
        return;
    }
    // A longer text has no length that reads back.
    if (text->size() > 0x7FFF) box.fatal_error("fwritestring 2");
    len[0] = uint8_t(text->size());
    len[1] = uint8_t(text->size() >> 8);
    if (stream.write(len, 2) != 2) box.fatal_error("fwritestring 2");
    if (!text->empty() && stream.write(text->data(), text->size()) != text->size()) box.fatal_error("fwritestring 3");
}

int its_load_binary(Its& its, std::string_view file_name) {
    Box& box = its.box();
    BoxFile f = box.box_fopen(file_name, "rb", 3);
    if (!f) return 0;
    char magic[sizeof kItsMagic];
    if (f.read(magic, sizeof magic) != sizeof magic) box.fatal_error("its_load_binary 4");
    // On this and every other early return the BoxFile destructor closes the file.
    if (std::memcmp(magic, kItsMagic, sizeof magic) != 0) return 0;
    try {
        auto m = std::make_unique<ItsModule>();
        if (freadstring(box, f, m->name) != ItsString::text) return 0;
        // An already loaded module is kept and the file's entries are not read.
        if (loaded_module(its, m->name)) return 1;
        if (m->name.size() > Its::kMaxNameLength || !its.has_free_slot()) return 0;
        if (!read_binary_entries(its, f, *m)) return 0;
        // Closed before installing so the file is released even if no slot takes the module.
        box.box_fclose(f);
        return its.install_module(std::move(m)) >= 0 ? 1 : 0;
    } catch (const std::bad_alloc&) {
        its.out_of_memory();
    }
}

std::string its_binary_extension(Its& its, std::string_view module_name) {
    if (ItsModule* m = loaded_module(its, module_name))
        for (const ItsEntry& e : m->entries)
            if (plat::dos_equal(e.key, "LNG")) return e.lines[0];
    return ".BIN";
}

int its_save_binary(Its& its, std::string_view module_name, std::string_view file_name) {
    Box& box = its.box();
    ItsModule* m = loaded_module(its, module_name);
    if (!m) return 0;
    // The extension is added only when file_name holds no dot.
    const std::string name = add_default_extension(file_name, its_binary_extension(its, module_name));
    // The new file replaces the old one only when it was written whole.
    std::unique_ptr<plat::DosStream> s = box.files().create_replacing(name, false);
    if (!s) return 0;
    if (s->write(kItsMagic, sizeof kItsMagic) != sizeof kItsMagic) box.fatal_error("its_save_binary 1");
    fwritestring(box, &m->name, *s);
    // Low byte first, as read_binary_entries reads it back.
    const uint8_t cnt[2] = {uint8_t(m->count()), uint8_t(uint16_t(m->count()) >> 8)};
    if (s->write(cnt, 2) != 2) box.fatal_error("its_save_binary 2");
    for (const ItsEntry& e : m->entries) {
        fwritestring(box, &e.key, *s);
        // One line is written as the value itself; several are wrapped in null strings.
        if (e.lines.size() == 1) {
            fwritestring(box, &e.lines[0], *s);
            continue;
        }
        fwritestring(box, nullptr, *s);
        for (const std::string& line : e.lines) fwritestring(box, &line, *s);
        fwritestring(box, nullptr, *s);
    }
    // The close result decides success, and with create_replacing the old file is replaced only
    // then.
    return s->close() == 0 ? 1 : 0;
}

// ---------------------------------------------------------------- text form

int its_load_text(Its& its, std::string_view file_name) {
    Box& box = its.box();
    BoxFile f = box.box_fopen(file_name, "rt", 3);
    if (!f) return 0;
    its.its_error_count = 0;
    its.its_line_number = 0;
    int line_number = 0;
    std::string line;
    auto next_line = [&] {
        // A line longer than 159 characters arrives as several pieces, and each piece is counted
        // as a line.
        if (!f.gets(line, kItsTextLine + 1)) return false;
        ++line_number;
        return true;
    };

    // The header must be the very first line, with '[' in its first column.
    if (!next_line() || line[0] != '[') return 0;
    size_t p = 1;
    std::string name;
    if (read_identifier(line, p, name) != 0) return 0;
    // An already loaded module returns 1 without the closing hook call.
    if (loaded_module(its, name)) return 1;
    if (name.size() > Its::kMaxNameLength || !its.has_free_slot()) return 0;

    try {
        auto m = std::make_unique<ItsModule>();
        m->name = name;
        bool at_eof = false;
        while (!at_eof && next_line()) {
            p = 0;
            std::string key;
            // Lines not starting with a letter after blanks, such as ';' comments and blank lines,
            // are skipped.
            if (read_identifier(line, p, key) != 0) continue;
            // A key the module cannot hold makes the file invalid.
            if (key.size() > Its::kMaxKeyLength || m->entries.size() >= size_t(Its::kMaxEntries)) return 0;
            // The entry counts at once; without a usable first line it holds the empty text.
            m->entries.push_back(ItsEntry{std::move(key), {std::string()}});
            // The deque keeps this reference valid; nothing else is pushed until the next entry.
            ItsEntry& e = m->entries.back();
            bool have_first = false;
            // The first text replaces the empty placeholder; later texts are appended.
            auto add_line = [&](std::string text) {
                if (have_first) {
                    e.lines.push_back(std::move(text));
                } else {
                    e.lines[0] = std::move(text);
                    have_first = true;
                }
            };
            // Goes to the next line when the cursor is at the end of the line or at ";".
            auto to_value = [&] {
                for (;;) {
                    skip_blanks(line, p);
                    // A ';' starts a comment, so the value may begin on a later line.
                    if (p < line.size() && line[p] != ';') return true;
                    if (!next_line()) return false;
                    p = 0;
                }
            };
            while (p < line.size() && (its_is_blank(line[p]) || line[p] == '=')) ++p;
            if (p < line.size() && line[p] == '{') {
                ++p;
                for (;;) {
                    if (!to_value()) {
                        at_eof = true;
                        break;
                    }
                    size_t q = p;
                    while (q < line.size() && line[q] != ';' && line[q] != '}') ++q;
                    size_t end = q;
                    while (end > p && its_is_blank(line[end - 1])) --end;
                    // Empty items, such as a line holding only "}", never reach the hook.
                    if (end > p) {
                        its.its_line_number = int16_t(line_number);
                        its.its_hook_context.module_name = m->name;
                        its.its_hook_context.item = line.substr(p, end - p);
                        its.its_hook_context.result.clear();
                        // A copy is passed, so the hook may change its_hook_context.item without
                        // affecting its argument.
                        const std::string item = its.its_hook_context.item;
                        // A refused item adds no line, and reading goes on so later items are
                        // still checked.
                        if (its.its_item_hook(its, item.c_str()) > 0) {
                            ++its.its_error_count;
                        } else {
                            add_line(its.its_hook_context.result);
                        }
                    }
                    // '}' ends the entry even mid-line; whatever follows it on that line is
                    // ignored.
                    if (q < line.size() && line[q] == '}') break;
                    if (!next_line()) {
                        at_eof = true;
                        break;
                    }
                    p = 0;
                }
            } else {
                for (;;) {
                    if (!to_value()) {
                        at_eof = true;
                        break;
                    }
                    // A value not starting with '"' ends the list, and the entry keeps the lines
                    // it has, or the empty text.
                    if (line[p] != '"') break;
                    size_t q = ++p;
                    while (q < line.size() && line[q] != '"') ++q;
                    add_line(line.substr(p, q - p));
                    p = q < line.size() ? q + 1 : q;
                    skip_blanks(line, p);
                    // Only a trailing comma continues the list, possibly on a later line through
                    // to_value.
                    if (p >= line.size() || line[p] != ',') break;
                    ++p;
                }
            }
        }
        box.box_fclose(f);
        // One refused item discards the whole module.
        if (its.its_error_count > 0) return 0;
        if (its.install_module(std::move(m)) < 0) return 0;
    } catch (const std::bad_alloc&) {
        its.out_of_memory();
    }
    // The module is already installed; only the closing hook call decides whether 1 or 0 is
    // returned.
    return its.its_item_hook(its, nullptr) <= 0 ? 1 : 0;
}

void its_save_text_element(Its& its, const ItsModule& module, int index, plat::DosStream& stream) {
    const ItsEntry& e = module.entries[size_t(index)];
    // Line texts are written between quotes exactly as stored.
    stream.write_text(e.key + "=\"" + e.lines[0] + "\"" + (e.lines.size() > 1 ? ",\n" : "\n"));
    for (size_t i = 1; i < e.lines.size(); ++i) {
        // Each further line is indented by three spaces, with a comma after every line but the
        // last.
        const std::string text = "   \"" + e.lines[i] + "\"" + (i + 1 < e.lines.size() ? "," : "");
        if (!stream.write_text(text)) its.box().fatal_error("its_save_text_element 1");
        if (!stream.write_text("\n")) its.box().fatal_error("its_save_text_element 2");
    }
}

int its_save_text(Its& its, std::string_view module_name, std::string_view file_name) {
    ItsModule* m = loaded_module(its, module_name);
    if (!m) return 0;
    // The ".INI" extension makes its_load read the saved file back with the text reader.
    const std::string name = add_default_extension(file_name, ".INI");
    // The new file replaces the old one only when it was written whole.
    std::unique_ptr<plat::DosStream> s = its.box().files().create_replacing(name, true);
    if (!s) return 0;
    s->write_text("[" + m->name + "]\n");
    for (int i = 0; i < m->count(); ++i) its_save_text_element(its, *m, i, *s);
    return s->close() == 0 ? 1 : 0;
}

}  // namespace text
