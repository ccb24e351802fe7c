// Where the programs find their folders on the host: the folder that holds the running
// program (drive D:, with its data) and the folder that stands for the hard disk C:.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// The folder of the running program's file.
std::filesystem::path program_folder();

// Drive C:: the folder named by RIZUROV_DRIVE_C, else rizurov/c in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share; created when missing).
// Nothing, with the reason in `error`, when no folder can be named.
std::optional<std::filesystem::path> drive_c_folder(std::string& error);

}  // namespace host
