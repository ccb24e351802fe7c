// The launcher's command line as the table programs read it.
#include <gtest/gtest.h>

#include "support.h"
#include "tables/grellin/grellin.h"
#include "tables/kestrill/kestrill.h"
#include "tables/plombar/plombar.h"

namespace {

using engine::StartForm;
using plat::FarPtr;
using rztest::launcher_tail;

// One launcher tail and what read_command_line should make of it: the start form it returns and
// each game field it sets.
struct Case {
    const char* what;
    const engine::TableDef& (*def)();
    std::string tail;
    StartForm form;
    // driver is the expected driver_present and also decides whether the test checks the two
    // addresses.
    int players, demo, balls, gravity_delta, driver;
    int options;  // sound, music, no_timer, fourth as bits 0-3
};

// Swaps one character of a one-player tail's address part; index counts from the tail's third
// character, so index 0 is at position 2.
std::string with_address_char(size_t index, char c) {
    std::string t = launcher_tail('1', rztest::kDriverAt, rztest::kBankAt);
    t[2 + index] = c;
    return t;
}

const FarPtr kD = rztest::kDriverAt, kB = rztest::kBankAt;
using tables::plombar::definition;

// Balls '0' stores 0, which the case names 256. Slope '1' leaves gravity alone, '0' takes 1 off
// and '2' adds 1, while '3' and '/' change nothing. Option characters give their low four bits:
// '?' (0x3F) sets all four and 'B' (0x42) only music (2); grellin reads three, so '?' gives 7. The
// demo case's "x52?" after the spaces gives 5 balls, slope +1 and all options. The tail " xDyV" is
// a developer start only for kestrill.
const Case kCases[] = {
    {"one player", definition, launcher_tail('1', kD, kB), StartForm::Launcher, 1, 0, 3, 0, 1, 1},
    {"four players", definition, launcher_tail('4', kD, kB), StartForm::Launcher, 4, 0, 3, 0, 1, 1},
    {"five players refused", definition, launcher_tail('5', kD, kB), StartForm::Refused, 1, 0, 3, 0, 0, 0},
    {"digit without marker refused", definition, launcher_tail('2', kD, kB).substr(0, 29),
     StartForm::Refused, 1, 0, 3, 0, 0, 0},
    {"empty tail refused", definition, "", StartForm::Refused, 1, 0, 3, 0, 0, 0},
    {"demo without marker", definition, launcher_tail('D', kD, kB).substr(0, 18) + std::string(11, ' ') + "x52?",
     StartForm::Demo, 1, 1, 5, 1, 1, 15},
    {"balls 0 gives 256", definition, launcher_tail('2', kD, kB, '0'), StartForm::Launcher, 2, 0, 0, 0, 1, 1},
    {"balls 9", definition, launcher_tail('1', kD, kB, '9'), StartForm::Launcher, 1, 0, 9, 0, 1, 1},
    {"balls not a digit keeps 3", definition, launcher_tail('1', kD, kB, ':'), StartForm::Launcher, 1, 0, 3, 0, 1, 1},
    {"slope 0 is -1", definition, launcher_tail('1', kD, kB, '3', '0'), StartForm::Launcher, 1, 0, 3, -1, 1, 1},
    {"slope 2 is +1", definition, launcher_tail('1', kD, kB, '3', '2'), StartForm::Launcher, 1, 0, 3, 1, 1, 1},
    {"slope 3 changes nothing", definition, launcher_tail('1', kD, kB, '3', '3'), StartForm::Launcher, 1, 0, 3, 0, 1, 1},
    {"slope / changes nothing", definition, launcher_tail('1', kD, kB, '3', '/'), StartForm::Launcher, 1, 0, 3, 0, 1, 1},
    {"options all four", definition, launcher_tail('1', kD, kB, '3', '1', '?'), StartForm::Launcher, 1, 0, 3, 0, 1, 15},
    {"options low four bits", definition, launcher_tail('1', kD, kB, '3', '1', 'B'), StartForm::Launcher, 1, 0, 3, 0, 1, 2},
    {"grellin reads three option bits", tables::grellin::definition, launcher_tail('1', kD, kB, '3', '1', '?'),
     StartForm::Launcher, 1, 0, 3, 0, 1, 7},
    {"address '@' invalid", definition, with_address_char(3, '@'), StartForm::Launcher, 1, 0, 3, 0, 0, 1},
    {"address 'A' invalid", definition, with_address_char(12, 'A'), StartForm::Launcher, 1, 0, 3, 0, 0, 1},
    {"kestrill developer start", tables::kestrill::definition, " xDyV", StartForm::Developer, 1, 0, 3, 0, 0, 1},
    {"kestrill developer letters elsewhere refused", tables::kestrill::definition, " DxVy",
     StartForm::Demo, 1, 1, 3, 0, 0, 0},
    {"developer letters in another table refused", definition, " xDyV", StartForm::Refused, 1, 0, 3, 0, 0, 0},
};

TEST(CommandLine, TableOfCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        rztest::TableRun run(c.def(), c.tail);
        engine::Game& g = *run.g;
        // Gravity is read before the call, so each case states only the change the slope character
        // makes.
        const uint16_t gravity_before = g.gravity();
        EXPECT_EQ(engine::read_command_line(g), c.form);
        EXPECT_EQ(g.player_count, c.players);
        EXPECT_EQ(g.demo_mode, c.demo);
        EXPECT_EQ(g.balls_per_game, c.balls);
        // The int16_t cast lets a decrease read as −1 instead of 65535.
        EXPECT_EQ(int16_t(g.gravity() - gravity_before), c.gravity_delta);
        EXPECT_EQ(g.driver_present, c.driver);
        EXPECT_EQ(g.sound_effects_on, c.options & 1);
        EXPECT_EQ(g.music_on, (c.options >> 1) & 1);
        EXPECT_EQ(g.no_timer, (c.options >> 2) & 1);
        EXPECT_EQ(g.fourth_option_flag, (c.options >> 3) & 1);
        // The addresses are compared only for cases that expect the driver.
        if (c.driver) {
            EXPECT_EQ(g.driver_entry, rztest::kDriverAt);
            EXPECT_EQ(g.sample_bank, rztest::kBankAt);
        }
    }
}

