// tablec: the table data compiler.
//
//   tablec [options] SOURCE.tbl
//     --fonts DIR          the shared fonts (default: the repository's display/fonts)
//     --emit FILE.cpp      write the C++ data source ...
//     --header FILE.h      ... and its header
//     --png FILE.png       the compiled picture for review (--lit: every lamp lit;
//                          --scale N: N × N points per picture point)
//     --roles FILE.png     the picture in the colours of its roles (walls, triggers, ...)
//     --labels             the label check: every painted label at 2:1 contrast or better
//                          and no letter of it more than a little hidden, but for those
//                          listed in labels.allow beside the source
//   tablec --fonts DIR --emit-fonts FILE.cpp
//
// The source is compiled and validated every time; problems are printed and the exit code
// is 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tools/tablec/model.h"

#ifndef RZ_SOURCE_DIR
#define RZ_SOURCE_DIR "."
#endif

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tablec [--fonts DIR] [--emit FILE.cpp --header FILE.h] [--png FILE.png [--lit]\n"
                 "              [--palette NAME]] [--scale N] [--roles FILE.png] [--labels] SOURCE.tbl\n"
                 "       tablec [--fonts DIR] --emit-fonts FILE.cpp\n");
    return 2;
}

void write_scaled(const std::string& path, const std::vector<uint8_t>& rgb, int scale) {
    const int w = tablec::kW * scale, h = tablec::kH * scale;
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (size_t k = 0; k < 3; ++k)
                out[(size_t(y) * size_t(w) + size_t(x)) * 3 + k] =
                    rgb[(size_t(y / scale) * tablec::kW + size_t(x / scale)) * 3 + k];
    tablec::write_png(path, w, h, out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string fonts_dir = std::string(RZ_SOURCE_DIR) + "/display/fonts";
    std::string source, emit, header, png, roles, emit_fonts, palette;
    bool lit = false, labels = false;
    int scale = 1;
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
        } else if (a == "--palette") {
            if (!value(palette)) return usage();
        } else if (a == "--labels") {
            labels = true;
        } else if (a == "--lit") {
            lit = true;
        } else if (a == "--scale") {
            std::string v;
            if (!value(v)) return usage();
            scale = std::atoi(v.c_str());
            if (scale < 1 || scale > 8) return usage();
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
        if (!palette.empty() && std::none_of(c.palettes.begin(), c.palettes.end(),
                                             [&](const auto& p) { return p.first == palette; }))
            throw std::runtime_error("no palette named " + palette);
        if (!png.empty()) write_scaled(png, tablec::picture_rgb(c, lit, palette), scale);
        if (!roles.empty()) write_scaled(roles, tablec::roles_rgb(s, c), scale);
        if (!problems.empty()) return 1;
        if (labels) {
            const size_t slash = source.find_last_of('/');
            const std::string dir = slash == std::string::npos ? "." : source.substr(0, slash);
            const tablec::LabelReport rep = tablec::check_labels(tablec::label_contrasts(s, c, fonts), dir + "/labels.allow");
            for (const std::string& line : rep.lines) std::printf("%s\n", line.c_str());
            if (!rep.ok) return 1;
        }
        if (!emit.empty()) tablec::emit_table(c, emit, header, source);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
