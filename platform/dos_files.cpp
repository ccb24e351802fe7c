#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace plat {

std::string dos_upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = dos_upper(c);
    return r;
}

bool dos_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (dos_upper(a[i]) != dos_upper(b[i])) return false;
    return true;
}

namespace {

bool name_char_ok(unsigned char c) {
    if (c < 0x21 || c == 0x7F) return false;
    static constexpr std::string_view kBad = "\"*+,./:;<=>?[\\]|";
    return kBad.find(char(c)) == std::string_view::npos;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

constexpr int kMaxLinks = 40;  // links followed for one component, as the kernel allows
// Hidden host names of a replacing write: the new version, and the old one kept aside while a
// second file is put in place (DosFiles::close_together).
constexpr std::string_view kTempPrefix = ".dos-new-";
constexpr std::string_view kKeptPrefix = ".dos-old-";
constexpr size_t kTempSuffix = 6;

// Follows the host entry `name` in the folder root / real: a link is followed (through any
// further links, a dangling one to where it points) and must end inside `root`. `real`
// becomes the place it ends at; `exists` says whether something is there. False when a
// link leads out of the root, loops, or cannot be read.
bool step(const fs::path& root, std::vector<std::string>& real, const std::string& name, bool& exists) {
    fs::path cur = root;
    for (const std::string& c : real) cur /= c;
    cur /= name;
    bool followed = false;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(cur.c_str(), &st) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) return false;
            exists = false;
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            break;
        }
        if (hops == kMaxLinks) return false;
        std::error_code ec;
        const fs::path target = fs::read_symlink(cur, ec);
        if (ec || target.empty()) return false;
        cur = fs::weakly_canonical(target.is_absolute() ? target : cur.parent_path() / target, ec);
        if (ec) return false;
        followed = true;
    }
    if (!followed) {
        real.push_back(name);
        return true;
    }
    const fs::path rel = cur.lexically_relative(root);
    if (rel.empty()) return false;
    std::vector<std::string> out;
    for (const fs::path& c : rel) {
        const std::string n = c.string();
        if (n == "..") return false;  // outside the drive's folder
        if (n.empty() || n == ".") continue;
        out.push_back(n);
    }
    real = std::move(out);
    return true;
}

std::string joined(const std::vector<std::string>& real) {
    if (real.empty()) return ".";
    std::string s;
    for (const std::string& c : real) {
        if (!s.empty()) s += '/';
        s += c;
    }
    return s;
}

// Names in an open folder (the descriptor stays open).
std::vector<std::string> names_in(int dir_fd) {
    std::vector<std::string> out;
    const int fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return out;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return out;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n = e->d_name;
        if (n != "." && n != "..") out.emplace_back(n);
    }
    ::closedir(d);
    return out;
}

