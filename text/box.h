// The setup program's file manager: up to 8 open BOX archives, a file opener that gives
// an archive member as if it were a file, the name search over the disk and the archives,
// and the path and folder helpers.
//
// Kinds of access (box_fopen, box_file_size, box_find_first): 1 = disk only, 3 = disk
// first, then the archives, any other value = archives only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "text/box_format.h"

namespace text {

// What the program supplies to the file manager and the text modules.
struct TextHooks {
    // The program's fatal error routine (prints the text and ends the program). It should
    // not return; when it does (or when there is none), FatalError is thrown.
    std::function<void(const std::string& message)> fatal_error;
    // Registers a routine to run at every end of the program (the routines use the Box and
    // Its objects, which must live until they have run).
    std::function<void(std::function<void()> handler)> at_exit;
};

// A fatal error of the file manager or the text modules that no hook ended.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Box;

// A file opened by box_fopen: a disk stream, or a member of an archive read through the
// archive's own stream. Reads from a member stop at the member's end. Closing it twice
// does nothing the second time, and a file dropped without closing is closed then.
class BoxFile {
public:
    BoxFile() = default;
    BoxFile(BoxFile&& o) noexcept { *this = std::move(o); }
    BoxFile& operator=(BoxFile&& o) noexcept;
    BoxFile(const BoxFile&) = delete;
    BoxFile& operator=(const BoxFile&) = delete;
    ~BoxFile() { close(); }

    explicit operator bool() const { return disk_ != nullptr || box_ != nullptr; }
    bool is_member() const { return box_ != nullptr; }

    // As the C library reads: up to n bytes; fewer at the end of the file or member.
    size_t read(void* dst, size_t n);
    int getc();  // -1 at the end
    // Like fgets with a buffer of `size`; false when nothing was read.
    bool gets(std::string& line, size_t size);
    size_t write(const void* src, size_t n);  // disk files only
    // Member: the position outside the member's bytes. Disk: the end-of-file flag.
    bool at_end();
    // box_fclose: 0 for a member, else the close result; -1 when nothing is open.
    int close();

    plat::DosStream* disk() { return disk_.get(); }

private:
    friend class Box;
    int raw_getc();
    plat::DosStream* member_stream();

    std::unique_ptr<plat::DosStream> disk_;
    Box* box_ = nullptr;
    int slot_ = -1;
    int member_ = -1;
    uint64_t ticket_ = 0;
    bool text_ = false;
    int pushed_ = -1;  // a byte read ahead in text mode
};

struct PathParts {
    std::string directory;  // up to and including the last ':' or '\'
    std::string name;       // up to the first '.' after the directory
    std::string extension;  // after that dot, without it
};

// "?" matches one character, "*" any run (dots included); other characters compare after
// folding a-z; the whole name must be used up.
bool wildcard_match(std::string_view name, std::string_view pattern);
PathParts split_path(std::string_view path);
// The name, with the extension appended ("." first unless the extension holds one) when
// the name holds no dot anywhere.
std::string add_default_extension(std::string_view name, std::string_view extension);

class Box {
public:
    static constexpr int kSlots = 8;
    static constexpr int kMaxFindNames = 100;

    struct BoxSlot {
        std::string path;
        int16_t count = 0;
        int open_member = -1;
        uint32_t start_offset = 0;
        std::unique_ptr<plat::DosStream> stream;
        std::vector<BoxDirectoryEntry> directory;
        uint64_t ticket = 0;  // which box_fopen holds the open member
    };

    explicit Box(plat::DosFiles& files, TextHooks hooks = {});
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    plat::DosFiles& files() { return files_; }
    TextHooks& hooks() { return hooks_; }
    [[noreturn]] void fatal_error(const std::string& message);

    int box_init(std::string_view base_name, std::string_view default_extension);
    int box_open_named(std::string_view base_name);
    int box_open(std::string_view file_name);
    void box_close(int slot);
    void box_close_all();
    int box_find_member(std::string_view file_name, int* slot, int* member) const;
    BoxFile box_fopen(std::string_view file_name, std::string_view mode, int kind);
    int box_fclose(BoxFile& file) { return file.close(); }
    int box_slot_of_stream(const BoxFile& file, int* slot, int* member) const;
    int32_t box_file_size(std::string_view file_name, int kind) const;
    bool box_feof(BoxFile& file) { return file.at_end(); }
    std::optional<std::string> box_find_first(std::string_view pattern, int kind);
    std::optional<std::string> box_find_next();

    std::optional<std::string> find_first_on_disk(std::string_view pattern);
    std::optional<std::string> find_next_on_disk() { return box_find_next(); }
    int32_t file_size_on_disk(std::string_view file_name) const { return files_.file_size(file_name); }
    int change_directory(std::string_view path);

    bool box_system_open() const { return system_open_; }
    const BoxSlot& slot(int i) const { return slots_[i]; }

private:
    friend class BoxFile;
    void fill_from_disk(std::string_view pattern);

    plat::DosFiles& files_;
    TextHooks hooks_;
    BoxSlot slots_[kSlots];
    bool system_open_ = false;
    std::string default_extension_;
    uint64_t next_ticket_ = 0;
    std::vector<std::string> find_name_list_;
    size_t find_name_position_ = 0;
};

}  // namespace text
