// The setup program run whole: keys from a harness script, the screen, the files it writes,
// the text it prints, its exit code and the folder marker.
#include <cstring>

#include "tests/setup/fixture.h"
#include "text/box_format.h"

namespace setup_test {
namespace {

uint32_t u32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t u16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
void set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The driver file as the setup should leave it: configured byte and settings patched in.
Bytes patched(Bytes file, const std::vector<std::pair<size_t, uint32_t>>& fields) {
    const size_t cfg = u16(file, 48);
    std::fill(file.begin() + long(cfg), file.begin() + long(cfg + 69), 0);
    file[cfg] = 1;
    for (const auto& [off, v] : fields) set32(file, cfg + 1 + off, v);
    return file;
}

Bytes sound_card_info(const Bytes& driver, const std::string& name) {
    Bytes b(driver.begin(), driver.begin() + 24);
    b.push_back(uint8_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    b.resize(38, 0);
    return b;
}

// ---------------------------------------------------------------- sound card

TEST_F(SetupFixture, ChoosingACardAndItsOptionsPatchesTheDriverAndWritesSoundCardInfo) {
    const Bytes original = read_file(d_ / "VDRVSC.MUS");
    RunResult r = run("", {"enter",                              // language: English
                           "shot:cards", "down", "down", "down", "enter",  // Sonicard 16
                           "shot:port", "snap:port", "down", "enter",      // port 240h
                           "snap:irq", "enter",                  // IRQ: the group's default, 7
                           "enter",                              // DMA in: default 6
                           "down", "enter",                      // DMA out 3 (also DMA in)
                           "end", "enter",                       // MIDI port: not available
                           "shot:quality", "snap:quality", "enter",  // the preselected 20100 Hz
                           "snap:menu", "esc"});                 // Esc: Exit and Save
    EXPECT_EQ(r.code, 0);
    // The cards of every driver file of the program's kind, the special ones first, the
    // hidden card and the other kind's file left out.
    const std::string cards = shot("cards");
    EXPECT_NE(cards.find("│ No Sound                     │"), std::string::npos) << cards;
    const char* order[] = {"No Sound ", "PC Speaker          (Mono)", "Sonicard            (Mono)",
                           "Sonicard 16         (Stereo)", "Sonicard Compatible (Mono)", "Sonicard Pro        (Stereo)",
                           "Spectra Audio       (Stereo)", "Tonewave 32         (Stereo)", "Exit"};
    size_t at = 0;
    for (const char* item : order) {
        const size_t p = cards.find(item, at);
        ASSERT_NE(p, std::string::npos) << item << "\n" << cards;
        at = p;
    }
    EXPECT_EQ(cards.find("Test Card"), std::string::npos);
    EXPECT_EQ(cards.find("32-bit"), std::string::npos);
    // The option menus and the quality menu with its panel.
    EXPECT_NE(shot("port").find(" Select Port Address "), std::string::npos);
    EXPECT_NE(shot("port").find(" Port 0220h"), std::string::npos);
    EXPECT_NE(shot("port").find(" Ignore - Not available "), std::string::npos);
    EXPECT_EQ(r.selected("port", 3), "Port 0220h");
    EXPECT_EQ(r.selected("irq", 3), "IRQ 7");
    EXPECT_NE(shot("quality").find("Playback quality"), std::string::npos);
    EXPECT_NE(shot("quality").find(" Medium Quality      (386-33) "), std::string::npos);
    EXPECT_EQ(r.selected("quality", 3), "High Quality        (486-33)");
    EXPECT_EQ(r.selected("menu", 22), "Select Sound Card");

    const Bytes expected = patched(original, {{16, 2}, {24, 0x240}, {28, 7}, {36, 0xFFFFFFFFu}, {40, 3}, {44, 3},
                                              {48, 20100}, {60, 8192}});
    EXPECT_EQ(read_file(d_ / "VDRVSC.MUS"), expected);
    EXPECT_EQ(read_file(d_ / "SOUNDCRD.INF"), sound_card_info(original, "VDRVSC.MUS"));
    EXPECT_EQ(r.printed, "Thank you.  Please type RIZUROV to begin.\n");
}

TEST_F(SetupFixture, BlasterValuesAreTakenWithoutTheirMenus) {
    environment = {{"BLASTER", "a240 i10 d3 h5"}};
    const Bytes original = read_file(d_ / "VDRVSC.MUS");
    RunResult r = run("-ifneeded", {"enter", "down", "down", "enter",  // Sonicard
                                    "shot:ask", "enter",                // Yes
                                    "snap:quality", "enter"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(shot("ask").find(" BLASTER settings are ok.  Accept them? "), std::string::npos);
    // 22050 Hz at most: 20100 and 12100 offered, 20100 preselected.
    EXPECT_EQ(r.selected("quality", 3), "High Quality        (486-33)");
    EXPECT_EQ(read_file(d_ / "VDRVSC.MUS"),
              patched(original, {{24, 0x240}, {28, 10}, {40, 3}, {44, 3}, {48, 20100}, {60, 4096}}));
}

TEST_F(SetupFixture, UltrasndValuesFillTheirFields) {
    environment = {{"ULTRASND", "240,1,5,11,7"}};
    const Bytes original = read_file(d_ / "VDRVTW.MUS");
    RunResult r = run("-ifneeded", {"enter", "end", "up", "enter",  // Tonewave 32
                                    "shot:ask", "enter", "enter"});  // Yes; quality 20100
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(shot("ask").find(" ULTRASND settings are ok.  Accept them? "), std::string::npos);
    // The card asks for DMA out before DMA in: the DMA out choice also sets DMA in, which then
    // matches the card's offer and is taken.
    EXPECT_EQ(read_file(d_ / "VDRVTW.MUS"), patched(original, {{16, 2}, {24, 0x240}, {28, 11}, {32, 7}, {40, 1},
                                                               {44, 1}, {48, 20100}, {60, 16384}}));
}

TEST_F(SetupFixture, BlasterIrqReadsOneOrTwoDigits) {
    struct Case { const char* value; uint32_t port, irq, dma; } cases[] = {
        {"A220 D1 I5", 0x220, 5, 1}, {"A240 I10 D3", 0x240, 10, 3}, {"I7", 0, 7, 0}};
    for (const Case& c : cases) {
        setup::SetupProgram p(config());
        plat::Machine m;
        plat::Dos dos(m);
        dos.set_env("BLASTER", c.value);
        p.m = &m;
        p.dos = &dos;
        p.box = std::make_unique<text::Box>(p.files);
        p.its = std::make_unique<text::Its>(*p.box);
        p.its->its_set("SETUP", "YesWord", " Yes ");
        p.its->its_set("SETUP", "NoWord", " No ");
        p.screen = std::make_unique<setup::Screen>(m, *p.its, nullptr, [] { throw std::runtime_error("no key"); });
        p.screen->screen_init();
        plat::KeyBytes make, brk;
        plat::key_bytes_for_name("enter", make, brk);
        m.queue_key_bytes(make);
        m.queue_key_bytes(brk);
        std::array<uint8_t, setup::kSettingsSize> s{};
        EXPECT_EQ(p.read_blaster_env(s), 0);
        const Bytes b(s.begin(), s.end());
        EXPECT_EQ(u32(b, 24), c.port) << c.value;
        EXPECT_EQ(u32(b, 28), c.irq) << c.value;
        EXPECT_EQ(u32(b, 44), c.dma) << c.value;
        EXPECT_TRUE(p.env_accepted);
    }
}

TEST_F(SetupFixture, EscInAnOptionMenuWritesNothingAndTheMainMenuOffersTheCardAgain) {
    write_file(d_ / "SOUNDCRD.INF", Bytes(38, 0));
    const Bytes original = read_file(d_ / "VDRVSC.MUS");
    RunResult r = run("", {"enter", "enter",                   // language, main menu: Select Sound Card
                           "down", "down", "down", "enter",      // Sonicard 16
                           "enter", "enter", "enter", "esc",     // port, IRQ, DMA in; Esc at DMA out
                           "snap:menu", "enter", "enter",  // now No Sound, saved
                           "snap:saved", "enter"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.selected("menu", 22), "Select Sound Card");
    EXPECT_EQ(r.selected("saved", 22), "Exit and Save");
    EXPECT_EQ(read_file(d_ / "VDRVSC.MUS"), original);
    EXPECT_EQ(read_file(d_ / "SOUNDCRD.INF"), sound_card_info(read_file(d_ / "VDRVBASE.MUS"), "VDRVBASE.MUS"));
}

TEST_F(SetupFixture, ADriverFileWhoseFieldsLieOutsideItIsNotOffered) {
    Bytes bad = read_file(d_ / "VDRVSPA.MUS");
    bad[24] = 0xFF;  // write-back size beyond the file
    bad[25] = 0xFF;
    write_file(d_ / "VDRVSPA.MUS", bad);
    Bytes bad_name = read_file(d_ / "VDRVTW.MUS");
    const size_t rec = u16(bad_name, u16(bad_name, 36));
    bad_name[rec + 1] = 0xF0;  // the card's name far beyond the file
    bad_name[rec + 2] = 0xFF;
    write_file(d_ / "VDRVTW.MUS", bad_name);
    // A write-back area that ends before the settings do: they would not be written.
    Bytes short_back = read_file(d_ / "VDRVBASE.MUS");
    const uint16_t back = uint16_t(u16(short_back, 48) + 68);
    short_back[24] = uint8_t(back);
    short_back[25] = uint8_t(back >> 8);
    write_file(d_ / "VDRVBASE.MUS", short_back);
    run("", {"enter", "shot:cards", "esc", "esc"});
    const std::string cards = shot("cards");
    EXPECT_NE(cards.find("Sonicard Pro"), std::string::npos);
    EXPECT_EQ(cards.find("Spectra Audio"), std::string::npos);
    EXPECT_EQ(cards.find("Tonewave"), std::string::npos);
    EXPECT_EQ(cards.find("No Sound"), std::string::npos);
    EXPECT_EQ(cards.find("PC Speaker"), std::string::npos);
}

TEST_F(SetupFixture, AFailedDriverWriteIsAFailureAndRecordsNoCard) {
    // The driver file can be read but not written back: the disk is full.
    d_options.free_bytes = 0;
    RunResult r = run("-ifneeded", {"enter", "enter", "shot:failed", "enter", "snap:menu", "esc", "enter"});
    // Said, naming the file.
    EXPECT_NE(shot("failed").find("This file could not be written"), std::string::npos) << shot("failed");
    EXPECT_NE(shot("failed").find("VDRVBASE.MUS"), std::string::npos);
    // The selection failed, so the main menu is shown although -ifneeded was given.
    EXPECT_EQ(r.selected("menu", 22), "Select Sound Card");
    EXPECT_FALSE(fs::exists(d_ / "SOUNDCRD.INF"));
    EXPECT_NE(r.code, 0) << "INFO.INI could not be saved either";
}

TEST_F(SetupFixture, AFailedCardRecordLeavesTheOldChoiceWholeAndIsShown) {
    // Room for the new driver file, not for SOUNDCRD.INF (nor INFO.INI): neither file changes,
    // so the tables start with the card chosen before.
    const Bytes old(38, 7);
    write_file(d_ / "SOUNDCRD.INF", old);
    const Bytes driver = read_file(d_ / "VDRVBASE.MUS");
    d_options.free_bytes = driver.size() + 10;
    RunResult r = run("", {"enter", "enter", "enter", "shot:failed", "enter", "esc", "shot:info", "enter"});
    EXPECT_NE(shot("failed").find("SOUNDCRD.INF"), std::string::npos) << shot("failed");
    EXPECT_EQ(read_file(d_ / "SOUNDCRD.INF"), old);
    EXPECT_EQ(read_file(d_ / "VDRVBASE.MUS"), driver);
    EXPECT_EQ(std::distance(fs::directory_iterator(d_), fs::directory_iterator()), 7) << "no new version left";
    // The language choice could not be saved: shown, no closing lines, a failing exit code.
    EXPECT_NE(shot("info").find("INFO.INI"), std::string::npos) << shot("info");
    EXPECT_EQ(r.printed, "");
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(fs::exists(d_ / "INFO.INI"));
}

TEST_F(SetupFixture, WithoutACardRecordAFailedSaveLeavesNoFile) {
    // An empty SOUNDCRD.INF would make the next -ifneeded believe a card is configured.
    d_options.free_bytes = read_file(d_ / "VDRVBASE.MUS").size() + 10;
    run("-ifneeded", {"enter", "enter", "enter", "esc", "enter"});
    EXPECT_FALSE(fs::exists(d_ / "SOUNDCRD.INF"));
}

// ---------------------------------------------------------------- flow and language

TEST_F(SetupFixture, IfNeededWithACardConfiguredShowsAndWritesNothing) {
    write_file(d_ / "SOUNDCRD.INF", Bytes(38, 0));
    RunResult r = run("-ifneeded");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.printed, "");
    EXPECT_TRUE(screen_cleared(*r.machine));
    EXPECT_FALSE(fs::exists(d_ / "INFO.INI"));
}

TEST_F(SetupFixture, GermanChosenAtStartShowsTheMenusInGermanAndIsSaved) {
    write_file(d_ / "SOUNDCRD.INF", Bytes(38, 0));
    RunResult r = run("", {"esc", "shot:again", "snap:lang", "down", "enter", "shot:menu", "snap:menu", "down", "enter",
                           "shot:langmenu", "esc", "esc"});
    EXPECT_EQ(r.code, 0);
    // Esc at the start-up language menu shows it again, the first language current.
    EXPECT_NE(shot("again").find(" Select Your Language "), std::string::npos);
    EXPECT_EQ(r.selected("lang", 22), "English");
    EXPECT_NE(shot("menu").find(" Zenk Rizurov Einrichtung "), std::string::npos);
    EXPECT_EQ(r.selected("menu", 22).substr(0, 10), "Soundkarte");
    // From the main menu the language menu has its exit item.
    EXPECT_NE(shot("langmenu").find(" Zurück "), std::string::npos);
    EXPECT_EQ(read_text(d_ / "INFO.INI"), "[INFO]\r\nLANGUAGE=\"Deutsch\"\r\nLANG=\"11\"\r\nLNG=\"GER\"\r\n");
    EXPECT_EQ(r.printed, "Danke.  Zum Spielen RIZUROV eingeben.\n");
}

TEST_F(SetupFixture, EveryLanguageModuleIsListedAlsoWithoutANumber) {
    write_file(d_ / "SOUNDCRD.INF", Bytes(38, 0));
    RunResult r = run("", {"shot:languages", "end", "up", "enter", "shot:menu", "esc"});
    EXPECT_EQ(r.code, 0);
    const std::string languages = shot("languages");
    const size_t en = languages.find("│ English "), de = languages.find("│ Deutsch "), fr = languages.find("│ Français "),
                 es = languages.find("│ Español ");
    ASSERT_NE(en, std::string::npos);
    ASSERT_NE(de, std::string::npos);
    ASSERT_NE(fr, std::string::npos) << languages;
    ASSERT_NE(es, std::string::npos) << languages;
    EXPECT_LT(en, de);
    EXPECT_LT(de, fr);
    EXPECT_LT(fr, es);
    // The archive file (its first member is another module) is no language: English is the
    // first line under the title.
    const size_t title = languages.find(" Select Your Language ");
    EXPECT_EQ(languages.find('\n', title), languages.rfind('\n', en));
    EXPECT_NE(shot("menu").find(" Installation de Zenk Rizurov "), std::string::npos);
    EXPECT_EQ(read_text(d_ / "INFO.INI"), "[INFO]\r\nLANGUAGE=\"Fran\x87" "ais\"\r\nLANG=\"\"\r\nLNG=\"FRE\"\r\n");
}

TEST_F(SetupFixture, CommandLine) {
    struct Case { std::vector<std::string> args; std::string program, data; bool if_needed; } cases[] = {
        {{"D:\\SETUP.EXE"}, "D:\\", "", false},
        {{"SETUP.EXE"}, "", "", false},
        {{"D:\\SETUP.EXE", "-cd", "D:\\GAME"}, "D:\\GAME\\", "", true},
        {{"D:\\SETUP.EXE", "-CDD:\\GAME\\"}, "D:\\GAME\\", "", true},
        {{"D:\\SETUP.EXE", "-p", "C:\\GAME"}, "D:\\", "C:\\GAME\\", false},
        {{"D:\\SETUP.EXE", "-PC:\\GAME"}, "D:\\", "C:\\GAME\\", false},
        {{"D:\\SETUP.EXE", "-IfNeeded", "-x"}, "D:\\", "", true},
        {{"D:\\SETUP.EXE", "-p"}, "D:\\", "", false},
    };
    for (const Case& c : cases) {
        setup::SetupProgram p(config());
        p.parse_command_line(c.args);
        EXPECT_EQ(p.program_directory, c.program) << c.args.back();
        EXPECT_EQ(p.data_directory, c.data) << c.args.back();
        EXPECT_EQ(p.if_needed, c.if_needed) << c.args.back();
    }
}

TEST_F(SetupFixture, DataFolderFromTheCommandLine) {
    fs::create_directories(c_ / "GAME");
    fs::copy_file(d_ / "VDRVBASE.MUS", c_ / "GAME" / "VDRVBASE.MUS");
    RunResult r = run("-p C:\\GAME -ifneeded", {"enter", "down", "enter"});  // PC Speaker
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(fs::exists(c_ / "GAME" / "SOUNDCRD.INF"));
    EXPECT_FALSE(fs::exists(d_ / "SOUNDCRD.INF"));
    EXPECT_EQ(read_file(d_ / "VDRVBASE.MUS"), read_file(fs::path(SETUP_DATA_DIR) / "VDRVBASE.MUS"));
    EXPECT_EQ(marker(*r.machine), "pincd=C:\\GAME\\");
}

TEST_F(SetupFixture, InstructionsRunTheHelpProgramDirectlyWithTheTerminalGivenUp) {
    write_file(d_ / "SOUNDCRD.INF", Bytes(38, 0));
    run("", {"enter", "down", "down", "enter", "esc"});
    EXPECT_TRUE(help_runs.empty()) << "no help program: nothing runs";
    write_file(d_ / "HELPME.EXE", Bytes{1});
    // Without a command interpreter too: the program is run directly.
    run("", {"enter", "down", "down", "enter", "esc"});
    ASSERT_EQ(help_runs.size(), 1u);
    EXPECT_EQ(help_runs[0], d_ / "HELPME.EXE");
    EXPECT_EQ(host_calls, "suspend resume ") << "the host gives up the terminal around it";
    // Each language runs the help program its module names.
    write_file(d_ / "AYUDAS.COM", Bytes{1});
    help_runs.clear();
    run("", {"end", "enter", "down", "down", "enter", "esc"});
    ASSERT_EQ(help_runs.size(), 1u);
    EXPECT_EQ(help_runs[0], d_ / "AYUDAS.COM");
}

// ---------------------------------------------------------------- fatal errors

TEST_F(SetupFixture, WithoutTheArchiveTheFileManagerCannotStart) {
    fs::remove(d_ / "SETUP.BOX");
    RunResult r = run("");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.printed, "\nSetup Error: Can't initialize file manager.\n");
}

TEST_F(SetupFixture, AnArchiveWithoutTheSetupTextsIsFatalAfterTheScreenIsRestored) {
    write_file(d_ / "SETUP.BOX", text::encode_box_trailer(text::BoxDirectory{}));
    RunResult r = run("");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.printed, "\nSetup Error: Important SETUP files are missing or damaged!\n");
    EXPECT_TRUE(screen_cleared(*r.machine));
    EXPECT_FALSE(r.program->screen->active());
}

TEST_F(SetupFixture, AFolderTooLongForTheProgramIsFatal) {
    RunResult r = run("-p C:\\" + std::string(80, 'A'));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.printed, "\nSetup Error: The folder after -p is too long.\n");
}

// ---------------------------------------------------------------- CD installation

TEST_F(SetupFixture, InstallingFromACdCopiesTheFilesAndRecordsTheFolder) {
    d_options.read_only = true;
    RunResult r = run("-ifneeded", {"enter", "shot:drive", "enter", "shot:folder", "enter",  // C:, ZENK\PINCD
                                    "shot:cards", "enter"});                                // No Sound
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(shot("drive").find("Which drive would you like to store these files on?"), std::string::npos);
    EXPECT_NE(shot("drive").find(" C: "), std::string::npos);
    EXPECT_NE(shot("folder").find(" C:\\ZENK\\PINCD "), std::string::npos);
    const fs::path target = c_ / "ZENK" / "PINCD";
    EXPECT_TRUE(fs::exists(target / "VDRVBASE.MUS"));  // copied, then configured
    for (const char* name : {"VDRVSC.MUS", "VDRVTW.MUS", "VDRVSPA.MUS", "VDRVP32.MUS"})
        EXPECT_EQ(read_file(target / name), read_file(d_ / name)) << name;
    EXPECT_FALSE(fs::exists(target / "SETUP.BOX"));
    EXPECT_FALSE(fs::exists(target / "VDRVINFO.INT"));
    // The card was configured in the new folder.
    EXPECT_EQ(read_file(target / "SOUNDCRD.INF"), sound_card_info(read_file(d_ / "VDRVBASE.MUS"), "VDRVBASE.MUS"));
    EXPECT_EQ(read_file(target / "VDRVBASE.MUS"), patched(read_file(d_ / "VDRVBASE.MUS"), {{16, 0xFFFFFFFFu}}));
    EXPECT_EQ(read_text(c_ / "ZENK.INI"), "[ZENK]\r\nPINCD=\"C:\\ZENK\\PINCD\\\"\r\n");
    EXPECT_EQ(marker(*r.machine), "pincd=C:\\ZENK\\PINCD\\");
    EXPECT_EQ(r.printed, "");
    // The settings file is hidden (and nothing else): listed so, and left out of a search
    // for normal files, as seen through a file layer of its own.
    {
        plat::DosFiles files;
        files.map_drive('C', c_);
        EXPECT_EQ(files.attributes("C:\\ZENK.INI"), plat::dos_attr::kHidden);
        const auto listed = files.list("C:\\");
        const auto ini = std::find_if(listed.begin(), listed.end(), [](const auto& e) { return e.name == "ZENK.INI"; });
        ASSERT_NE(ini, listed.end());
        EXPECT_EQ(ini->attributes, plat::dos_attr::kHidden);
        text::Box box(files);
        EXPECT_EQ(box.find_first_on_disk("C:\\*.INI"), std::nullopt);
        EXPECT_EQ(box.find_first_on_disk("C:\\ZENK\\PINCD\\VDRVBASE.*"), "VDRVBASE.MUS");
    }

    // The next run finds the installation: no dialog, nothing to do.
    RunResult again = run("-ifneeded");
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.printed, "");
    EXPECT_EQ(marker(*again.machine), "pincd=C:\\ZENK\\PINCD\\");
}

TEST_F(SetupFixture, ASettingsFileThatCannotBeWrittenIsShownAndNothingIsHidden) {
    // A folder stands where the settings file goes: the failure is named, the run fails, and
    // the folder keeps its attributes.
    d_options.read_only = true;
    fs::create_directories(c_ / "ZENK.INI");
    RunResult r = run("-ifneeded", {"enter", "enter", "enter", "shot:failed", "enter",  // English, C:, ZENK\PINCD
                                    "enter"});                                         // No Sound
    EXPECT_NE(shot("failed").find("C:\\ZENK.INI"), std::string::npos) << shot("failed");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(fs::exists(c_ / "ZENK" / "PINCD" / "SOUNDCRD.INF"));
    plat::DosFiles files;
    files.map_drive('C', c_);
    EXPECT_EQ(files.attributes("C:\\ZENK.INI"), plat::dos_attr::kDirectory);
    EXPECT_FALSE(fs::exists(c_ / ".dosattr"));
}

TEST_F(SetupFixture, InstallingIntoAFolderTypedByTheUser) {
    d_options.read_only = true;
    run("-ifneeded", {"enter", "enter", "backspace", "backspace", "backspace", "backspace", "backspace", "backspace",
                      "backspace", "backspace", "backspace", "backspace", "type:games\\\\pin0", "shot:folder", "enter",
                      "esc"});
    EXPECT_NE(shot("folder").find(" C:\\GAMES\\PIN "), std::string::npos) << shot("folder");
    EXPECT_TRUE(fs::exists(c_ / "GAMES" / "PIN" / "VDRVSC.MUS"));
    EXPECT_EQ(read_text(c_ / "ZENK.INI"), "[ZENK]\r\nPINCD=\"C:\\GAMES\\PIN\\\"\r\n");
}

TEST_F(SetupFixture, FloppyDrivesAreRefusedAndGivingUpEndsWithoutAFolder) {
    d_options.read_only = true;
    RunResult r = run("", {"enter", "type:a", "shot:a", "enter", "shot:floppy", "enter",  // any key
                           "esc", "shot:sure", "enter"});                                  // Yes
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(shot("a").find(" A: "), std::string::npos);
    EXPECT_NE(shot("floppy").find("Sorry, these files can not be stored on a floppy disk."), std::string::npos);
    EXPECT_NE(shot("sure").find("Rizurov has not been set up.  Are you sure you want to exit?"), std::string::npos);
    EXPECT_EQ(r.printed, "");
    EXPECT_TRUE(screen_cleared(*r.machine));
    EXPECT_EQ(marker(*r.machine), "");
    EXPECT_FALSE(fs::exists(c_ / "ZENK.INI"));
}

TEST_F(SetupFixture, TheCdItselfIsNoTarget) {
    d_options.read_only = true;
    RunResult r = run("", {"enter", "type:d", "enter", "shot:cd", "enter", "shot:again", "esc", "enter"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(shot("cd").find("That drive can not be written to."), std::string::npos) << shot("cd");
    EXPECT_NE(shot("again").find("Which drive would you like to store these files on?"), std::string::npos);
}

TEST_F(SetupFixture, AnArrowKeyAnsweringAMessageIsOneKey) {
    // The message waits for one key: an arrow key's second byte must not reach the next
    // input as a letter (Down would type a P).
    d_options.read_only = true;
    RunResult r = run("", {"enter", "type:a", "enter", "down", "shot:drive", "esc", "enter"});  // ...; give up
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(shot("drive").find(" A: "), std::string::npos) << shot("drive");
}

TEST_F(SetupFixture, ADiskWithExactlyTheNeededRoomIsTooFull) {
    d_options.read_only = true;
    c_options.free_bytes = 100000;
    RunResult r = run("", {"enter", "enter", "enter", "shot:full", "enter"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(shot("full").find("There is not enough space on your hard disk to install"), std::string::npos);
    EXPECT_FALSE(fs::exists(c_ / "ZENK"));
    EXPECT_EQ(marker(*r.machine), "");
}

TEST_F(SetupFixture, AFailedCopyShowsItsMessageWithTheLineFeedAndAsksAgain) {
    d_options.read_only = true;
    fs::create_directories(c_ / "ZENK" / "PINCD" / "VDRVSC.MUS");  // a folder where a copy must go
    RunResult r = run("", {"enter", "enter", "enter", "snap:error", "enter",  // English, C:, ZENK\PINCD; any key
                           "shot:again", "esc", "enter"});                    // give up: Yes
    EXPECT_EQ(r.code, 1);
    const Bytes& screen = r.snaps.at("error");
    std::string row;
    for (int x = 10; x < 80; ++x) row += char(screen[size_t((4 * 80 + x) * 2)]);
    EXPECT_EQ(row.substr(0, 64), "An error occured while copying files!  Please Check your CD-Rom\n");
    EXPECT_EQ(screen[size_t((4 * 80 + 10) * 2 + 1)], 0x4F);
    EXPECT_NE(shot("again").find("Which drive would you like to store these files on?"), std::string::npos);
    EXPECT_EQ(marker(*r.machine), "");
}

TEST_F(SetupFixture, NotFromACdTheMarkerHoldsTheDataFolder) {
    write_file(d_ / "SOUNDCRD.INF", Bytes(38, 0));
    RunResult r = run("-ifneeded");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(marker(*r.machine), "pincd=");
    EXPECT_FALSE(r.program->runs_from_cd);
}

}  // namespace
}  // namespace setup_test
