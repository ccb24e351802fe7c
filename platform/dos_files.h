// DOS file services of the machine stand-in: DOS path names on host folders.
//
// Drive letters map to host folders. Every drive keeps its own current folder, and one
// drive is current. Names are 8.3 names compared without regard to case (only a-z fold);
// host entries whose names are not plain 8.3 names are invisible. A path never leaves
// its drive's host folder: ".." stops at the drive's root, and a symbolic link is
// followed only when its target (through any further links) lies inside that folder;
// a link leading out is refused by every operation and left out of listings. Every
// file and folder is then reached from the drive's folder one component at a time
// without following links, so a link put in place meanwhile is refused too. Streams follow the C library
// of the DOS era: text mode turns CR LF into LF on reading and LF into CR LF on writing,
// and the end-of-file flag is set only by a read that comes back short.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Attribute bits of a directory entry.
namespace dos_attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
}  // namespace dos_attr

// ASCII upper case of a byte (only a-z change).
constexpr char dos_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
std::string dos_upper(std::string_view s);
// Equal without regard to case (only a-z fold).
bool dos_equal(std::string_view a, std::string_view b);
// One plain 8.3 file name: 1 to 8 characters, optionally a dot and 1 to 3 more; no path
// separator, drive colon, wildcard, blank, control character or other character that a
// DOS name cannot hold; "." and ".." are not plain names.
bool is_plain_dos_name(std::string_view name);

// Reading through a source of single bytes (`next()` gives a byte, or -1 at the end):
// up to n bytes, and a line as fgets reads it with a buffer of `size`.
template <class Next>
size_t read_bytes(void* dst, size_t n, Next&& next) {
    auto* out = static_cast<uint8_t*>(dst);
    size_t got = 0;
    for (int c; got < n && (c = next()) >= 0;) out[got++] = uint8_t(c);
    return got;
}
template <class Next>
bool read_line(std::string& line, size_t size, Next&& next) {
    line.clear();
    for (int c; line.size() + 1 < size && (c = next()) >= 0;) {
        line.push_back(char(c));
        if (c == '\n') break;
    }
    return !line.empty();
}

struct DosDirEntry {
    std::string name;    // upper case
    uint8_t attributes;  // dos_attr bits
    uint32_t size;
};

struct DosDriveOptions {
    bool read_only = false;                 // like a CD: every write is refused
    std::optional<uint64_t> free_bytes;     // a disk of this much free room (else the host's)
};

class DosFiles;

// An open file (a C stream of the DOS era).
class DosStream {
public:
    ~DosStream();
    DosStream(const DosStream&) = delete;
    DosStream& operator=(const DosStream&) = delete;

    bool text() const { return text_; }
    // Reads up to n bytes (text mode: CR LF comes back as LF); fewer at the end or on error.
    size_t read(void* dst, size_t n);
    // One byte, or -1 at the end.
    int getc();
    // Like fgets with a buffer of `size`: at most size - 1 bytes, up to and including LF.
    // False when nothing was read.
    bool gets(std::string& line, size_t size);
    // Writes n bytes (text mode: LF goes out as CR LF); fewer when the disk is full.
    size_t write(const void* src, size_t n);
    bool write_text(std::string_view s) { return write(s.data(), s.size()) == s.size(); }
    // whence: SEEK_SET, SEEK_CUR or SEEK_END. False when the position would be negative.
    bool seek(int64_t offset, int whence);
    int64_t tell();
    int64_t length();
    bool eof() const;
    bool error() const;
    // Puts what was written onto the disk: false when a write failed. A replacing stream's
    // new version is then complete, so that close only has to put it in place; two files can
    // thus be written before either replaces its old version.
    bool flush();
    // Closes the stream: 0, or -1 when a write failed. A replacing stream (see
    // DosFiles::create_replacing) takes the place of its file only when this gives 0;
    // otherwise, and when the stream is dropped without close, the old file stays.
    int close();

private:
    friend class DosFiles;
    DosStream() = default;
    // A replacing stream about to be closed keeps its file's old version aside (held locked
    // under a hidden name) until release_old; put_back_old returns it to its place (or
    // removes the new file when there was none). False when it cannot be kept or put back.
    bool keep_old();
    bool finish_keeping(bool ok, int held_fd, const std::string& name);
    bool put_back_old();
    void release_old();
    // Closes the stream; a replacing stream's new version is dropped.
    void discard();

    std::FILE* f_ = nullptr;
    bool text_ = false;
    bool can_write_ = false;
    bool failed_ = false;
    DosFiles* owner_ = nullptr;
    int drive_ = -1;
    // A replacing stream: the folder (held open), the new version written under a hidden
    // name, and the name of the file it replaces.
    int dir_fd_ = -1;
    std::string temp_;
    std::string target_;
    // The old version kept aside: its hidden name ("" when there was no old file) and the
    // descriptor that holds its lock.
    bool keeping_ = false;
    int kept_fd_ = -1;
    std::string kept_;
};

class DosFiles {
public:
    static constexpr int kDrives = 26;

    DosFiles() = default;
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    // Maps a drive letter (A to Z, any case) to a host folder, with the root as its current
    // folder. The first drive mapped becomes the current drive.
    void map_drive(char letter, std::filesystem::path host_folder, DosDriveOptions options = {});
    bool drive_mapped(int drive) const;
    // True for a mapped drive that refuses every write (a CD).
    bool drive_read_only(int drive) const;

