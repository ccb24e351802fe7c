/*
 * Works out two host folders: the running program's folder from the /proc link, and the folder for
 * drive C: from environment variables, created on disk when it is missing.
 */
#include "hosts/folders.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace host {

fs::path program_folder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the current working folder stands in (an empty path when that
    // fails too).
    if (ec || self.empty()) return fs::current_path(ec);
    return self.parent_path();
}

std::optional<fs::path> drive_c_folder(std::string& error) {
    if (const char* c = std::getenv("RIZUROV_DRIVE_C"); c && *c) return fs::path(c);
    // The user's own data folder (XDG): never a folder that other users share.
    fs::path data;
    // An XDG_DATA_HOME that is not an absolute path is passed over.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') {
        data = x;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = fs::path(home) / ".local" / "share";
    } else {
        error = "neither HOME nor RIZUROV_DRIVE_C is set: no folder for drive C:";
        return std::nullopt;
    }
    fs::path c = data / "rizurov" / "c";
    std::error_code ec;
    fs::create_directories(c, ec);
    return c;
}

}  // namespace host
