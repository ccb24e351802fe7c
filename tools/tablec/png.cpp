// PNG output for reviewing a compiled picture.
#include <png.h>

#include <cstdio>

#include "tools/tablec/model.h"

namespace tablec {

// Writes an 8-bit RGB image of w by h points. rgb holds the rows top to bottom, three bytes per
// point, so it must have at least w*h*3 bytes.
void write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw SourceError(path + ": cannot be written");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a write error by jumping back to this setjmp, so this one branch handles a
    // failed allocation and any later libpng error alike: it frees both structures and closes the
    // file before throwing.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw SourceError(path + ": PNG could not be written");
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Row y starts at byte y*w*3; with w 320, row 2 starts at byte 1920.
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(&rgb[size_t(y) * size_t(w) * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A failed fclose can mean buffered bytes never reached the file, so it is reported like a
    // failed open.
    if (std::fclose(f) != 0) throw SourceError(path + ": cannot be written");
}

}  // namespace tablec
