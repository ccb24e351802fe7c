/*
 * Saves pictures as 8-bit PNG files through libpng. Both public writers first lay out the pixels
 * as one byte vector per row: three bytes per pixel for RGB, or one palette index per pixel. They
 * hand these rows to a shared writer. The shared writer sets up libpng, writes the header, the
 * optional 256-colour palette and the rows, and reports failures through the optional error
 * string.
 */
#include "hosts/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {

namespace {
bool write_png(const std::string& path, int w, int h, bool indexed, const uint32_t* palette,
               const std::vector<std::vector<uint8_t>>& rows, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports its errors by jumping back to this setjmp, so a failure in any later png_
    // call also lands in this branch. The branch frees both structures and closes the file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        if (error) *error = "cannot write the PNG";
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette always has 256 entries, so `palette` is read at all 256 indices. Each 0xRRGGBB
    // value is split into its three bytes.
    png_color pal[256];
    if (indexed) {
        for (int i = 0; i < 256; ++i) {
            pal[i].red = png_byte(palette[i] >> 16);
            pal[i].green = png_byte(palette[i] >> 8);
            pal[i].blue = png_byte(palette[i]);
        }
        png_set_PLTE(png, info, pal, 256);
    }
    png_write_info(png, info);
    for (const auto& r : rows) png_write_row(png, r.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Success also depends on fclose, because buffered bytes can still fail to reach the file
    // there.
    const bool ok = std::fclose(f) == 0;
    if (!ok && error) *error = std::strerror(errno);
    return ok;
}
}  // namespace

bool write_png_rgb(const std::string& path, const uint32_t* pixels, int w, int h, std::string* error) {
    std::vector<std::vector<uint8_t>> rows(size_t(h), std::vector<uint8_t>(size_t(w) * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The top byte is dropped: 0x00123456 becomes the bytes 12 34 56.
            const uint32_t p = pixels[y * w + x];
            rows[y][x * 3] = uint8_t(p >> 16);
            rows[y][x * 3 + 1] = uint8_t(p >> 8);
            rows[y][x * 3 + 2] = uint8_t(p);
        }
    return write_png(path, w, h, false, nullptr, rows, error);
}

bool write_png_indexed(const std::string& path, const uint8_t* pixels, int w, int h,
                       const uint32_t* palette, std::string* error) {
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[y].assign(pixels + y * w, pixels + (y + 1) * w);
    return write_png(path, w, h, true, palette, rows, error);
}

}  // namespace host
