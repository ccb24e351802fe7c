// Fuzz target of the table data compiler: the input is a table source and the files it may
// include, each after a line "@@ NAME" (the text before the first such line is the table's
// main file). Any input is either compiled, validated and drawn, or refused with an error;
// nothing else may happen.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tablec/model.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path root;
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "fuzztablec-XXXXXX").string();
        root = mkdtemp(tmpl.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

bool plain_name(std::string_view n) {
    if (n.empty() || n.size() > 24 || n[0] == '.') return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.')) return false;
    return true;
}

void write(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    static const std::vector<tablec::Font> fonts = tablec::parse_fonts(RZ_FONTS_DIR);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder.root, ec)) fs::remove(e.path(), ec);

    // The files of the input.
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string name = "main.tbl";
    size_t start = 0;
    for (size_t pos = 0;;) {
        const size_t at = in.find("@@ ", pos);
        const bool mark = at != std::string_view::npos && (at == 0 || in[at - 1] == '\n');
        if (at != std::string_view::npos && !mark) {
            pos = at + 1;
            continue;
        }
        const size_t end = mark ? at : in.size();
        if (plain_name(name)) write(folder.root / name, in.substr(start, end - start));
        if (!mark) break;
        const size_t eol = in.find('\n', at);
        name = std::string(in.substr(at + 3, (eol == std::string_view::npos ? in.size() : eol) - at - 3));
        start = eol == std::string_view::npos ? in.size() : eol + 1;
        pos = start;
    }

    try {
        const tablec::Source s = tablec::parse_source((folder.root / "main.tbl").string());
        const tablec::Compiled c = tablec::compile(s, fonts);
        const std::vector<std::string> problems = tablec::validate(s, c);
        const size_t picture = size_t(tablec::kW) * tablec::kH * 3;
        if (tablec::picture_rgb(c, false).size() != picture || tablec::picture_rgb(c, true).size() != picture ||
            tablec::roles_rgb(s, c).size() != picture)
            std::abort();
        for (const auto& [palette, colours] : c.palettes) (void)tablec::picture_rgb(c, false, palette);
    } catch (const std::exception&) {
        // A refused source: its error was thrown, nothing more.
    }
    return 0;
}
