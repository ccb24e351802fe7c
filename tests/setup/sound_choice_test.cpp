// The card chosen in the setup as a table starts with it: the files the setup writes, read by
// the launcher, give the command tail's driver address and sound-effects bit; a save that
// fails or dies half way leaves the tables with the card chosen before.
#include <sys/wait.h>
#include <unistd.h>

#include "launcher/command_tail.h"
#include "launcher/options.h"
#include "launcher/sound_card.h"
#include "tests/setup/fixture.h"

namespace setup_test {
namespace {

TEST_F(SetupFixture, EachCardStartsTheTableAsItsPanelSays) {
    using Kind = launcher::SoundCardChoice::Kind;
    const std::vector<std::string> options = {"enter", "enter", "enter", "enter"};  // port, IRQ, DMA, quality
    const struct {
        const char* card;
        std::vector<std::string> keys;  // in the card menu
        const char* driver_file;
        Kind kind;
        bool driver, effects;
    } cases[] = {
        {"No Sound", {"enter"}, "VDRVBASE.MUS", Kind::NoSound, false, false},
        {"PC Speaker", {"down", "enter"}, "VDRVBASE.MUS", Kind::Speaker, false, true},
        {"Sonicard (mono)", {"down", "down", "enter"}, "VDRVSC.MUS", Kind::Driver, true, true},
        {"Sonicard Pro (stereo)", {"down", "down", "down", "down", "down", "enter"}, "VDRVSC.MUS", Kind::Driver,
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        fs::remove(d_ / "SOUNDCRD.INF");
        std::vector<std::string> steps = {"enter"};  // English
        steps.insert(steps.end(), c.keys.begin(), c.keys.end());
        if (c.driver) steps.insert(steps.end(), options.begin(), options.end());
        steps.push_back("esc");  // Exit and Save
        const RunResult r = run("", steps);
        ASSERT_EQ(r.code, 0);

        plat::DosFiles files;
        files.map_drive('D', d_);
        const launcher::SoundCardChoice card = launcher::read_sound_card(files, "D:\\");
        EXPECT_EQ(card.kind, c.kind) << card.problem;
        EXPECT_EQ(card.driver_file, c.driver_file);
        launcher::LaunchOptions o;
        std::string message;
        const char* argv[] = {"rizurov", "plombar"};
        ASSERT_EQ(launcher::parse_launch_options(2, argv, o, message), launcher::ParseOutcome::Run);
        launcher::apply_sound_card(card, o);
        o.settings.driver_entry = launcher::kDriverEntry;
        o.settings.sample_bank = launcher::kSampleBank;
        const std::string tail = launcher::build_command_tail(o.settings);
        EXPECT_EQ(tail.substr(0x83 - 0x81, 8),
                  c.driver ? launcher::encode_far_address(launcher::kDriverEntry) : std::string(8, '@'));
        EXPECT_EQ((tail.at(0xA1 - 0x81) - '0') & 1, c.effects ? 1 : 0);
    }
}

// Every host entry of a folder (hidden ones included) with its bytes.
std::map<std::string, Bytes> folder_files(const fs::path& dir) {
    std::map<std::string, Bytes> out;
    for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = read_file(e.path());
    return out;
}

bool hidden_entries(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string()[0] == '.') return true;
    return false;
}

// A second save of a card whose two files cannot both be put in place: the one the tables
// see the change with goes last (the driver file when SOUNDCRD.INF already names it, else
// SOUNDCRD.INF), so a failure at either step, or the process dying at either step, leaves
// the tables with the card chosen before. A failure is shown naming the file and fails the
// run without closing lines; what a dead save left is gone at the next start.
TEST_F(SetupFixture, ACardSaveThatFailsOrDiesHalfWayLeavesTheCardBefore) {
    using Kind = launcher::SoundCardChoice::Kind;
    const std::vector<std::string> sonicard = {"down", "down", "enter", "enter", "enter", "enter", "enter"};
    const struct {
        const char* what;
        std::vector<std::string> before;  // keys in the card menu of the first run
        Kind kind_before;
        const char* first;  // the file put in place first, then the other
        const char* last;
    } cases[] = {
        {"PC Speaker, then No Sound (one driver file)", {"down", "enter"}, Kind::Speaker, "SOUNDCRD.INF",
         "VDRVBASE.MUS"},
        {"Sonicard, then No Sound (another driver file)", sonicard, Kind::Driver, "VDRVBASE.MUS", "SOUNDCRD.INF"},
    };
    auto tables_read = [&] {
        plat::DosFiles files;
        files.map_drive('D', d_);
        return launcher::read_sound_card(files, "D:\\");
    };
    constexpr int kDied = 77;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(d_ / "SOUNDCRD.INF");
        std::vector<std::string> steps = {"enter"};  // English, then the card selection of the start
        steps.insert(steps.end(), c.before.begin(), c.before.end());
        steps.push_back("esc");
        ASSERT_EQ(run("", steps).code, 0);
        ASSERT_EQ(tables_read().kind, c.kind_before);
        const std::map<std::string, Bytes> before = folder_files(d_);
        const std::vector<std::string> no_sound = {"enter", "enter", "enter"};  // English, Select Sound Card, No Sound

        for (const char* step : {c.first, c.last}) {
            SCOPED_TRACE(step);
            // The step fails: nothing changes, the file is named, the run fails.
            fail_replace = [step](const std::string& name) { return name == step; };
            std::vector<std::string> keys = no_sound;
            keys.insert(keys.end(), {"shot:failed", "enter", "esc"});  // the message; Exit and Save
            const RunResult r = run("", keys);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.printed, "");
            EXPECT_NE(shot("failed").find("could not be written"), std::string::npos) << shot("failed");
            EXPECT_NE(shot("failed").find(step), std::string::npos) << shot("failed");
            EXPECT_EQ(folder_files(d_), before);

            // The process dies there: the tables read the card before; the next start tidies up.
            fail_replace = [step](const std::string& name) {
                if (name == step) _exit(kDied);
                return false;
            };
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                run("", no_sound);
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kDied);
            EXPECT_EQ(tables_read().kind, c.kind_before);
            EXPECT_EQ(read_file(d_ / "SOUNDCRD.INF"), before.at("SOUNDCRD.INF"));
            const std::string named = tables_read().driver_file;
            EXPECT_EQ(read_file(d_ / named), before.at(named));
            EXPECT_TRUE(hidden_entries(d_));
            fail_replace = nullptr;
            EXPECT_EQ(run("-ifneeded").code, 0);
            EXPECT_FALSE(hidden_entries(d_));
        }
        // Without a fault the same save takes effect, whole.
        const RunResult r = run("", {"enter", "enter", "enter", "esc"});
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.printed, "");
        EXPECT_EQ(tables_read().kind, Kind::NoSound);
        EXPECT_EQ(tables_read().driver_file, "VDRVBASE.MUS");
        EXPECT_FALSE(hidden_entries(d_));
    }
}

}  // namespace
}  // namespace setup_test
