/*
 * Checks the launcher's side of starting a table: the command tail it builds for the table
 * program, the result block it reads back afterwards, the synthesised sound samples, command-line
 * parsing, and how SOUNDCRD.INF and the driver file it names decide the sound setup. Command-line
 * tests go through a local parse helper that supplies argv[0]; sound-card tests build a throwaway
 * C and D drive under the temp folder and write setup files into them byte by byte. Parsed options
 * and the card's verdict meet in apply_sound_card, which settles whether the driver and the sound
 * effects are used.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "launcher/command_tail.h"
#include "launcher/options.h"
#include "launcher/sound_card.h"
#include "launcher/samples.h"

TEST(Launcher, CommandTailHasEveryFieldAtItsPosition) {
    launcher::LaunchSettings s;
    s.players = 3;
    s.balls = 5;
    s.slope = -1;
    s.music = true;
    s.fourth_option = true;
    s.driver_entry = plat::FarPtr(0x0100, 0x0000);
    s.sample_bank = plat::FarPtr(0xBEEF, 0x12AF);
    const std::string t = launcher::build_command_tail(s);
    // The tail's first character corresponds to position 0x81, so each position is shifted down by
    // 0x81 to become a string index.
    auto at = [&](int pos) { return t.at(size_t(pos - 0x81)); };
    EXPECT_EQ(at(0x82), '3');
    EXPECT_EQ(t.substr(0x83 - 0x81, 8), "00000001");      // offset 0000h, segment 0100h
    // Each byte is written as two characters, high nibble then low, each added to '0', so 0xAF
    // becomes ':' then '?'; bytes go offset low, offset high, segment low, segment high.
    EXPECT_EQ(t.substr(0x8B - 0x81, 8), ":?12>?;>");      // AFh 12h EFh BEh
    EXPECT_EQ(at(0x9E), '@');
    EXPECT_EQ(at(0x9F), '5');
    // The slope character is '0' plus slope + 1, so -1 gives '0' and 1 gives '2'.
    EXPECT_EQ(at(0xA0), '0');                              // slope -1
    // The flag character is '0' plus a bit mask of the options; the second tail clears effects,
    // music and the fourth option and sets no_timer, which leaves only 4.
    EXPECT_EQ(at(0xA1), char('0' + (1 | 2 | 8)));
    s.demo = true;
    s.sound_effects = false;
    s.music = false;
    s.fourth_option = false;
    s.no_timer = true;
    s.slope = 1;
    const std::string d = launcher::build_command_tail(s);
    // In demo mode the character at position 0x82, which otherwise holds the player count, becomes
    // 'D'.
    EXPECT_EQ(d.at(1), 'D');
    EXPECT_EQ(d.at(0xA0 - 0x81), '2');
    EXPECT_EQ(d.at(0xA1 - 0x81), '4');
}

TEST(Launcher, ResultsAreReadOnlyWhenTheMarkerIsThere) {
    plat::Machine m;
    launcher::place_launcher_blocks(m);
    // The freshly placed blocks lack the marker, so nothing is read; only after the two marker
    // bytes are written do results come back.
    EXPECT_FALSE(launcher::read_results(m).has_value());
    m.wr8(launcher::kSampleBank, 0x53);
    m.wr8(launcher::kSampleBank + 1, 0x43);
    m.wr32(launcher::kSampleBank + 2, 1234567);
    // Results are 32-bit values following the two marker bytes, so index 3 starts at 2 + 3 × 4 =
    // 14.
    m.wr32(launcher::kSampleBank + 14, 42);
    const auto r = launcher::read_results(m);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ((*r)[0], 1234567u);
    EXPECT_EQ((*r)[3], 42u);
}

TEST(Launcher, EverySoundEffectNumberHasASample) {
    const auto s = launcher::synthesise_samples();
    ASSERT_EQ(s.size(), size_t(launcher::kSampleCount));
    for (size_t i = 0; i < s.size(); ++i) {
        // Each sample must be longer than 300 signed 8-bit values and reach a peak magnitude above
        // 60, so none is silent or near-silent.
        EXPECT_GT(s[i].size(), 300u) << i;
        int peak = 0;
        for (int8_t v : s[i]) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 60) << i;
    }
}

// ---------------------------------------------------------------- command line

namespace {

struct Parsed {
    launcher::ParseOutcome outcome;
    launcher::LaunchOptions options;
    std::string message;
};

// The pointers in argv point into words, which outlives them because both are locals used before
// returning; the leading program name stands in the argv[0] position the parser skips.
Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "rizurov");
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    Parsed p;
    p.outcome = launcher::parse_launch_options(int(argv.size()), argv.data(), p.options, p.message);
    return p;
}

}  // namespace

TEST(LauncherOptions, HelpAndTableNamesInAnyCase) {
    EXPECT_EQ(parse({"--help"}).outcome, launcher::ParseOutcome::Help);
    EXPECT_EQ(parse({"plombar", "-h"}).outcome, launcher::ParseOutcome::Help);
    for (const char* name : {"PLOMBAR", "Plombar", "plombar"}) {
        // Options may follow the table name in any case; the name is stored lower-cased, and
        // options the launcher does not take, such as --scale and --fit, are passed on in order as
        // host_args.
        const Parsed p = parse({name, "--balls", "5", "--scale", "3", "--fit"});
        ASSERT_EQ(p.outcome, launcher::ParseOutcome::Run) << p.message;
        EXPECT_EQ(p.options.table, "plombar");
        EXPECT_EQ(p.options.settings.balls, 5);
        EXPECT_EQ(p.options.host_args, (std::vector<std::string>{"--scale", "3", "--fit"}));
    }
    // Options may also come before the table name.
    const Parsed s = parse({"--speaker", "kestrill"});
    EXPECT_EQ(s.outcome, launcher::ParseOutcome::Run);
    EXPECT_TRUE(s.options.speaker);
    EXPECT_EQ(s.options.table, "kestrill");
}

TEST(LauncherOptions, EveryValueIsCheckedAgainstItsRange) {
    const struct {
        std::vector<std::string> words;
        const char* says;
    } bad[] = {
        {{"plombar", "--balls", "0"}, "--balls needs a number from 1 to 9"},
        {{"plombar", "--balls", "10"}, "from 1 to 9"},
        {{"plombar", "--balls"}, "from 1 to 9"},
        {{"plombar", "--players", "5"}, "from 1 to 4"},
        {{"plombar", "--slope", "2"}, "from -1 to 1"},
        {{"plombar", "--scale", "0"}, "from 1 to 16"},
        {{"plombar", "--scale", "2x"}, "from 1 to 16"},
        {{"plombar", "--frames", "-3"}, "--frames needs"},
        {{"plombar", "--script"}, "--script needs a file"},
        {{"plombar", "--bogus"}, "unknown option '--bogus'"},
        {{"pinball"}, "no table called 'pinball'; the tables are quorvel, braskett"},
        {{"plombar", "vorlan"}, "one table at a time"},
        {{}, "which table?"},
        {{"--demo"}, "which table?"},
    };
    for (const auto& b : bad) {
        const Parsed p = parse(b.words);
        // Each message only needs to contain the expected phrase, so wording around it may change
        // without breaking this test.
        EXPECT_EQ(p.outcome, launcher::ParseOutcome::Error) << b.says;
        EXPECT_NE(p.message.find(b.says), std::string::npos) << p.message;
    }
    // The list of tables names all eleven.
    const Parsed p = parse({"pinball"});
    // Each name in kTables must appear in the unknown-table message.
    for (const char* t : launcher::kTables) EXPECT_NE(p.message.find(t), std::string::npos) << t;
}

TEST(Launcher, WithoutTheDriverTheAddressTellsTheTableSo) {
    launcher::LaunchSettings s;
    s.driver_entry = launcher::kDriverEntry;
    s.sample_bank = launcher::kSampleBank;
    s.driver = false;
    const std::string t = launcher::build_command_tail(s);
    // Without the driver, the driver address is eight '@' characters, outside the '0' to '?' range
    // that encoded nibbles use, while the sample bank address is still encoded normally.
    EXPECT_EQ(t.substr(0x83 - 0x81, 8), "@@@@@@@@");
    EXPECT_EQ(t.substr(0x8B - 0x81, 8), launcher::encode_far_address(launcher::kSampleBank));
}

// ---------------------------------------------------------------- SOUNDCRD.INF

namespace {

namespace fs = std::filesystem;

struct CardFolder {
    fs::path root;
    fs::path drive_c;
    fs::path drive_d;
    plat::DosFiles files;
    CardFolder() {
        // The folder is named after the process so parallel test processes do not share it; any
        // leftovers from an earlier run are removed first.
        root = fs::temp_directory_path() / ("launcher_card_" + std::to_string(getpid()));
        fs::remove_all(root);
        drive_c = root / "c";
        drive_d = root / "d";
        fs::create_directories(drive_c);
        fs::create_directories(drive_d);
        files.map_drive('C', drive_c);
        files.map_drive('D', drive_d);
    }
    // Each case creates and destroys its own CardFolder, so reusing the same path across
    // iterations starts from empty drives.
    ~CardFolder() { fs::remove_all(root); }
    void write(const fs::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

// A driver file as the setup leaves it: signature, format 1, the configuration at 64 with
// the configured byte and the card's flags and rate.
std::vector<uint8_t> configured_driver(bool configured, uint32_t flags, uint32_t rate) {
    // The file is 149 bytes; byte 24 records that total, byte 48 the configuration offset 64, byte
    // 64 the configured flag, and the flags and rate are stored little-endian at 81 and 113, i.e.
    // 16 and 48 bytes into the configuration after its first byte.
    std::vector<uint8_t> b(64 + 69 + 16, 0);
    const std::string sig = "\xFEREAL16\xFEVEMA";
    std::copy(sig.begin(), sig.end(), b.begin());
    b[21] = 1;
    b[24] = uint8_t(b.size());
    b[48] = 64;
    b[64] = configured ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        b[size_t(65 + 16 + i)] = uint8_t(flags >> (8 * i));
        b[size_t(65 + 48 + i)] = uint8_t(rate >> (8 * i));
    }
    return b;
}

std::vector<uint8_t> sound_card_info(const std::vector<uint8_t>& driver, const std::string& name) {
    // The record copies the driver's first 24 bytes, then holds the name's length at byte 24 and
    // the name from byte 25; 38 bytes leave room for a name of up to 13 characters.
    std::vector<uint8_t> info(38, 0);
    std::copy(driver.begin(), driver.begin() + 24, info.begin());
    info[24] = uint8_t(name.size());
    std::copy(name.begin(), name.end(), info.begin() + 25);
    return info;
}

}  // namespace

TEST(LauncherSoundCard, TheSetupsChoiceDecidesWhetherTheDriverIsUsed) {
    using Kind = launcher::SoundCardChoice::Kind;
    const struct {
        const char* what;
        uint32_t flags, rate;
        bool configured;
        Kind kind;
    } cases[] = {
        {"no sound card", 0xFFFFFFFFu, 0, true, Kind::NoSound},
        {"a stereo card", 2, 44100, true, Kind::Driver},
        {"a mono card", 0, 22050, true, Kind::Driver},
        {"the PC speaker card", 0, 0, true, Kind::Speaker},
        {"a driver file never configured", 2, 44100, false, Kind::Damaged},
    };
    for (const auto& c : cases) {
        CardFolder d;
        // Before either file exists the folder reads as not configured, not damaged.
        EXPECT_EQ(launcher::read_sound_card(d.files, "D:\\").kind, Kind::NotConfigured);
        const auto driver = configured_driver(c.configured, c.flags, c.rate);
        d.write(d.drive_d / "VDRVBASE.MUS", driver);
        d.write(d.drive_d / "SOUNDCRD.INF", sound_card_info(driver, "VDRVBASE.MUS"));
        const auto got = launcher::read_sound_card(d.files, "D:\\");
        // All-ones flags mean no card, zero flags with a zero rate mean the speaker, any other
        // card with a rate uses the driver, and an unconfigured driver file is reported as
        // damaged.
        EXPECT_EQ(got.kind, c.kind) << c.what << ": " << got.problem;
        // The driver file name is reported even when the file is judged damaged.
        EXPECT_EQ(got.driver_file, "VDRVBASE.MUS") << c.what;
    }
}

// The card and the command line together: the driver characters and the sound bit.
TEST(LauncherSoundCard, TheCardAndTheOptionsDecideDriverAndEffects) {
    using Kind = launcher::SoundCardChoice::Kind;
    const struct {
        Kind card;
        std::vector<std::string> words;
        bool driver, effects;
    } cases[] = {
        {Kind::NotConfigured, {}, true, true},
        {Kind::Driver, {}, true, true},
        {Kind::Damaged, {}, true, true},
        {Kind::Driver, {"--speaker"}, false, true},
        {Kind::Driver, {"--no-sound"}, true, false},
        {Kind::Speaker, {}, false, true},
        {Kind::Speaker, {"--no-sound"}, false, false},
        {Kind::NoSound, {}, false, false},
        {Kind::NoSound, {"--speaker"}, false, true},  // asked for on the command line
    };
    for (const auto& c : cases) {
        std::vector<std::string> words{"plombar"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        Parsed p = parse(words);
        ASSERT_EQ(p.outcome, launcher::ParseOutcome::Run) << p.message;
        launcher::SoundCardChoice card;
        card.kind = c.card;
        launcher::apply_sound_card(card, p.options);
        EXPECT_EQ(p.options.settings.driver, c.driver) << int(c.card) << " " << testing::PrintToString(c.words);
        EXPECT_EQ(p.options.settings.sound_effects, c.effects) << int(c.card) << " " << testing::PrintToString(c.words);
    }
}

TEST(LauncherSoundCard, DamagedFilesAreToldNotFollowed) {
    using Kind = launcher::SoundCardChoice::Kind;
    const auto driver = configured_driver(true, 0xFFFFFFFFu, 0);
    const struct {
        const char* what;
        std::vector<uint8_t> info;
        bool with_driver;
        const char* problem;
    } cases[] = {
        {"an empty SOUNDCRD.INF (a failed save)", {}, true, "SOUNDCRD.INF is damaged"},
        {"a short one", std::vector<uint8_t>(20, 1), true, "SOUNDCRD.INF is damaged"},
        {"a name leaving the folder", sound_card_info(driver, "..\\X.MUS"), true, "SOUNDCRD.INF is damaged"},
        {"a length that does not match", [&] { auto i = sound_card_info(driver, "A.MUS"); i[24] = 9; return i; }(),
         true, "SOUNDCRD.INF is damaged"},
        {"a missing driver file", sound_card_info(driver, "VDRVGONE.MUS"), false, "VDRVGONE.MUS named in"},
        {"a driver file cut short", sound_card_info(driver, "VDRVBASE.MUS"), false, "VDRVBASE.MUS is damaged"},
    };
    for (const auto& c : cases) {
        CardFolder d;
        // The missing-driver case writes no driver file, while the cut-short case writes only its
        // first 100 of 149 bytes; the two are told apart by whether the expected problem says
        // damaged.
        if (c.with_driver) d.write(d.drive_d / "VDRVBASE.MUS", driver);
        else if (std::string(c.problem).find("damaged") != std::string::npos)
            d.write(d.drive_d / "VDRVBASE.MUS", std::vector<uint8_t>(driver.begin(), driver.begin() + 100));
        d.write(d.drive_d / "SOUNDCRD.INF", c.info);
        const auto got = launcher::read_sound_card(d.files, "D:\\");
        EXPECT_EQ(got.kind, Kind::Damaged) << c.what;
        EXPECT_NE(got.problem.find(c.problem), std::string::npos) << c.what << ": " << got.problem;
    }
}

TEST(LauncherSoundCard, AnInstallationFolderRecordedOnCIsTheDataFolder) {
    CardFolder d;
    EXPECT_EQ(launcher::find_data_folder(d.files), "D:\\");
    // An installation folder recorded in ZENK.INI on C is used only once that folder exists; until
    // then the data folder stays D:\.
    std::ofstream(d.drive_c / "ZENK.INI") << "[ZENK]\nPINCD=\"C:\\RIZUROV\\\"\n";
    EXPECT_EQ(launcher::find_data_folder(d.files), "D:\\") << "the folder does not exist";
    fs::create_directories(d.drive_c / "RIZUROV");
    EXPECT_EQ(launcher::find_data_folder(d.files), "C:\\RIZUROV\\");
    const auto driver = configured_driver(true, 0xFFFFFFFFu, 0);
    d.write(d.drive_c / "RIZUROV" / "VDRVBASE.MUS", driver);
    d.write(d.drive_c / "RIZUROV" / "SOUNDCRD.INF", sound_card_info(driver, "VDRVBASE.MUS"));
    EXPECT_EQ(launcher::read_sound_card(d.files, launcher::find_data_folder(d.files)).kind,
              launcher::SoundCardChoice::Kind::NoSound);
    std::ofstream(d.drive_c / "ZENK.INI") << "garbage";
    EXPECT_EQ(launcher::find_data_folder(d.files), "D:\\");
}
