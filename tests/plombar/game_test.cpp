// PLOMBAR through the engine: the program as the launcher starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../engine/support.h"
#include "tables/plombar/plombar.h"

namespace {

using rztest::kBankAt;
using rztest::kDriverAt;
using rztest::launcher_tail;

// The demo's attract texts, in the order they were shown, until `frames` frames.
std::vector<std::string> attract_messages(uint64_t frames) {
    rztest::TableRun run(tables::plombar::definition(), launcher_tail('D', kDriverAt, kBankAt));
    std::vector<std::string> shown;
    run.host.frame_limit = frames + 10;
    run.host.each_frame = [&](plat::Machine&, uint64_t frame) {
        if (shown.empty() || shown.back() != run.g->message_text) shown.push_back(run.g->message_text);
        if (frame >= frames) throw plat::HostAbort{0, "enough"};
    };
    try {
        run.run();
    } catch (const plat::HostAbort&) {
    }
    return shown;
}

// Every pair shows the lines it has, also a pair without a first or a second line.
TEST(PlombarGame, AttractPairsShowTheLinesTheyHave) {
    const std::vector<std::string> shown = attract_messages(17 * 226 + 400);
    auto has = [&](const std::string& m) { return std::find(shown.begin(), shown.end(), m) != shown.end(); };
    EXPECT_TRUE(has("USE UP/DOWN ARROW KEYS TO\nVIEW ALL OF THE PLAYFIELD"));
    EXPECT_TRUE(has("LOCK 3 BALLS FOR MULTIPLE\nBALL PLAY"));
    EXPECT_TRUE(has("PLOMBAR"));
    EXPECT_TRUE(has("DESIGN BY\nTHE RIZUROV TEAM"));
    EXPECT_TRUE(has("EXPLORE THE\nMYSTERIES OF..."));
    EXPECT_FALSE(has("\nPLOMBAR"));
}

}  // namespace
