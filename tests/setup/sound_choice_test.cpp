// The card chosen in the setup as a table starts with it: the files the setup writes, read by
// the launcher, give the command tail's driver address and sound-effects bit.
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

}  // namespace
}  // namespace setup_test