bool is_temp_name(std::string_view n) {
    if (n.size() != kTempPrefix.size() + kTempSuffix ||
        (n.substr(0, kTempPrefix.size()) != kTempPrefix && n.substr(0, kKeptPrefix.size()) != kKeptPrefix))
        return false;
    for (char c : n.substr(kTempPrefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// Removes new versions left in a folder by replacing writes that never finished, and old
// versions kept aside by a writer that died: a writer holds a lock on such a file while it
// needs it, so only files nobody holds go.
void remove_stale_temps(int dir_fd) {
    for (const std::string& n : names_in(dir_fd)) {
        if (!is_temp_name(n)) continue;
        const int fd = ::openat(dir_fd, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat a, b;
        if (::fstat(fd, &a) == 0 && S_ISREG(a.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir_fd, n.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev)
            ::unlinkat(dir_fd, n.c_str(), 0);
        ::close(fd);
    }
}

// A hidden name with the prefix and a random ending; false when no random bytes can be had.
bool random_name(std::string_view prefix, std::string& name) {
    static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    uint8_t random[kTempSuffix];
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) return false;
    name = std::string(prefix);
    for (uint8_t r : random) name += kChars[r % (sizeof kChars - 1)];
    return true;
}

// A new, locked, hidden file in the folder for a replacing write; -1 when none can be made.
int make_temp(int dir_fd, std::string& name, std::string_view prefix = kTempPrefix) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!random_name(prefix, name)) return -1;
        const int fd = ::openat(dir_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        struct stat st;
        // Taken for a stale file and removed between its making and its lock: make another.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    return -1;
}

// The attribute record of a folder: one line per entry with attributes of its own, "NAME ID
// ATTRIBUTES" (host name, the entry's identity, hexadecimal bits). The identity (inode number
// and, where the file system keeps it, the time of birth) ties a line to its file, so a line
// left by a file that is gone does not reach a new file of that name.
constexpr char kAttrRecord[] = ".dosattr";
constexpr size_t kAttrRecordMax = 1 << 20;  // a longer record is not read

struct AttrLine {
    std::string name;
    std::string id;
    uint8_t attributes;
};

// The identity of the entry `name` of an open folder; empty when there is none.
std::string entry_id(int dir_fd, const std::string& name) {
    struct statx sx;
    if (::statx(dir_fd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &sx) != 0) return {};
    std::string id = std::to_string(sx.stx_ino);
    if (sx.stx_mask & STATX_BTIME)
        id += "-" + std::to_string(sx.stx_btime.tv_sec) + "." + std::to_string(sx.stx_btime.tv_nsec);
    return id;
}

std::vector<AttrLine> read_attr_record(int dir_fd) {
    std::vector<AttrLine> out;
    const int fd = ::openat(dir_fd, kAttrRecord, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return out;
    struct stat st;
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uintmax_t(st.st_size) <= kAttrRecordMax) {
        text.resize(size_t(st.st_size));
        const ssize_t n = ::read(fd, text.data(), text.size());
        text.resize(n > 0 ? size_t(n) : 0);
    }
    ::close(fd);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        char name[16], id[64];
        unsigned bits = 0;
        if (line.size() < 96 && std::sscanf(line.c_str(), "%12s %63s %x", name, id, &bits) == 3 &&
            is_plain_dos_name(name) && bits <= 0xFF)
            out.push_back({name, id, uint8_t(bits)});
    }
    return out;
}

// The attributes of the entry `name` of an open folder: its line's, else the archive bit for
// a file and none for a folder; a folder has the directory bit.
uint8_t attributes_of(int dir_fd, const std::vector<AttrLine>& record, const std::string& name, bool dir) {
    uint8_t a = dir ? 0 : dos_attr::kArchive;
    for (const AttrLine& l : record)
        if (l.name == name && l.id == entry_id(dir_fd, name)) a = l.attributes;
    return dir ? uint8_t(a | dos_attr::kDirectory) : a;
}

}  // namespace

bool is_plain_dos_name(std::string_view name) {
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    if (base.empty() || base.size() > 8) return false;
    for (char c : base)
        if (!name_char_ok(uint8_t(c))) return false;
    if (dot == std::string_view::npos) return true;
    const std::string_view ext = name.substr(dot + 1);
    if (ext.empty() || ext.size() > 3) return false;
    for (char c : ext)
        if (!name_char_ok(uint8_t(c))) return false;
    return true;
}

// ---------------------------------------------------------------- DosStream

DosStream::~DosStream() { discard(); }

void DosStream::discard() {
    if (!temp_.empty()) ::unlinkat(dir_fd_, temp_.c_str(), 0);
    temp_.clear();
    if (f_) std::fclose(f_);
    f_ = nullptr;
    release_old();
    if (dir_fd_ >= 0) ::close(dir_fd_);
    dir_fd_ = -1;
}

int DosStream::getc() {
    if (!f_) return -1;
    const int c = std::fgetc(f_);
    if (c == EOF) return -1;
    if (text_ && c == '\r') {
        const int c2 = std::fgetc(f_);
        if (c2 == '\n') return '\n';
        if (c2 != EOF) std::ungetc(c2, f_);
        else if (!std::ferror(f_)) std::clearerr(f_);  // the CR itself was read
    }
    return c;
}

size_t DosStream::read(void* dst, size_t n) {
    if (!f_ || n == 0) return 0;
    if (!text_) return std::fread(dst, 1, n, f_);
    return read_bytes(dst, n, [this] { return getc(); });
}

bool DosStream::gets(std::string& line, size_t size) {
    return read_line(line, size, [this] { return getc(); });
}

size_t DosStream::write(const void* src, size_t n) {
    if (!f_ || !can_write_) {
        failed_ = true;
        return 0;
    }
    if (n == 0) return 0;
    const auto* in = static_cast<const char*>(src);
    std::string out;
    if (text_) {
        out.reserve(n + n / 8);
        for (size_t i = 0; i < n; ++i) {
            if (in[i] == '\n') out.push_back('\r');
            out.push_back(in[i]);
        }
    } else {
        out.assign(in, n);
    }
    if (!owner_->take_room(drive_, out.size()) || std::fwrite(out.data(), 1, out.size(), f_) != out.size()) {
        failed_ = true;
        return 0;
    }
    return n;
}

bool DosStream::seek(int64_t offset, int whence) {
    if (!f_) return false;
    return fseeko(f_, off_t(offset), whence) == 0;
}

int64_t DosStream::tell() { return f_ ? int64_t(ftello(f_)) : -1; }

int64_t DosStream::length() {
    if (!f_) return -1;
    const int64_t pos = tell();
    if (fseeko(f_, 0, SEEK_END) != 0) return -1;
    const int64_t len = tell();
    fseeko(f_, off_t(pos), SEEK_SET);
    return len;
}

bool DosStream::eof() const { return f_ && std::feof(f_); }

bool DosStream::error() const { return failed_ || (f_ && std::ferror(f_)); }

bool DosStream::flush() {
    if (!f_ || failed_) return false;
    if (std::fflush(f_) != 0 || (!temp_.empty() && ::fsync(fileno(f_)) != 0)) failed_ = true;
    return !failed_;
}

int DosStream::close() {
    if (!f_) return -1;
    int rc = failed_ ? -1 : 0;
    if (std::fflush(f_) != 0) rc = -1;
    if (!temp_.empty()) {
        // The new version is on the disk before it takes the old one's place, and the
        // folder after; the file stays open (and locked) until it is in place.
        if (rc == 0 && ::fsync(fileno(f_)) != 0) rc = -1;
        if (rc == 0 && owner_->replace_fault_ && owner_->replace_fault_(target_)) rc = -1;
        if (rc == 0 && ::renameat(dir_fd_, temp_.c_str(), dir_fd_, target_.c_str()) != 0) rc = -1;
        if (rc == 0) ::fsync(dir_fd_);  // some file systems cannot flush a folder: the file is in place
        else ::unlinkat(dir_fd_, temp_.c_str(), 0);
        temp_.clear();
    }
    if (std::fclose(f_) != 0) rc = -1;
    f_ = nullptr;
    if (dir_fd_ >= 0 && !keeping_) {
        ::close(dir_fd_);
        dir_fd_ = -1;
    }
    return rc;
}

bool DosStream::keep_old() {
    if (temp_.empty() || keeping_) return false;
    const int old = ::openat(dir_fd_, target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old < 0) {
        // No old file: putting it back means removing the new one.
        keeping_ = errno == ENOENT;
        return keeping_;
    }
    // The old file is held locked (so that no sweep of stale files takes it) under a second
    // name; where the file system has no second names, a copy of it.
    struct stat st, linked;
    bool ok = ::fstat(old, &st) == 0 && S_ISREG(st.st_mode) && ::flock(old, LOCK_EX) == 0;
    std::string name;
    bool have_link = false;
    for (int attempt = 0; ok && !have_link && attempt < 100; ++attempt) {
        ok = random_name(kKeptPrefix, name);
        if (ok && ::linkat(dir_fd_, target_.c_str(), dir_fd_, name.c_str(), 0) == 0) have_link = true;
        else if (ok && errno != EEXIST) break;
    }
    if (ok && have_link) {
        // The second name must be the file that is held.
        ok = ::fstatat(dir_fd_, name.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 && linked.st_ino == st.st_ino &&
             linked.st_dev == st.st_dev;
        if (!ok) ::unlinkat(dir_fd_, name.c_str(), 0);
    } else if (ok) {
        const int copy = make_temp(dir_fd_, name, kKeptPrefix);
        ok = copy >= 0;
        char buffer[65536];
        for (ssize_t n; ok && (n = ::read(old, buffer, sizeof buffer)) != 0;)
            ok = n > 0 && ::write(copy, buffer, size_t(n)) == n;
        ok = ok && ::fsync(copy) == 0;
        if (copy >= 0) {
            if (!ok) ::unlinkat(dir_fd_, name.c_str(), 0);
            ::close(old);
            return finish_keeping(ok, copy, name);
        }
    }
    return finish_keeping(ok, old, name);
}

bool DosStream::finish_keeping(bool ok, int held_fd, const std::string& name) {
    if (!ok) {
        ::close(held_fd);
        return false;
    }
    keeping_ = true;
    kept_fd_ = held_fd;
    kept_ = name;
    return true;
}

bool DosStream::put_back_old() {
    if (!keeping_ || dir_fd_ < 0) return false;
    const bool ok = kept_.empty() ? ::unlinkat(dir_fd_, target_.c_str(), 0) == 0
                                  : ::renameat(dir_fd_, kept_.c_str(), dir_fd_, target_.c_str()) == 0;
    if (ok) {
        kept_.clear();
        ::fsync(dir_fd_);
    }
    return ok;
}

void DosStream::release_old() {
    if (!keeping_) return;
    if (!kept_.empty()) ::unlinkat(dir_fd_, kept_.c_str(), 0);
    if (kept_fd_ >= 0) ::close(kept_fd_);
    kept_fd_ = -1;
    kept_.clear();
    keeping_ = false;
}

// ---------------------------------------------------------------- DosFiles

void DosFiles::map_drive(char letter, fs::path host_folder, DosDriveOptions options) {
    const int d = dos_upper(letter) - 'A';
    if (d < 0 || d >= kDrives) return;
    Drive& drv = drives_[d];
    drv.mapped = true;
    drv.root = std::move(host_folder);
    drv.options = options;
    drv.cwd.clear();
    if (current_ < 0) current_ = d;
}

bool DosFiles::drive_mapped(int drive) const { return drive >= 0 && drive < kDrives && drives_[drive].mapped; }
bool DosFiles::drive_read_only(int drive) const { return drive_mapped(drive) && drives_[drive].options.read_only; }

bool DosFiles::set_current_drive(int drive) {
    if (!drive_mapped(drive)) return false;
    current_ = drive;
    return true;
}

int DosFiles::open_beneath(const fs::path& root, const std::vector<std::string>& real, int flags, unsigned mode) const {
    const int root_fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root_fd < 0) return -1;
    flags |= O_CLOEXEC | O_NOFOLLOW;
    if (!(flags & O_CREAT)) mode = 0;
    int fd = -1;
    bool done = false;
    if (kernel_beneath_) {
        open_how how{};
        how.flags = uint64_t(flags);
        how.mode = mode;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const std::string rel = joined(real);
        fd = int(::syscall(SYS_openat2, root_fd, rel.c_str(), &how, sizeof how));
        done = fd >= 0 || errno != ENOSYS;
    }
    if (!done) {
        // One folder at a time, none of them a link.
        int dir = root_fd;
        for (size_t i = 0; i + 1 < real.size() && dir >= 0; ++i) {
            const int next = ::openat(dir, real[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (dir != root_fd) ::close(dir);
            dir = next;
        }
        if (dir >= 0) {
            fd = ::openat(dir, real.empty() ? "." : real.back().c_str(), flags, mode);
            const int saved = errno;
            if (dir != root_fd) ::close(dir);
            errno = saved;
        }
    }
    const int saved = errno;
    ::close(root_fd);
    errno = saved;
    return fd;
}

std::vector<std::string> DosFiles::entries(const fs::path& root, const std::vector<std::string>& real) const {
    const int fd = open_beneath(root, real, O_PATH | O_DIRECTORY);
    if (fd < 0) return {};
    std::vector<std::string> out = names_in(fd);
    ::close(fd);
    return out;
}

std::optional<DosFiles::Resolved> DosFiles::resolve(std::string_view path, bool last_may_be_new) const {
    if (path.empty()) return std::nullopt;
    int drive = current_;
    if (path.size() >= 2 && path[1] == ':') {
        drive = dos_upper(path[0]) - 'A';
        path.remove_prefix(2);
    }
    if (!drive_mapped(drive)) return std::nullopt;
    const Drive& drv = drives_[drive];

    std::vector<std::string_view> comps;
    const bool absolute = !path.empty() && is_separator(path[0]);
    for (size_t i = 0; i < path.size();) {
        size_t j = i;
        while (j < path.size() && !is_separator(path[j])) ++j;
        if (j > i) comps.push_back(path.substr(i, j - i));
        i = j + 1;
    }

    Resolved r;
    r.drive = drive;
    std::error_code ec;
    r.root = fs::weakly_canonical(drv.root, ec);
    if (ec) return std::nullopt;
    if (!absolute) r.parts = drv.cwd;
    // The real place of r.parts, each folder on the way existing and no link leading out.
    auto walk = [&]() {
        r.real.clear();
        for (const std::string& p : r.parts) {
            bool exists = false;
            if (!step(r.root, r.real, p, exists) || !exists) return false;
        }
        return true;
    };
    if (!walk()) return std::nullopt;
    bool last_new = false;
    for (size_t i = 0; i < comps.size(); ++i) {
        const std::string_view comp = comps[i];
        const bool last = i + 1 == comps.size();
        if (comp == ".") continue;
        if (comp == "..") {
            if (!r.parts.empty()) r.parts.pop_back();
            if (!walk()) return std::nullopt;
            continue;
        }
        if (!is_plain_dos_name(comp)) return std::nullopt;
        std::optional<std::string> found;  // the lowest host name that folds equal
        for (const std::string& n : entries(r.root, r.real))
            if (is_plain_dos_name(n) && dos_equal(n, comp) && (!found || n < *found)) found = n;
        if (found) {
            bool exists = false;
            if (!step(r.root, r.real, *found, exists)) return std::nullopt;
            if (!last) {
                struct stat st;
                if (!exists || ::stat((r.root / joined(r.real)).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                    return std::nullopt;
            }
            r.parts.push_back(*found);
        } else if (last && last_may_be_new) {
            r.parts.emplace_back(comp);
            r.real.emplace_back(comp);
            last_new = true;
        } else {
            return std::nullopt;
        }
    }
    r.host = r.root;
    for (const std::string& p : r.real) r.host /= p;
    struct stat st;
    r.last_exists = !last_new && ::lstat(r.host.c_str(), &st) == 0;
    return r;
}

std::optional<fs::path> DosFiles::host_path(std::string_view path) const {
    auto r = resolve(path, true);
    if (!r) return std::nullopt;
    return r->host;
}

int DosFiles::change_dir(std::string_view path) {
    auto r = resolve(path, false);
    if (!r) return -1;
    const int fd = open_beneath(r->root, r->real, O_PATH | O_DIRECTORY);
    if (fd < 0) return -1;
    ::close(fd);
    drives_[r->drive].cwd = r->parts;
    return 0;
}

std::string DosFiles::current_dir(int drive) const {
    if (drive < 0) drive = current_;
    if (!drive_mapped(drive)) return {};
    std::string s;
    for (const std::string& p : drives_[drive].cwd) s += "\\" + dos_upper(p);
    return s.empty() ? "\\" : s;
}

std::unique_ptr<DosStream> DosFiles::open(std::string_view path, std::string_view mode) {
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return nullptr;
    const char kind = mode[0];
    const bool plus = mode.find('+') != std::string_view::npos;
    const bool binary = mode.find('b') != std::string_view::npos;
    const bool writes = kind != 'r' || plus;
    auto r = resolve(path, kind != 'r');
    if (!r) return nullptr;
    if (writes && drives_[r->drive].options.read_only) return nullptr;
    if (!r->last_exists && kind == 'r') return nullptr;
    int flags = plus ? O_RDWR : kind == 'r' ? O_RDONLY : O_WRONLY;
    if (kind == 'a') flags |= O_CREAT | O_APPEND;
    // A file only: no waiting on a pipe, nothing cut short before it is known to be a file.
    int fd = open_beneath(r->root, r->real, flags | O_NONBLOCK | (kind == 'w' ? O_CREAT : 0), 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags & O_APPEND) != 0 ||
        (kind == 'w' && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return nullptr;
    }
    std::string host_mode(1, kind);
    if (plus) host_mode += '+';
    host_mode += 'b';
    std::FILE* f = ::fdopen(fd, host_mode.c_str());
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<DosStream> s(new DosStream);
    s->f_ = f;
    s->text_ = !binary;
    s->can_write_ = writes;
    s->owner_ = this;
    s->drive_ = r->drive;
    return s;
}

std::unique_ptr<DosStream> DosFiles::create_replacing(std::string_view path, bool text) {
    auto r = resolve(path, true);
    if (!r || r->real.empty() || drives_[r->drive].options.read_only) return nullptr;
    const std::vector<std::string> folder(r->real.begin(), r->real.end() - 1);
    const std::string& name = r->real.back();
    const int dir_fd = open_beneath(r->root, folder, O_RDONLY | O_DIRECTORY);
    if (dir_fd < 0) return nullptr;
    // The old file (if any) must be a file; the new version gets its permission bits.
    struct stat old;
    mode_t bits = 0644;
    if (::fstatat(dir_fd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(old.st_mode)) {
            ::close(dir_fd);
            return nullptr;
        }
        bits = old.st_mode & 07777;
    }
    remove_stale_temps(dir_fd);
    // The new version is written under a host name that no DOS name can reach.
    std::string temp;
    const int fd = make_temp(dir_fd, temp);
    std::FILE* f = fd >= 0 && ::fchmod(fd, bits) == 0 ? ::fdopen(fd, "w+b") : nullptr;
    if (!f) {
        if (fd >= 0) {
            ::unlinkat(dir_fd, temp.c_str(), 0);
            ::close(fd);
        }
        ::close(dir_fd);
        return nullptr;
    }
    std::unique_ptr<DosStream> s(new DosStream);
    s->f_ = f;
    s->text_ = text;
    s->can_write_ = true;
    s->owner_ = this;
    s->drive_ = r->drive;
    s->dir_fd_ = dir_fd;
    s->temp_ = temp;
    s->target_ = name;
    return s;
}

int DosFiles::close_together(DosStream& first, DosStream& second) {
    int rc = 0;
    if (first.temp_.empty() || !first.flush() || !first.keep_old()) rc = 1;
    else if (second.temp_.empty() || !second.flush()) rc = 2;
    else if (first.close() != 0) rc = 1;
    else if (second.close() != 0) {
        rc = 2;
        first.put_back_old();
    }
    first.discard();
    second.discard();
    return rc;
}

void DosFiles::remove_stale_versions(std::string_view folder) {
    auto r = resolve(folder, false);
    if (!r || drives_[r->drive].options.read_only) return;
    const int dir_fd = open_beneath(r->root, r->real, O_RDONLY | O_DIRECTORY);
    if (dir_fd < 0) return;
    remove_stale_temps(dir_fd);
    ::close(dir_fd);
}

int32_t DosFiles::file_size(std::string_view path) const {
    auto r = resolve(path, false);
    if (!r) return -1;
    const int fd = open_beneath(r->root, r->real, O_PATH);
    if (fd < 0) return -1;
    struct stat st;
    const bool file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!file) return -1;
    return int32_t(std::min<uintmax_t>(uintmax_t(st.st_size), INT32_MAX));
}

bool DosFiles::dir_exists(std::string_view path) const {
    auto r = resolve(path, false);
    if (!r) return false;
    const int fd = open_beneath(r->root, r->real, O_PATH | O_DIRECTORY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool DosFiles::make_dir(std::string_view path) {
    auto r = resolve(path, true);
    if (!r || r->last_exists || r->parts.empty() || r->real.empty() || drives_[r->drive].options.read_only)
        return false;
    const std::vector<std::string> folder(r->real.begin(), r->real.end() - 1);
    const int dir_fd = open_beneath(r->root, folder, O_PATH | O_DIRECTORY);
    if (dir_fd < 0) return false;
    const bool made = ::mkdirat(dir_fd, r->real.back().c_str(), 0777) == 0;
    ::close(dir_fd);
    return made;
}

std::vector<DosDirEntry> DosFiles::list(std::string_view dir) const {
    std::vector<DosDirEntry> out;
    auto r = resolve(dir, false);
    if (!r) return out;
    const int dir_fd = open_beneath(r->root, r->real, O_PATH | O_DIRECTORY);
    if (dir_fd < 0) return out;
    std::vector<std::string> names;
    for (std::string& n : names_in(dir_fd))
        if (is_plain_dos_name(n)) names.push_back(std::move(n));
    std::sort(names.begin(), names.end());
    const std::vector<AttrLine> record = read_attr_record(dir_fd);
    const bool ro = drives_[r->drive].options.read_only;
    for (const std::string& n : names) {
        std::string upper = dos_upper(n);
        if (std::any_of(out.begin(), out.end(), [&](const DosDirEntry& e) { return e.name == upper; })) continue;
        struct stat st;
        if (::fstatat(dir_fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        std::optional<uint8_t> attr;
        if (S_ISLNK(st.st_mode)) {
            // A link shows as what it leads to, when that is inside the drive.
            std::vector<std::string> real = r->real;
            bool exists = false;
            if (!step(r->root, real, n, exists) || !exists) continue;
            const int fd = open_beneath(r->root, real, O_PATH);
            if (fd < 0) continue;
            const bool ok = ::fstat(fd, &st) == 0;
            ::close(fd);
            if (!ok) continue;
            attr = entry_attributes(r->root, real, ro);
        } else if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) {
            attr = uint8_t((ro ? dos_attr::kReadOnly : 0) | attributes_of(dir_fd, record, n, S_ISDIR(st.st_mode)));
        }
        if (!attr) continue;
        uint32_t size = 0;
        if (S_ISREG(st.st_mode)) size = uint32_t(std::min<uintmax_t>(uintmax_t(st.st_size), UINT32_MAX));
        out.push_back({std::move(upper), *attr, size});
    }
    ::close(dir_fd);
    std::sort(out.begin(), out.end(), [](const DosDirEntry& a, const DosDirEntry& b) { return a.name < b.name; });
    return out;
}

std::optional<uint8_t> DosFiles::entry_attributes(const fs::path& root, const std::vector<std::string>& real,
                                                  bool ro) const {
    struct stat st;
    if (real.empty()) {  // the drive's root
        const int fd = open_beneath(root, real, O_PATH | O_DIRECTORY);
        if (fd < 0) return std::nullopt;
        const bool ok = ::fstat(fd, &st) == 0;
        ::close(fd);
        if (!ok) return std::nullopt;
        return uint8_t(dos_attr::kDirectory | (ro ? dos_attr::kReadOnly : 0));
    }
    const std::vector<std::string> folder(real.begin(), real.end() - 1);
    const int dir_fd = open_beneath(root, folder, O_PATH | O_DIRECTORY);
    if (dir_fd < 0) return std::nullopt;
    std::optional<uint8_t> attr;
    if (::fstatat(dir_fd, real.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) {
        attr = uint8_t((ro ? dos_attr::kReadOnly : 0) |
                       attributes_of(dir_fd, read_attr_record(dir_fd), real.back(), S_ISDIR(st.st_mode)));
    }
    ::close(dir_fd);
    return attr;
}

std::optional<uint8_t> DosFiles::attributes(std::string_view path) const {
    auto r = resolve(path, false);
    if (!r) return std::nullopt;
    return entry_attributes(r->root, r->real, drives_[r->drive].options.read_only);
}

bool DosFiles::set_attributes(std::string_view path, uint8_t attributes) {
    constexpr uint8_t kKept = dos_attr::kHidden | dos_attr::kSystem | dos_attr::kArchive;
    if (attributes & ~(kKept | dos_attr::kDirectory)) return false;
    auto r = resolve(path, false);
    if (!r || r->real.empty() || drives_[r->drive].options.read_only) return false;
    const std::vector<std::string> folder(r->real.begin(), r->real.end() - 1);
    const std::string& name = r->real.back();
    const int dir_fd = open_beneath(r->root, folder, O_RDONLY | O_DIRECTORY);
    if (dir_fd < 0) return false;
    // The record is read, changed and put back by one writer at a time: each holds a lock on
    // the folder until its record is in place (given up when the folder is closed).
    while (::flock(dir_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(dir_fd);
            return false;
        }
    }
    struct stat st;
    if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) || ((attributes & dos_attr::kDirectory) && !S_ISDIR(st.st_mode))) {
        ::close(dir_fd);
        return false;
    }
    attributes &= kKept;
    // The lines of files still there, without this file's; then this file's, unless its
    // attributes are those it has without a line.
    std::vector<AttrLine> record;
    for (AttrLine& l : read_attr_record(dir_fd))
        if (l.name != name && l.id == entry_id(dir_fd, l.name)) record.push_back(std::move(l));
    const std::string id = entry_id(dir_fd, name);
    if (id.empty()) {
        ::close(dir_fd);
        return false;
    }
    if (attributes != (S_ISDIR(st.st_mode) ? 0 : dos_attr::kArchive)) record.push_back({name, id, attributes});
    bool ok;
    if (record.empty()) {
        ok = ::unlinkat(dir_fd, kAttrRecord, 0) == 0 || errno == ENOENT;
    } else {
        std::string text;
        for (const AttrLine& l : record) {
            char bits[4];
            std::snprintf(bits, sizeof bits, "%02X", unsigned(l.attributes));
            text += l.name + " " + l.id + " " + bits + "\n";
        }
        // Written whole under a new name, then put in place.
        remove_stale_temps(dir_fd);
        std::string temp;
        const int fd = make_temp(dir_fd, temp);
        ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0 &&
             ::renameat(dir_fd, temp.c_str(), dir_fd, kAttrRecord) == 0;
        if (fd >= 0) {
            if (!ok) ::unlinkat(dir_fd, temp.c_str(), 0);
            ::close(fd);
        }
        if (ok) ::fsync(dir_fd);
    }
    ::close(dir_fd);
    return ok;
}

uint64_t DosFiles::free_space(int drive) const {
    if (!drive_mapped(drive)) return 0;
    const Drive& drv = drives_[drive];
    if (drv.options.read_only) return 0;
    if (drv.options.free_bytes) return *drv.options.free_bytes;
    std::error_code ec;
    const auto info = fs::space(drv.root, ec);
    return ec ? 0 : info.available;
}

bool DosFiles::take_room(int drive, uint64_t n) {
    if (!drive_mapped(drive)) return false;
    auto& free = drives_[drive].options.free_bytes;
    if (!free) return true;
    if (*free < n) return false;
    *free -= n;
    return true;
}

}  // namespace plat
