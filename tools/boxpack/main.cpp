// boxpack: builds BOX archives and appends them to program files.
//
//   boxpack ARCHIVE FILE...          builds ARCHIVE from the files (member names are the
//                                    files' own names in upper case; 8.3 names only)
//   boxpack --append PROGRAM ARCHIVE appends ARCHIVE to PROGRAM, every member position
//                                    moved by the program's length
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "text/box_format.h"

namespace fs = std::filesystem;

namespace {

// Prints the message with the tool's prefix and returns 1, so each caller can return it straight
// away as the exit code.
int fail(const std::string& message) {
    std::cerr << "boxpack: " << message << "\n";
    return 1;
}

// Replaces the contents of out with the whole file. It returns false when the path is not a
// regular file, cannot be opened, or the stream reports a read error.
bool read_file(const fs::path& p, std::vector<uint8_t>& out) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return false;  // a folder cannot be read as a file
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets eof and fail, so only bad marks a real read error.
    return !in.bad();
}

// Writes the whole file anew, or leaves the old one when anything fails.
bool write_file(const fs::path& p, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // The temporary file sits beside the target, so the rename stays within one directory. Its
    // contents are a followed by b.
    const fs::path tmp = p.string() + ".boxpack-new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(a.data()), std::streamsize(a.size()));
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        out.close();
        // The stream is closed before it is checked, so errors from flushing on close also count.
        // On failure the partial temporary file is removed and p is not touched.
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

// Concatenates the members' bytes in argument order and records one directory entry per member,
// holding its offset in the data and its size. It then writes the data followed by the encoded
// trailer. For example, files of 10 and 20 bytes get positions 0 and 10 and 30 data bytes.
int build(const fs::path& archive, const std::vector<fs::path>& files) {
    // This is refused before any file is read.
    if (files.size() > 32767) return fail("too many files");
    std::vector<uint8_t> data;
    text::BoxDirectory dir;
    for (const fs::path& f : files) {
        // Only the last path component is used, so folders in the argument are dropped. Duplicates
        // are compared after upper-casing, so "a.txt" and "A.TXT" collide.
        const std::string name = plat::dos_upper(f.filename().string());
        if (!plat::is_plain_dos_name(name)) return fail(f.string() + ": not an 8.3 file name");
        for (const auto& e : dir.entries)
            if (e.name == name) return fail(f.string() + ": a member of that name is already in the archive");
        std::vector<uint8_t> bytes;
        if (!read_file(f, bytes)) return fail(f.string() + ": cannot be read");
        // This is checked before inserting, so the data never passes 0xFFFF0000 bytes and the
        // uint32_t casts of position and size below cannot wrap.
        if (data.size() + bytes.size() > 0xFFFF0000u) return fail("the archive would be too large");
        struct stat st {};
        // The modification time is cut to 32 bits, and it is 0 when stat fails.
        const uint32_t time = ::stat(f.c_str(), &st) == 0 ? uint32_t(st.st_mtime) : 0;
        dir.entries.push_back({name, "", uint32_t(data.size()), uint32_t(bytes.size()), time});
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // The archive stands alone, so it starts at offset 0; append later moves this by the program's
    // length.
    dir.start_offset = 0;
    if (!write_file(archive, data, text::encode_box_trailer(dir))) return fail(archive.string() + ": cannot be written");
    return 0;
}

// Parses the archive's directory from memory and moves the start offset and every member position
// by the program's length. It then replaces the old trailer with a newly encoded one and writes
// the program followed by the archive over the program file. Member data bytes are copied
// unchanged.
int append(const fs::path& program, const fs::path& archive) {
    std::vector<uint8_t> prog, box;
    if (!read_file(program, prog)) return fail(program.string() + ": cannot be read");
    if (!read_file(archive, box)) return fail(archive.string() + ": cannot be read");
    text::BoxDirectory dir;
    // The reader serves reads from the in-memory archive and refuses any range past its end. The
    // test is written as n > size - pos so that pos + n cannot overflow.
    const text::BoxRead r = text::read_box_directory(box.size(), [&](uint64_t pos, void* dst, size_t n) {
        if (pos > box.size() || n > box.size() - pos) return false;
        std::copy_n(box.begin() + std::ptrdiff_t(pos), n, static_cast<uint8_t*>(dst));
        return true;
    }, dir);
    if (r != text::BoxRead::ok) return fail(archive.string() + ": not a valid archive");
    const uint64_t shift = prog.size();
    // The old trailer is taken to occupy the last box_trailer_size bytes for this entry count, and
    // everything before it is kept.
    const size_t trailer = box.size() - text::box_trailer_size(dir.entries.size());
    // This is checked before the shift is added, so the uint32_t casts below cannot wrap. For
    // example, with a 1000-byte program, a member at 0 moves to 1000.
    if (shift + box.size() > 0xFFFFFFFFu) return fail("the program with the archive would be too large");
    dir.start_offset = uint32_t(dir.start_offset + shift);
    for (auto& e : dir.entries) e.position = uint32_t(e.position + shift);
    box.resize(trailer);
    const std::vector<uint8_t> tail = text::encode_box_trailer(dir);
    box.insert(box.end(), tail.begin(), tail.end());
    std::error_code ec;
    // The permissions are read before writing, because write_file replaces the program with a
    // newly created file.
    const fs::perms perms = fs::status(program, ec).permissions();
    if (!write_file(program, prog, box)) return fail(program.string() + ": cannot be written");
    fs::permissions(program, perms, ec);  // the program stays as runnable as it was
    return 0;
}

void usage() {
    std::cerr << "usage: boxpack ARCHIVE FILE...\n"
                 "       boxpack --append PROGRAM ARCHIVE\n";
}

}  // namespace

// "--append" is recognised only as the first argument and needs exactly two operands. Otherwise
// the first argument is the archive and the rest are members. Usage errors exit with 2, failures
// with 1 and success with 0.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--append") {
        if (args.size() != 3) {
            usage();
            return 2;
        }
        return append(args[1], args[2]);
    }
    // An archive name beginning with "-" is rejected, so a mistyped option is never taken as an
    // output file.
    if (args.empty() || args[0].starts_with("-")) {
        usage();
        return 2;
    }
    // An empty member list is allowed and gives an archive holding only the trailer.
    return build(args[0], std::vector<fs::path>(args.begin() + 1, args.end()));
}