// ':' to '?' (0x3A–0x3F) are nibble values 10–15, so addresses with hex digits A–F, such as CDEF,
// can be written; for example 'C' (12) is written as '<'.
TEST(CommandLine, AddressCharactersColonToQuestionMarkAreNibbles10To15) {
    const FarPtr driver(0xCDEF, 0xAB9A), bank(0xFEDC, 0xBA98);
    rztest::TableRun run(definition(), launcher_tail('1', driver, bank));
    ASSERT_EQ(engine::read_command_line(*run.g), StartForm::Launcher);
    EXPECT_EQ(run.g->driver_present, 1);
    EXPECT_EQ(run.g->driver_entry, driver);
    EXPECT_EQ(run.g->sample_bank, bank);
    // str() of the pointer shows its segment in upper-case hex.
    EXPECT_NE(run.g->driver_entry.str().find("CDEF"), std::string::npos);
}

TEST(CommandLine, InvalidCharacterKeepsTheOtherAddressUsable) {
    // An invalid character in the driver's half leaves the sample block's address valid;
    // one in the sample block's half does not.
    rztest::TableRun driver_bad(definition(), with_address_char(0, '@'));
    engine::read_command_line(*driver_bad.g);
    EXPECT_EQ(driver_bad.g->driver_present, 0);
    EXPECT_EQ(driver_bad.g->sample_bank_valid, 1);
    // Index 15 lies in the sample block's half; an error there clears both sample_bank_valid and
    // driver_present.
    rztest::TableRun bank_bad(definition(), with_address_char(15, 'A'));
    engine::read_command_line(*bank_bad.g);
    EXPECT_EQ(bank_bad.g->driver_present, 0);
    EXPECT_EQ(bank_bad.g->sample_bank_valid, 0);
}

}  // namespace
