// The launcher's command line: the table, the game settings it hands the table in the
// command tail, and the host options it passes on.
#pragma once

#include <string>
#include <vector>

#include "launcher/command_tail.h"

namespace launcher {

inline constexpr const char* kTables[] = {"quorvel", "braskett", "temlow",  "murrel", "grellin", "heskett",
                                          "zirawen", "delvane",  "plombar", "vorlan", "kestrill"};

struct LaunchOptions {
    std::string table;                    // lower case, one of kTables
    LaunchSettings settings;
    bool speaker = false;                 // start the table without the sound driver
    std::vector<std::string> host_args;   // passed on to the table program
};

enum class ParseOutcome { Run, Help, Error };

// Reads the launcher's command line (argv[0] is the program). Error: `message` says why.
ParseOutcome parse_launch_options(int argc, const char* const* argv, LaunchOptions& out, std::string& message);

// The usage text, ending in a newline.
std::string launcher_usage();

}  // namespace launcher
