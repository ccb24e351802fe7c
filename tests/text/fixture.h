// Test fixture of the file library: a fresh host folder as drive C, the file manager and
// the text module store on it, and byte builders for stored modules and archives.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "text/box.h"
#include "text/its.h"
#include "text/its_files.h"

namespace text_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

inline Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Little-endian builder of stored modules and archives.
struct Builder {
    Bytes b;
    Builder& raw(std::string_view s) { b.insert(b.end(), s.begin(), s.end()); return *this; }
    Builder& raw(const Bytes& s) { b.insert(b.end(), s.begin(), s.end()); return *this; }
    Builder& i16(int v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); return *this; }
    Builder& u32(uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); return *this; }
    Builder& str(std::string_view s) { return i16(int(s.size())).raw(s); }
    Builder& null() { return i16(-1); }
    Builder& magic() { return raw(std::string_view(text::kItsMagic, sizeof text::kItsMagic)); }
};

// An archive of the given members (positions counted from `prefix` bytes of other data).
inline Bytes make_archive(const std::vector<std::pair<std::string, Bytes>>& members, uint32_t prefix = 0) {
    Bytes data;
    text::BoxDirectory dir;
    dir.start_offset = prefix;
    for (const auto& [name, content] : members) {
        dir.entries.push_back({name, "", uint32_t(prefix + data.size()), uint32_t(content.size()), 0});
        data.insert(data.end(), content.begin(), content.end());
    }
    const Bytes tail = text::encode_box_trailer(dir);
    data.insert(data.end(), tail.begin(), tail.end());
    return data;
}

class TextFixture : public ::testing::Test {
protected:
    TextFixture() {
        std::string tmpl = (fs::temp_directory_path() / "textfx-XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
        files_.map_drive('C', root_);
    }
    ~TextFixture() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Host path below drive C.
    fs::path host(std::string_view rel) const { return root_ / fs::path(rel); }
    void put(std::string_view rel, const Bytes& content) {
        fs::create_directories(host(rel).parent_path());
        std::ofstream(host(rel), std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                          std::streamsize(content.size()));
    }
    void put(std::string_view rel, std::string_view content) { put(rel, bytes(content)); }
    Bytes get(std::string_view rel) const {
        std::ifstream in(host(rel), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string get_text(std::string_view rel) const {
        const Bytes b = get(rel);
        return std::string(b.begin(), b.end());
    }
    // A second set of drives: C and D on the host folders c and d below the test's folder.
    plat::DosFiles& two_drives() {
        fs::create_directories(host("c"));
        fs::create_directories(host("d"));
        drives_.map_drive('C', host("c"));
        drives_.map_drive('D', host("d"));
        return drives_;
    }
    // The fatal error text that the call ends with (empty when it ends normally).
    template <class F>
    std::string fatal_of(F&& f) {
        try {
            f();
        } catch (const text::FatalError& e) {
            return e.what();
        }
        return {};
    }

    fs::path root_;
    plat::DosFiles files_;
    plat::DosFiles drives_;
    text::Box box_{files_};
    text::Its its_{box_};
};

}  // namespace text_test
