// Test fixture of the setup program: a program drive D (a copy of the shipped data) and a
// hard disk C in fresh host folders, the program run headless with a harness script of
// keys and screen shots, and what it printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/host_base.h"
#include "hosts/script.h"
#include "platform/dos.h"
#include "setup/setup.h"

namespace setup_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Reads the whole file as raw bytes in binary mode; a file that cannot be opened gives an empty
// vector rather than an error.
inline Bytes read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
inline std::string read_text(const fs::path& p) {
    const Bytes b = read_file(p);
    return std::string(b.begin(), b.end());
}
// Truncates any existing file, so the result holds exactly the bytes of `b`.
inline void write_file(const fs::path& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The host of a test run: the harness script, and the printed text kept.
class TestHost : public host::HostBase {
public:
    using HostBase::HostBase;
    void on_print(std::string_view text) override { printed += text; }
    // The base host runs first, then every snap registered for this exact frame copies 4000 bytes
    // from B800:0, which is 80 × 25 cells of a character byte and an attribute byte each; two
    // names on one frame get two copies.
    void on_retrace(plat::Machine& m, uint64_t frame) override {
        HostBase::on_retrace(m, frame);
        for (const auto& [at, name] : snap_frames)
            if (at == frame) {
                Bytes b(4000);
                m.read_block(plat::FarPtr(0xB800, 0), b.data(), b.size());
                snaps[name] = std::move(b);
            }
    }
    // Suspend and resume are only recorded when `calls` points somewhere, which `run` arranges, so
    // their order can be checked as text such as "suspend resume ".
    void suspend() override {
        if (calls) *calls += "suspend ";
    }
    void resume() override {
        if (calls) *calls += "resume ";
    }
    std::string printed;
    std::string* calls = nullptr;
    std::vector<std::pair<uint64_t, std::string>> snap_frames;
    std::map<std::string, Bytes> snaps;
};

struct RunResult {
    int code = -1;
    std::string printed;
    std::map<std::string, Bytes> snaps;  // text memory (characters and attributes) at "snap:NAME"
    // The text of the menu item shown selected (black on grey) whose row starts at `column`.
    std::string selected(const std::string& snap, int column) const {
        const Bytes& b = snaps.at(snap);
        for (int row = 1; row < 24; ++row) {
            if (b[size_t((row * 80 + column) * 2 + 1)] != 0x70) continue;
            std::string t;
            for (int x = column; x < 80 && b[size_t((row * 80 + x) * 2 + 1)] == 0x70; ++x) t += char(b[size_t((row * 80 + x) * 2)]);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            while (!t.empty() && t.front() == ' ') t.erase(0, 1);
            return t;
        }
        return {};
    }
    std::unique_ptr<plat::Machine> machine;
    std::unique_ptr<setup::SetupProgram> program;
};

class SetupFixture : public ::testing::Test {
protected:
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the writable `data()` is passed;
    // D gets copies of the six data files, and C starts empty.
    SetupFixture() {
        std::string tmpl = (fs::temp_directory_path() / "setupfx-XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
        d_ = root_ / "d";
        c_ = root_ / "c";
        fs::create_directories(d_);
        fs::create_directories(c_);
        for (const char* name : {"SETUP.BOX", "VDRVBASE.MUS", "VDRVSC.MUS", "VDRVTW.MUS", "VDRVSPA.MUS", "VDRVP32.MUS"})
            fs::copy_file(fs::path(SETUP_DATA_DIR) / name, d_ / name);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~SetupFixture() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Keys and shots, two frames apart from frame 5: "down", "enter", "shot:NAME" (the
    // screen as text, read back with shot()), "type:TEXT" (each character a key).
    static std::string script(const std::vector<std::string>& steps, const fs::path& shots,
                              std::vector<std::pair<uint64_t, std::string>>* snaps = nullptr) {
        // Snaps and shots take no frame of their own; a snap is handed to the host's list rather
        // than the script. Example: {"down", "snap:menu", "enter"} gives tap down at 5, the snap
        // at 7, tap enter at 7 and quit at 19.
        std::ostringstream s;
        int frame = 5;
        for (const std::string& step : steps) {
            if (step.rfind("snap:", 0) == 0) {
                if (snaps) snaps->emplace_back(frame, step.substr(5));
                continue;
            }
            if (step.rfind("shot:", 0) == 0) {
                s << "at " << frame << " shot " << (shots / step.substr(5)).string() << "\n";
                continue;
            }
            if (step.rfind("type:", 0) == 0) {
                for (char c : step.substr(5)) {
                    const std::string key = c == '\\' ? "backslash" : std::string(1, c);
                    s << "at " << frame << " tap " << key << "\n";
                    frame += 2;
                }
                continue;
            }
            s << "at " << frame << " tap " << step << "\n";
            frame += 2;
        }
        s << "at " << frame + 10 << " quit\n";
        return s.str();
    }

    // The host is set on the machine before the program runs and cleared afterwards because `h` is
    // local while the machine outlives it in the result. `code` stays -1 unless the program leaves
    // through DosExit.
    RunResult run(const std::string& tail, const std::vector<std::string>& steps = {}) {
        RunResult r;
        r.machine = std::make_unique<plat::Machine>();
        r.program = std::make_unique<setup::SetupProgram>(config());
        r.program->files.set_replace_fault(fail_replace);
        plat::Dos dos(*r.machine);
        dos.setup_psp(tail);
        host::HostOptions opt;
        opt.headless = true;
        TestHost h(*r.program, *r.machine, opt);
        h.calls = &host_calls;
        h.load_script(host::parse_script(script(steps, root_, &h.snap_frames), "test"));
        r.machine->set_host(&h);
        try {
            r.program->run(*r.machine, dos);
        } catch (const plat::DosExit& e) {
            r.code = e.code;
        }
        r.machine->set_host(nullptr);
        r.printed = h.printed;
        r.snaps = std::move(h.snaps);
        return r;
    }

    // Drive D is added before C, each with its options; help runs are only recorded in
    // `help_runs`, never carried out.
    setup::SetupConfig config() {
        setup::SetupConfig c;
        c.drives.push_back({'D', d_, d_options});
        c.drives.push_back({'C', c_, c_options});
        c.environment = environment;
        c.run_help = [this](const fs::path& p) { help_runs.push_back(p); };
        return c;
    }

    std::string shot(const std::string& name) { return read_text(root_ / name); }

    // The text screen as the program left it (page 0 of text memory), row by row.
    static std::string screen_text(plat::Machine& m, int row) {
        std::string s;
        // Only the even, character bytes of the row are read; attributes are skipped.
        for (int x = 0; x < 80; ++x) s += char(m.rd8(plat::FarPtr(0xB800, uint16_t((row * 80 + x) * 2))));
        return s;
    }
    static bool screen_cleared(plat::Machine& m) {
        // Each of the 2000 cells must hold 0x0720, a space (0x20) with attribute 0x07, read as one
        // little-endian word.
        for (int i = 0; i < 2000; ++i)
            if (m.rd16(plat::FarPtr(0xB800, uint16_t(i * 2))) != 0x0720) return false;
        return true;
    }
    static std::string marker(plat::Machine& m) {
        std::string s;
        // Reads at most 100 bytes from B000:FA00, stopping at the first zero byte.
        for (uint16_t i = 0; i < 100; ++i) {
            const uint8_t c = m.rd8(plat::FarPtr(0xB000, uint16_t(0xFA00 + i)));
            if (!c) break;
            s += char(c);
        }
        return s;
    }

    fs::path root_;
    fs::path d_, c_;
    plat::DosDriveOptions d_options, c_options;
    // Passed to the program's file layer in `run`; left empty, no replacement is made to fail.
    std::function<bool(const std::string&)> fail_replace;  // see DosFiles::set_replace_fault
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<fs::path> help_runs;
    std::string host_calls;
};

}  // namespace setup_test
