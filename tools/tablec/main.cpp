// tablec: the table data compiler.
//
//   tablec [options] SOURCE.tbl
//     --fonts DIR          the shared fonts (default: the repository's display/fonts)
//     --emit FILE.cpp      write the C++ data source ...
//     --header FILE.h      ... and its header
//     --png FILE.png       the compiled picture for review (--lit: every lamp lit)
//     --roles FILE.png     the picture in the colours of its roles (walls, triggers, ...)
//   tablec --fonts DIR --emit-fonts FILE.cpp
//
// The source is compiled and validated every time; problems are printed and the exit code
// is 1.
#include <cstdio>
#include <string>

#include "tools/tablec/model.h"

#ifndef RZ_SOURCE_DIR
#define RZ_SOURCE_DIR "."
#endif

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tablec [--fonts DIR] [--emit FILE.cpp --header FILE.h] [--png FILE.png [--lit]]\n"
                 "              [--roles FILE.png] SOURCE.tbl\n"
                 "       tablec [--fonts DIR] --emit-fonts FILE.cpp\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fonts_dir = std::string(RZ_SOURCE_DIR) + "/display/fonts";
    std::string source, emit, header, png, roles, emit_fonts;
    bool lit = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--fonts") {
            if (!value(fonts_dir)) return usage();
        } else if (a == "--emit") {
            if (!value(emit)) return usage();
        } else if (a == "--header") {
            if (!value(header)) return usage();
        } else if (a == "--png") {
            if (!value(png)) return usage();
        } else if (a == "--roles") {
            if (!value(roles)) return usage();
        } else if (a == "--emit-fonts") {
            if (!value(emit_fonts)) return usage();
        } else if (a == "--lit") {
            lit = true;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else if (source.empty()) {
            source = a;
        } else {
            return usage();
        }
    }
    try {
        const std::vector<tablec::Font> fonts = tablec::parse_fonts(fonts_dir);
        if (!emit_fonts.empty()) {
            tablec::emit_fonts(fonts, emit_fonts);
            if (source.empty()) return 0;
        }
        if (source.empty()) return usage();
        if (emit.empty() != header.empty()) return usage();
        const tablec::Source s = tablec::parse_source(source);
        const tablec::Compiled c = tablec::compile(s, fonts);
        const std::vector<std::string> problems = tablec::validate(s, c);
        for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", source.c_str(), p.c_str());
        if (!png.empty()) tablec::write_png(png, tablec::kW, tablec::kH, tablec::picture_rgb(c, lit));
        if (!roles.empty()) tablec::write_png(roles, tablec::kW, tablec::kH, tablec::roles_rgb(s, c));
        if (!problems.empty()) return 1;
        if (!emit.empty()) tablec::emit_table(c, emit, header, source);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