    // Current drive, 0 = A; -1 when no drive is mapped.
    int current_drive() const { return current_; }
    // Selects the current drive; false (nothing changes) when it is not mapped.
    bool set_current_drive(int drive);
    // Changes the current folder of the path's drive (the current drive unless the path
    // names one); 0, or -1 when there is no such folder.
    int change_dir(std::string_view path);
    // The current folder of a drive (-1: the current one) as "\" or "\GAMES\PIN".
    std::string current_dir(int drive = -1) const;

    // Opens a file. Modes as the C library: "r", "w" or "a", optionally "+", and "b"
    // (untranslated) or "t" (text, the default). Null when the file cannot be opened:
    // missing (reading), a folder, a bad name, a missing folder, or a read-only drive.
    std::unique_ptr<DosStream> open(std::string_view path, std::string_view mode);
    // Opens a new version of a file for writing ("w+" with or without text mode) that
    // takes the place of the old one only when the stream closes without error: the new
    // version and then its folder are flushed to the disk, and it keeps the old file's
    // permission bits. New versions left behind by a process that died are removed the
    // next time a file of their folder is replaced.
    std::unique_ptr<DosStream> create_replacing(std::string_view path, bool text);
    // Puts the new versions of two replacing streams in place as one change for a reader who
    // sees the change only with `second`: `first` takes its file's place with the old file
    // kept aside, then `second` takes its place; when that fails, the old first file is put
    // back. 0 when both are in place, else the number (1 or 2) of the one that could not be
    // written or put in place; the streams are closed either way. A process that dies between
    // the two leaves the first file new and the second old.
    static int close_together(DosStream& first, DosStream& second);
    // Removes what replacing writes in a folder left behind when their process died (new
    // versions never put in place, old versions kept aside); a replacing write does the same
    // in its own folder. Nothing on a read-only drive.
    void remove_stale_versions(std::string_view folder);

    // Size of a file; -1 when there is no such file (a folder is no file).
    int32_t file_size(std::string_view path) const;
    bool dir_exists(std::string_view path) const;
    // Creates a folder (its parent must exist); false when it cannot be made or exists.
    bool make_dir(std::string_view path);
    // The entries of a folder with plain 8.3 names, in name order (folders included), with
    // their attributes as `attributes` gives them.
    std::vector<DosDirEntry> list(std::string_view dir) const;
    // The attributes of a file or folder as its directory entry gives them; none when there
    // is no such file or folder. A file has the archive bit and a folder the directory bit
    // unless other attributes were set; a read-only drive adds the read-only bit.
    std::optional<uint8_t> attributes(std::string_view path) const;
    // Sets the hidden, system and archive bits of a file or folder (a folder keeps its
    // directory bit). They are kept in a small record in the file's folder (the host entry
    // ".dosattr", which no DOS name reaches), tied to the file itself: a new file made under
    // the same name, also by a replacing write, starts without them. The record is changed
    // under a lock on its folder, so programs setting bits in one folder at once keep each
    // other's. False (nothing changes) for other bits (a read-only bit would not be honoured
    // by writes), a missing file, a read-only drive, or a record that cannot be locked or
    // written.
    bool set_attributes(std::string_view path, uint8_t attributes);
    // Free room on a drive in bytes; 0 when the drive is not mapped.
    uint64_t free_space(int drive) const;

    // Host file or folder of a DOS path, where it really is (links followed): existing
    // components are found without regard to case; a missing last component keeps the
    // case it was given. Null for a bad path or one that a link leads out of the drive.
    std::optional<std::filesystem::path> host_path(std::string_view path) const;

    // Tests: false reaches files with per-component opens only, as on a kernel without
    // openat2 (the result is the same).
    void set_kernel_beneath(bool on) { kernel_beneath_ = on; }
    // Tests: asked before a new version of a replacing write takes the place of its file
    // (given the file's host name); true makes that step fail, as a failing disk would.
    void set_replace_fault(std::function<bool(const std::string& name)> fault) { replace_fault_ = std::move(fault); }

private:
    friend class DosStream;
    struct Drive {
        bool mapped = false;
        std::filesystem::path root;
        DosDriveOptions options;
        std::vector<std::string> cwd;  // host names of the current folder's components
    };
    struct Resolved {
        int drive = -1;
        std::filesystem::path root;      // the drive's folder, without links
        std::filesystem::path host;      // root / real
        std::vector<std::string> parts;  // host names below the root, as the DOS path has them
        std::vector<std::string> real;   // the same place with every link followed
        bool last_exists = false;
    };
    std::optional<Resolved> resolve(std::string_view path, bool last_may_be_new) const;
    // Opens root / real with open(2) flags, following no link on the way (-1: errno set).
    int open_beneath(const std::filesystem::path& root, const std::vector<std::string>& real, int flags,
                     unsigned mode = 0) const;
    // Attributes of the file or folder at root / real.
    std::optional<uint8_t> entry_attributes(const std::filesystem::path& root, const std::vector<std::string>& real,
                                            bool read_only) const;
    // Host names in the folder root / real.
    std::vector<std::string> entries(const std::filesystem::path& root, const std::vector<std::string>& real) const;
    // Takes n bytes of the drive's free room; false when there is not enough.
    bool take_room(int drive, uint64_t n);

    Drive drives_[kDrives];
    int current_ = -1;
    bool kernel_beneath_ = true;
    std::function<bool(const std::string& name)> replace_fault_;
};

}  // namespace plat
