// setupdata: builds the setup's sample data.
//
//   setupdata module SOURCE.txt OUT    compiles a text module (UTF-8, text form) into the
//                                      stored form, its characters in code page 437
//   setupdata drivers FOLDER           writes the sample driver files VDRV*.MUS
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "hosts/text_screen.h"
#include "platform/dos_files.h"
#include "text/box.h"
#include "text/its.h"

namespace fs = std::filesystem;

namespace {

// Writes the message to standard error after the tool's name and returns 1, so a caller can report
// a failure and hand back the exit status in one statement, as in `return fail(...)`.
int fail(const std::string& message) {
    std::cerr << "setupdata: " << message << "\n";
    return 1;
}

// UTF-8 to code page 437; false when a character has no code.
bool to_cp437(const std::string& in, std::string& out) {
    // Reverse of the host's code page 437 table, from Unicode character to byte. The loop runs
    // from 255 down to 32, so if two bytes map to the same character, the lower byte is assigned
    // last and wins. Bytes 0 to 31 are left out, so a character that only those bytes would
    // display has no code here and fails the conversion.
    std::map<char32_t, uint8_t> codes;
    for (int c = 255; c >= 32; --c) codes[host::cp437_to_unicode(uint8_t(c))] = uint8_t(c);
    for (size_t i = 0; i < in.size();) {
        // The lead byte sets the sequence length and keeps its payload bits: from 0xF0 four bytes
        // and the low 3 bits, from 0xE0 three bytes and 4 bits, from 0xC0 two bytes and 5 bits.
        // Any other byte counts as one byte on its own.
        const auto b = uint8_t(in[i]);
        char32_t cp = b;
        size_t n = 1;
        if (b >= 0xF0) { cp = b & 7; n = 4; }
        else if (b >= 0xE0) { cp = b & 15; n = 3; }
        else if (b >= 0xC0) { cp = b & 31; n = 2; }
        // A sequence cut short by the end of the input fails here, so no byte past the string is
        // read.
        if (i + n > in.size()) return false;
        // Each continuation byte adds its low 6 bits. For "é" (C3 A9) the lead gives 3, then (3 <<
        // 6) | 0x29 = 0xE9.
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (uint8_t(in[i + k]) & 0x3F);
        i += n;
        // Code points below 0x80 are copied as they are, because the lower half of code page 437
        // is ASCII.
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        // Any other code point must be in the table, or the whole conversion fails. `out` may
        // already hold the characters converted before it.
        auto it = codes.find(cp);
        if (it == codes.end()) return false;
        out += char(it->second);
    }
    return true;
}

// Reads the whole source as bytes and converts it. It then loads and saves it through the same
// loaders the setup uses, working in a fresh temporary folder mapped as drive C:, and finally
// copies the result out.
int compile_module(const fs::path& source, const fs::path& out) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return fail(source.string() + ": cannot be read");
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string cp;
    if (!to_cp437(utf8, cp)) return fail(source.string() + ": a character outside code page 437");
    // mkdtemp swaps the trailing XXXXXX for unique characters and creates the folder. It writes
    // into the string's own buffer, which is why the non-const `data()` is passed.
    std::string tmpl = (fs::temp_directory_path() / "setupdata-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return fail("no temporary folder");
    const fs::path dir = tmpl;
    int rc = 0;
    {
        // A temporary stream, written and closed at the end of this statement, so MODULE.TXT is
        // complete before it is loaded.
        std::ofstream(dir / "MODULE.TXT", std::ios::binary) << cp;
        plat::DosFiles files;
        files.map_drive('C', dir);
        text::Box box(files);
        text::Its its(box);
        // Only the first module (index 0) is compiled. A source the loader accepts but that holds
        // no module is still rejected as "not a text module".
        if (!text::its_load_text(its, "MODULE.TXT") || !its.module(0)) {
            rc = fail(source.string() + ": not a text module");
        } else if (!text::its_save_binary(its, its.module(0)->name, "MODULE.BIN")) {
            rc = fail(out.string() + ": cannot be written");
        } else {
            std::error_code ec;
            // Copies out of the temporary folder and replaces any existing file. Errors arrive in
            // `ec` instead of as exceptions, so the cleanup below still runs.
            fs::copy_file(dir / "MODULE.BIN", out, fs::copy_options::overwrite_existing, ec);
            if (ec) rc = fail(out.string() + ": cannot be written");
        }
    }
    // Cleanup runs on every path once mkdtemp has succeeded. Its own error is ignored, so `rc`
    // keeps the first failure.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}

// ---------------------------------------------------------------- driver files

struct Group {
    // `size` is the width of each element: 2 writes it as two little-endian bytes, and any other
    // value writes only its low byte. `default_position` and `kind` are copied to the file as they
    // are.
    uint8_t kind, size, default_position;
    std::vector<uint16_t> elements;
};
// `hidden` becomes the record's first byte. `rate`, `buffer` and `flags` are stored as 32-bit
// numbers. Only the first 8 characters of `help` are kept, padded with zero bytes.
struct Card {
    std::string name;
    bool hidden;
    uint32_t rate, buffer, flags;
    std::string help;
    std::vector<Group> groups;
};

// Little-endian, into bytes that already exist; the buffer is never grown. Only the low 16 bits of
// `v` are kept.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// Low half first: 44100 (0xAC44) is stored as 44 AC 00 00.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

// Header, card table, configuration area, card records, names and option groups, all
// written back by the setup; then the driver's own bytes, which the setup leaves alone.
std::vector<uint8_t> build_driver(const std::string& kind, const std::string& family, const std::vector<Card>& cards) {
    // Header layout: signature at 0, family name at 12, the byte 1 at 21, end of the setup's area
    // at 24, card count at 32, card table offset at 36, configuration offset at 48.
    std::vector<uint8_t> b(64, 0);
    const std::string sig = "\xFE" + kind + "\xFE" + "VEMA";
    std::copy(sig.begin(), sig.end(), b.begin());
    std::copy(family.begin(), family.end(), b.begin() + 12);
    b[21] = 1;
    put16(b, 32, uint32_t(cards.size()));
    // The card table starts right after the header, at 64. Each card has 4 bytes, of which only
    // the first 2 are filled with its record's offset.
    const size_t table = b.size();
    put16(b, 36, uint32_t(table));
    b.resize(table + 4 * cards.size(), 0);
    const size_t config = b.size();
    put16(b, 48, uint32_t(config));
    b.resize(config + 69, 0);
    std::vector<size_t> records;
    // Every 31-byte record is reserved before any string is appended, so the records lie together.
    // With 2 cards: table 64–71, configuration 72–140, records at 141 and 172, strings from 203.
    for (size_t i = 0; i < cards.size(); ++i) {
        records.push_back(b.size());
        put16(b, table + 4 * (records.size() - 1), uint32_t(b.size()));
        b.resize(b.size() + 31, 0);
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        const Card& c = cards[i];
        const size_t r = records[i];
        b[r] = c.hidden ? 1 : 0;
        // Record layout: byte 0 hidden, 1 name offset, 9 rate, 13 buffer size, 17 flags, 21–28
        // help, 29 group list offset; bytes 3 to 8 stay zero. The name is appended with a
        // terminating zero.
        put16(b, r + 1, uint32_t(b.size()));
        b.insert(b.end(), c.name.begin(), c.name.end());
        b.push_back(0);
        put32(b, r + 9, c.rate);
        put32(b, r + 13, c.buffer);
        put32(b, r + 17, c.flags);
        for (size_t k = 0; k < 8; ++k) b[r + 21 + k] = uint8_t(k < c.help.size() ? c.help[k] : 0);
        put16(b, r + 29, uint32_t(b.size()));
        // Each group is kind, size, element count and default position, then its elements. A
        // single zero byte after the last group ends the list, and an empty list is just that
        // byte.
        for (const Group& g : c.groups) {
            b.push_back(g.kind);
            b.push_back(g.size);
            b.push_back(uint8_t(g.elements.size()));
            b.push_back(g.default_position);
            for (uint16_t e : g.elements) {
                b.push_back(uint8_t(e));
                if (g.size == 2) b.push_back(uint8_t(e >> 8));
            }
        }
        b.push_back(0);
    }
    // Offset 24 points at the first byte after the setup's fields, which is where the driver's own
    // bytes begin.
    put16(b, 24, uint32_t(b.size()));
    const std::string body = "sample sound driver: no code, only the setup's fields";
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

int write_drivers(const fs::path& folder) {
    // Values for a card's flags field, passed through unchanged into each record.
    const uint32_t stereo = 2, mono = 0, none = 0xFFFFFFFFu;
    const Group sc_port{1, 2, 1, {0x220, 0x240, 0xFFFF}};
    const Group sc_irq{2, 1, 2, {5, 7, 10, 0xFE}};
    const Group sc_dma{6, 1, 1, {1, 3}};
    // File name and contents for each driver. All of them are built before the first file is
    // written.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> out = {
        {"VDRVBASE.MUS", build_driver("REAL16", "STANDARD",
                                      {{"No Sound", false, 0, 0, none, "NOSNDMNU", {}},
                                       {"PC Speaker", false, 0, 0, mono, "PCSPKRMN", {}}})},
        {"VDRVSC.MUS",
         build_driver("REAL16", "SBSERIES",
                      {{"Sonicard Test Card", true, 22050, 4096, mono, "SBMENU__", {sc_port}},
                       {"Sonicard", false, 22050, 4096, mono, "SBMENU__", {sc_port, sc_irq, sc_dma}},
                       {"Sonicard Pro", false, 44100, 8192, stereo, "SBPROMNU", {sc_port, sc_irq, sc_dma}},
                       {"Sonicard 16", false, 44100, 8192, stereo, "SB16MENU",
                        {sc_port, sc_irq, {5, 1, 2, {5, 6, 7}}, sc_dma, {3, 2, 1, {0x330, 0x300, 0xFFFF}}}},
                       {"Sonicard Compatible", false, 22050, 4096, mono, "SBCLONE_", {sc_port, sc_irq, sc_dma}}})},
        {"VDRVTW.MUS", build_driver("REAL16", "ULTRASND",
                                    {{"Tonewave 32", false, 44100, 16384, stereo, "GUSMENU_",
                                      {{1, 2, 2, {0x210, 0x220, 0x230, 0x240, 0x250, 0x260}},
                                       {2, 1, 3, {2, 3, 5, 7, 11, 12, 15}},
                                       {4, 1, 3, {2, 3, 5, 7, 11, 12, 15}},
                                       {6, 1, 1, {1, 3, 5, 6, 7}},
                                       {5, 1, 1, {1, 3, 5, 6, 7, 0xFF}}}}})},
        {"VDRVSPA.MUS", build_driver("REAL16", "SPECTRUM",
                                     {{"Spectra Audio", false, 44100, 8192, stereo, "PASMENU_",
                                       {{1, 2, 1, {0x388, 0x384}}, {2, 1, 2, {5, 7, 10, 11}}, {6, 1, 1, {1, 3, 5}}}}})},
        {"VDRVP32.MUS", build_driver("PMOD32", "SBSERIES",
                                     {{"Sonicard 32-bit", false, 44100, 8192, stereo, "SB16MENU", {sc_port}}})},
    };
    // Each file is truncated and then written. The first failure returns 1 and leaves the files
    // already written in place.
    for (const auto& [name, bytes] : out) {
        std::ofstream f(folder / name, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) return fail((folder / name).string() + ": cannot be written");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The arguments without the program's name.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Only the exact argument counts are accepted. Anything else prints the usage and returns 2,
    // which keeps a usage error apart from the 1 that `fail` returns.
    if (args.size() == 3 && args[0] == "module") return compile_module(args[1], args[2]);
    if (args.size() == 2 && args[0] == "drivers") return write_drivers(args[1]);
    std::cerr << "usage: setupdata module SOURCE.txt OUT | setupdata drivers FOLDER\n";
    return 2;
}
