#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The host name in `dir` that is the DOS name `name` (lowest host name when several fold
// equal), or none.
std::optional<std::string> find_host_entry(const fs::path& dir, std::string_view name) {
    std::optional<std::string> best;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (!is_plain_dos_name(n) || !dos_equal(n, name)) continue;
        if (!best || n < *best) best = n;
    }
    return best;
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

DosStream::~DosStream() {
    if (f_) std::fclose(f_);
    if (!temp_.empty()) {
        std::error_code ec;
        fs::remove(temp_, ec);
    }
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

int DosStream::close() {
    if (!f_) return -1;
    int rc = failed_ ? -1 : 0;
    if (std::fflush(f_) != 0) rc = -1;
    if (std::fclose(f_) != 0) rc = -1;
    f_ = nullptr;
    if (!temp_.empty()) {
        std::error_code ec;
        if (rc == 0) {
            fs::rename(temp_, target_, ec);
            if (ec) rc = -1;
        }
        if (rc != 0) fs::remove(temp_, ec);
        temp_.clear();
    }
    return rc;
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
    if (!absolute) r.parts = drv.cwd;
    std::error_code ec;
    for (size_t i = 0; i < comps.size(); ++i) {
        const std::string_view comp = comps[i];
        const bool last = i + 1 == comps.size();
        if (comp == ".") continue;
        if (comp == "..") {
            if (!r.parts.empty()) r.parts.pop_back();
            continue;
        }
        if (!is_plain_dos_name(comp)) return std::nullopt;
        fs::path dir = drv.root;
        for (const std::string& p : r.parts) dir /= p;
        if (auto found = find_host_entry(dir, comp)) {
            if (!last && !fs::is_directory(dir / *found, ec)) return std::nullopt;
            r.parts.push_back(*found);
        } else if (last && last_may_be_new) {
            r.parts.emplace_back(comp);
        } else {
            return std::nullopt;
        }
    }
    r.host = drv.root;
    for (const std::string& p : r.parts) r.host /= p;
    r.last_exists = fs::exists(r.host, ec);
    return r;
}

std::optional<fs::path> DosFiles::host_path(std::string_view path) const {
    auto r = resolve(path, true);
    if (!r) return std::nullopt;
    return r->host;
}

int DosFiles::change_dir(std::string_view path) {
    auto r = resolve(path, false);
    std::error_code ec;
    if (!r || !fs::is_directory(r->host, ec)) return -1;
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
    std::error_code ec;
    if (r->last_exists ? !fs::is_regular_file(r->host, ec) : kind == 'r') return nullptr;
    std::string host_mode(1, kind);
    if (plus) host_mode += '+';
    host_mode += 'b';
    std::FILE* f = std::fopen(r->host.c_str(), host_mode.c_str());
    if (!f) return nullptr;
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
    if (!r || drives_[r->drive].options.read_only) return nullptr;
    std::error_code ec;
    if (r->last_exists && !fs::is_regular_file(r->host, ec)) return nullptr;
    // The new version is written under a host name that no DOS name can reach.
    std::string tmpl = (r->host.parent_path() / ".dos-new-XXXXXX").string();
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) return nullptr;
    fchmod(fd, 0644);
    std::FILE* f = fdopen(fd, "w+b");
    if (!f) {
        ::close(fd);
        fs::remove(tmpl, ec);
        return nullptr;
    }
    std::unique_ptr<DosStream> s(new DosStream);
    s->f_ = f;
    s->text_ = text;
    s->can_write_ = true;
    s->owner_ = this;
    s->drive_ = r->drive;
    s->temp_ = tmpl;
    s->target_ = r->host;
    return s;
}

int32_t DosFiles::file_size(std::string_view path) const {
    auto r = resolve(path, false);
    std::error_code ec;
    if (!r || !fs::is_regular_file(r->host, ec)) return -1;
    const auto n = fs::file_size(r->host, ec);
    if (ec) return -1;
    return int32_t(std::min<uintmax_t>(n, INT32_MAX));
}

bool DosFiles::dir_exists(std::string_view path) const {
    auto r = resolve(path, false);
    std::error_code ec;
    return r && fs::is_directory(r->host, ec);
}

bool DosFiles::make_dir(std::string_view path) {
    auto r = resolve(path, true);
    if (!r || r->last_exists || r->parts.empty() || drives_[r->drive].options.read_only) return false;
    std::error_code ec;
    return fs::create_directory(r->host, ec) && !ec;
}

std::vector<DosDirEntry> DosFiles::list(std::string_view dir) const {
    std::vector<DosDirEntry> out;
    auto r = resolve(dir, false);
    std::error_code ec;
    if (!r || !fs::is_directory(r->host, ec)) return out;
    std::vector<std::string> names;
    for (fs::directory_iterator it(r->host, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (is_plain_dos_name(n)) names.push_back(std::move(n));
    }
    std::sort(names.begin(), names.end());
    const bool ro = drives_[r->drive].options.read_only;
    for (const std::string& n : names) {
        std::string upper = dos_upper(n);
        if (std::any_of(out.begin(), out.end(), [&](const DosDirEntry& e) { return e.name == upper; })) continue;
        const fs::path p = r->host / n;
        uint8_t attr = ro ? dos_attr::kReadOnly : 0;
        uint32_t size = 0;
        if (fs::is_directory(p, ec)) {
            attr |= dos_attr::kDirectory;
        } else if (fs::is_regular_file(p, ec)) {
            attr |= dos_attr::kArchive;
            size = uint32_t(std::min<uintmax_t>(fs::file_size(p, ec), UINT32_MAX));
        } else {
            continue;
        }
        out.push_back({std::move(upper), attr, size});
    }
    std::sort(out.begin(), out.end(), [](const DosDirEntry& a, const DosDirEntry& b) { return a.name < b.name; });
    return out;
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
