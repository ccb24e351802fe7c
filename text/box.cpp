/*
 * Reads files either from disk or as members packed inside up to kSlots open BOX archives, each
 * slot keeping its stream and a directory of member names, positions and sizes. Box opens
 * archives, finds members (highest slot first) and hands out BoxFile handles. A slot serves one
 * open member at a time, and each open takes a new ticket, so older handles go stale. BoxFile
 * reads within the member's byte range and turns CR LF into LF in text mode. Find-first builds a
 * name list that find-next hands out.
 */
#include "text/box.h"

#include <algorithm>
#include <cstdio>

namespace text {

using plat::dos_equal;
using plat::dos_upper;

// ---------------------------------------------------------------- path helpers

bool wildcard_match(std::string_view name, std::string_view pattern) {
    // This is a greedy match with backtracking. `star` remembers the last '*' and `mark` the name
    // position where that star began. On a mismatch, the star absorbs one more name character and
    // matching resumes after it, comparing case-insensitively. For example, "A*.TXT" against
    // "ab.txt": '.' fails against 'b', so the star takes 'b' and ".txt" then matches.
    size_t n = 0, p = 0;
    size_t star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || dos_upper(pattern[p]) == dos_upper(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

PathParts split_path(std::string_view path) {
    PathParts parts;
    // The directory ends after the last ':' or '\\', and the extension starts at the first dot
    // after that. For example, "C:\\GAME\\A.B.BOX" gives directory "C:\\GAME\\", name "A" and
    // extension "B.BOX".
    const size_t sep = path.find_last_of(":\\");
    const size_t base = sep == std::string_view::npos ? 0 : sep + 1;
    parts.directory = std::string(path.substr(0, base));
    const std::string_view rest = path.substr(base);
    const size_t dot = rest.find('.');
    parts.name = std::string(rest.substr(0, dot));
    if (dot != std::string_view::npos) parts.extension = std::string(rest.substr(dot + 1));
    return parts;
}

std::string add_default_extension(std::string_view name, std::string_view extension) {
    std::string out(name);
    // A name containing any dot is returned as given. Otherwise a dot is added only if the
    // extension has none, so "FOO" with "BOX" and "FOO" with ".BOX" both give "FOO.BOX".
    if (out.find('.') != std::string::npos) return out;
    if (extension.find('.') == std::string_view::npos) out += '.';
    out += extension;
    return out;
}

// ---------------------------------------------------------------- BoxFile

BoxFile& BoxFile::operator=(BoxFile&& o) noexcept {
    if (this == &o) return *this;
    close();
    disk_ = std::move(o.disk_);
    box_ = o.box_;
    slot_ = o.slot_;
    member_ = o.member_;
    ticket_ = o.ticket_;
    text_ = o.text_;
    pushed_ = o.pushed_;
    // The source is emptied, so a later close on it returns -1 without touching the slot this
    // object now holds.
    o.box_ = nullptr;
    o.pushed_ = -1;
    return *this;
}

plat::DosStream* BoxFile::member_stream() {
    if (!box_) return nullptr;
    Box::BoxSlot& s = box_->slots_[slot_];
    // A handle is valid only while its slot is still open with the same member and ticket.
    // Reopening even the same member issues a new ticket and leaves the older handle reading
    // nothing.
    if (!s.stream || s.open_member != member_ || s.ticket != ticket_) return nullptr;
    return s.stream.get();
}

int BoxFile::raw_getc() {
    plat::DosStream* s = member_stream();
    if (!s) return -1;
    const BoxDirectoryEntry& e = box_->slots_[slot_].directory[size_t(member_)];
    const int64_t pos = s->tell();
    // Bytes outside [position, position + size) give -1, so a member never reads into its
    // neighbour.
    if (pos < int64_t(e.position) || pos >= int64_t(e.position) + int64_t(e.size)) return -1;
    return s->getc();
}

int BoxFile::getc() {
    if (disk_) return disk_->getc();
    if (pushed_ >= 0) {
        const int c = pushed_;
        pushed_ = -1;
        return c;
    }
    const int c = raw_getc();
    // A CR followed by LF becomes LF. A CR followed by anything else is returned as is, and the
    // next byte waits in pushed_; if that next byte was -1, nothing waits.
    if (text_ && c == '\r') {
        const int c2 = raw_getc();
        if (c2 == '\n') return '\n';
        pushed_ = c2;
    }
    return c;
}

size_t BoxFile::read(void* dst, size_t n) {
    if (disk_) return disk_->read(dst, n);
    // In text mode, or with a pushed byte pending, reading goes byte by byte through getc.
    // Otherwise it is one stream read clipped to the member's end; for example, 100 bytes asked
    // with 40 left gives 40.
    if (text_ || pushed_ >= 0) return plat::read_bytes(dst, n, [this] { return getc(); });
    plat::DosStream* s = member_stream();
    if (!s) return 0;
    const BoxDirectoryEntry& e = box_->slots_[slot_].directory[size_t(member_)];
    const int64_t pos = s->tell();
    const int64_t end = int64_t(e.position) + int64_t(e.size);
    if (pos < int64_t(e.position) || pos >= end) return 0;
    return s->read(dst, size_t(std::min<int64_t>(int64_t(n), end - pos)));
}

bool BoxFile::gets(std::string& line, size_t size) {
    if (disk_) return disk_->gets(line, size);
    return plat::read_line(line, size, [this] { return getc(); });
}

// Members are read-only; writes reach only disk files.
size_t BoxFile::write(const void* src, size_t n) { return disk_ ? disk_->write(src, n) : 0; }

bool BoxFile::at_end() {
    if (disk_) return disk_->eof();
    plat::DosStream* s = member_stream();
    if (!s) return true;
    const BoxDirectoryEntry& e = box_->slots_[slot_].directory[size_t(member_)];
    // A pushed-back byte was taken from the stream but not yet returned, so it still counts as
    // ahead of the position.
    const int64_t pos = s->tell() - (pushed_ >= 0 ? 1 : 0) - int64_t(e.position);
    return pos < 0 || pos >= int64_t(e.size);
}

int BoxFile::close() {
    if (disk_) {
        const int rc = disk_->close();
        disk_.reset();
        return rc;
    }
    if (!box_) return -1;
    // The slot is freed only if this handle still owns it; a stale handle leaves the current
    // owner's member open.
    if (member_stream()) box_->slots_[slot_].open_member = -1;
    box_ = nullptr;
    pushed_ = -1;
    return 0;
}

// ---------------------------------------------------------------- Box

Box::Box(plat::DosFiles& files, TextHooks hooks) : files_(files), hooks_(std::move(hooks)) {}

void Box::fatal_error(const std::string& message) {
    if (hooks_.fatal_error) hooks_.fatal_error(message);
    // If the hook returns, FatalError is still thrown.
    throw FatalError(message);
}

int Box::box_init(std::string_view base_name, std::string_view default_extension) {
    // Every slot is closed first, so calling box_init again drops archives opened earlier.
    for (int i = 0; i < kSlots; ++i) box_close(i);
    default_extension_ = std::string(default_extension);
    system_open_ = true;
    if (hooks_.at_exit) hooks_.at_exit([this] { box_close_all(); });
    // An empty base name only turns the system on; no archive is opened.
    if (base_name.empty()) return 0;
    return box_open_named(base_name);
}

int Box::box_open_named(std::string_view base_name) {
    // Tries the default extension first, then EXE; a name that already has a dot is tried
    // unchanged both times.
    const int r = box_open(add_default_extension(base_name, default_extension_));
    if (r >= 0) return r;
    return box_open(add_default_extension(base_name, "EXE"));
}

int Box::box_open(std::string_view file_name) {
    if (!system_open_) return -1;
    int free_slot = -1;
    for (int i = 0; i < kSlots && free_slot < 0; ++i)
        if (!slots_[i].stream) free_slot = i;
    if (free_slot < 0) return -1;

    std::unique_ptr<plat::DosStream> stream = files_.open(file_name, "rb");
    // Results: -2 if the file will not open, -3 for a bad magic, and -1 for no system, no free
    // slot, an unknown length or any other directory failure.
    if (!stream) return -2;
    const int64_t length = stream->length();
    if (length < 0) return -1;
    BoxDirectory dir;
    const BoxRead r = read_box_directory(uint64_t(length), [&](uint64_t pos, void* dst, size_t n) {
        // The directory reader fetches bytes by position; a failed seek or a short read reports
        // false.
        return stream->seek(int64_t(pos), SEEK_SET) && stream->read(dst, n) == n;
    }, dir);
    if (r == BoxRead::bad_magic) return -3;
    if (r != BoxRead::ok) return -1;

    BoxSlot& s = slots_[free_slot];
    s.path = std::string(file_name);
    s.count = int16_t(dir.entries.size());
    s.open_member = -1;
    s.start_offset = dir.start_offset;
    s.stream = std::move(stream);
    s.directory = std::move(dir.entries);
    return free_slot;
}

void Box::box_close(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    BoxSlot& s = slots_[slot];
    s.stream.reset();
    s.directory.clear();
    s.path.clear();
    s.count = 0;
    s.open_member = -1;
}

void Box::box_close_all() {
    for (int i = 0; i < kSlots; ++i) box_close(i);
    system_open_ = false;
}

int Box::box_find_member(std::string_view file_name, int* slot, int* member) const {
    if (file_name.empty()) return -1;
    // The directory part is dropped and name.ext is compared without case. Slots are searched from
    // the highest index down, so a member there hides a same-named one in a lower slot.
    const PathParts parts = split_path(file_name);
    std::string target = parts.name;
    if (!parts.extension.empty()) target += "." + parts.extension;
    for (int s = kSlots - 1; s >= 0; --s) {
        if (!slots_[s].stream) continue;
        for (size_t m = 0; m < slots_[s].directory.size(); ++m) {
            if (!dos_equal(slots_[s].directory[m].name, target)) continue;
            if (slot) *slot = s;
            if (member) *member = int(m);
            return 0;
        }
    }
    return -1;
}

BoxFile Box::box_fopen(std::string_view file_name, std::string_view mode, int kind) {
    BoxFile f;
    // Kind 1, a closed system or any write mode opens on disk. Kind 3 prefers a disk file that
    // exists and otherwise falls back to the archives.
    const bool disk = kind == 1 || !system_open_ || mode.find('w') != std::string_view::npos ||
                      (kind == 3 && file_size_on_disk(file_name) >= 0);
    if (disk) {
        f.disk_ = files_.open(file_name, mode);
        return f;
    }
    int slot = -1, member = -1;
    if (box_find_member(file_name, &slot, &member) != 0) return f;
    BoxSlot& s = slots_[slot];
    // A second open in the same slot is fatal even for a different member.
    if (s.open_member != -1) fatal_error("Attempted to open two BOX files simultaneously.");
    // The seek happens before the slot is claimed, so a failed seek leaves it free.
    if (!s.stream->seek(int64_t(s.directory[size_t(member)].position), SEEK_SET)) return f;
    s.open_member = member;
    s.ticket = ++next_ticket_;
    f.box_ = this;
    f.slot_ = slot;
    f.member_ = member;
    f.ticket_ = s.ticket;
    f.text_ = mode.find('t') != std::string_view::npos;
    return f;
}

int Box::box_slot_of_stream(const BoxFile& file, int* slot, int* member) const {
    if (!file.box_ || file.box_ != this) return -1;
    const BoxSlot& s = slots_[file.slot_];
    if (!s.stream || s.open_member != file.member_ || s.ticket != file.ticket_) return -1;
    if (slot) *slot = file.slot_;
    if (member) *member = file.member_;
    return 0;
}

int32_t Box::box_file_size(std::string_view file_name, int kind) const {
    // Picks disk or archive the same way box_fopen does.
    if (kind == 1 || !system_open_) return file_size_on_disk(file_name);
    if (kind == 3) {
        const int32_t n = file_size_on_disk(file_name);
        if (n >= 0) return n;
    }
    int slot = -1, member = -1;
    if (box_find_member(file_name, &slot, &member) != 0) return -1;
    return int32_t(slots_[slot].directory[size_t(member)].size);
}

void Box::fill_from_disk(std::string_view pattern) {
    const PathParts parts = split_path(pattern);
    // Disk names are matched against the pattern minus its directory part.
    const std::string_view name_pattern = pattern.substr(parts.directory.size());
    // Hidden, system and directory entries are skipped, and at most kMaxFindNames names are kept.
    constexpr uint8_t kNotNormal = plat::dos_attr::kHidden | plat::dos_attr::kSystem | plat::dos_attr::kDirectory;
    for (const plat::DosDirEntry& e : files_.list(parts.directory.empty() ? "." : parts.directory)) {
        if (find_name_list_.size() >= size_t(kMaxFindNames)) break;
        if ((e.attributes & kNotNormal) == 0 && wildcard_match(e.name, name_pattern)) find_name_list_.push_back(e.name);
    }
}

std::optional<std::string> Box::find_first_on_disk(std::string_view pattern) {
    find_name_list_.clear();
    find_name_position_ = 0;
    fill_from_disk(pattern);
    return box_find_next();
}

std::optional<std::string> Box::box_find_first(std::string_view pattern, int kind) {
    if (kind == 1 || !system_open_) return find_first_on_disk(pattern);
    find_name_list_.clear();
    find_name_position_ = 0;
    // With kind 3, disk names are listed first, and a member whose name is already listed
    // (compared without case) is not added again, so a disk file hides it.
    if (kind == 3) fill_from_disk(pattern);
    for (int s = kSlots - 1; s >= 0; --s) {
        if (!slots_[s].stream) continue;
        for (const BoxDirectoryEntry& e : slots_[s].directory) {
            if (find_name_list_.size() >= size_t(kMaxFindNames)) break;
            if (!wildcard_match(e.name, pattern)) continue;
            bool listed = false;
            for (const std::string& n : find_name_list_) listed = listed || dos_equal(n, e.name);
            if (!listed) find_name_list_.push_back(e.name);
        }
    }
    return box_find_next();
}

std::optional<std::string> Box::box_find_next() {
    // Hands names out in list order and returns nullopt once all are used; the list stays until
    // the next find-first.
    if (find_name_position_ >= find_name_list_.size()) return std::nullopt;
    return find_name_list_[find_name_position_++];
}

int Box::change_directory(std::string_view path) {
    // A longer path would have to be cut, which could name another folder.
    if (path.size() > 79) return -1;
    std::string p(path);
    // A trailing backslash is removed unless the path is one character long, so "C:\\" becomes
    // "C:", which then only changes the drive.
    if (p.size() >= 2 && p.back() == '\\') p.pop_back();
    if (p.size() >= 2 && p[1] == ':') {
        // The drive letter becomes a number counting from 'A' as 0, so 'c' gives 2.
        if (!files_.set_current_drive(dos_upper(p[0]) - 'A')) return -1;
        p.erase(0, 2);
    }
    if (!p.empty()) return files_.change_dir(p);
    return 0;
}

}  // namespace text
