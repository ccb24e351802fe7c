// Fuzz target of the file library: the first byte chooses the stored reader, the text
// reader or the archive opener (which then loads every member both ways); the rest is
// the file. A module that loads must save and load back the same in the stored form.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos_files.h"
#include "text/box.h"
#include "text/its.h"
#include "text/its_files.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path root;
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "fuzztext-XXXXXX").string();
        root = mkdtemp(tmpl.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

std::string dump(text::Its& its, int slot) {
    const text::ItsModule* m = its.module(slot);
    std::string s = m->name;
    for (const text::ItsEntry& e : m->entries) {
        s += "\n" + e.key;
        for (const std::string& line : e.lines) s += "\n=" + line;
    }
    return s;
}

// Saves every loaded module in the stored form and checks that it reads back the same.
void check_round_trip(text::Its& its) {
    for (int slot = 0; slot < text::Its::kSlots; ++slot) {
        if (!its.module(slot)) continue;
        const std::string before = dump(its, slot);
        const std::string name = its.module(slot)->name;
        if (text::its_save_binary(its, name, "C:\\ROUND.BIN") != 1) std::abort();
        its.its_unload(name);
        if (text::its_load_binary(its, "C:\\ROUND.BIN") != 1) std::abort();
        const int again = its.its_find_module(name);
        if (again < 0 || dump(its, again) != before) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    if (size < 1) return 0;
    const int mode = data[0] % 3;
    static const char* const kNames[] = {"F.INT", "F.TXT", "F.BOX"};
    {
        std::ofstream out(folder.root / kNames[mode], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    plat::DosFiles files;
    files.map_drive('C', folder.root);
    text::Box box(files);
    text::Its its(box);
    box.box_init("", "BOX");
    its.its_init("");
    try {
        if (mode == 0) {
            text::its_load_binary(its, "F.INT");
        } else if (mode == 1) {
            text::its_load_text(its, "F.TXT");
        } else if (box.box_open("F.BOX") >= 0) {
            std::vector<std::string> names;
            for (auto n = box.box_find_first("*", 0); n; n = box.box_find_next()) names.push_back(*n);
            for (const std::string& n : names) {
                try {
                    text::its_load_binary(its, n);
                } catch (const text::FatalError&) {
                }
                try {
                    text::its_load_text(its, n);
                } catch (const text::FatalError&) {
                }
            }
        }
        check_round_trip(its);
    } catch (const text::FatalError&) {
    }
    std::error_code ec;
    fs::remove(folder.root / kNames[mode], ec);
    return 0;
}
