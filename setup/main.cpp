// The setup program's host entry.
//
// Drives: D: is the folder that holds this program (its data: SETUP.BOX and the driver files
// VDRV*.MUS); C: is the folder named by the environment variable RIZUROV_DRIVE_C, else
// ~/.rizurov/c (created when missing). With RIZUROV_CD=1, D: is read-only like a CD.
// BLASTER, ULTRASND and COMSPEC are handed to the program's environment.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosts/program.h"
#include "setup/setup.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    setup::SetupConfig config;
    std::error_code ec;
    fs::path program_folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || program_folder.empty()) program_folder = fs::absolute(argv[0], ec).parent_path();
    fs::path drive_c;
    if (const char* c = std::getenv("RIZUROV_DRIVE_C"); c && *c) {
        drive_c = c;
    } else {
        const char* home = std::getenv("HOME");
        drive_c = fs::path(home && *home ? home : "/tmp") / ".rizurov" / "c";
        fs::create_directories(drive_c, ec);
    }
    plat::DosDriveOptions program_drive;
    if (const char* cd = std::getenv("RIZUROV_CD"); cd && std::string(cd) == "1") program_drive.read_only = true;
    config.drives.push_back({'D', program_folder, program_drive});
    config.drives.push_back({'C', drive_c, {}});
    config.program_path = "D:\\SETUP.EXE";
    for (const char* name : {"BLASTER", "ULTRASND", "COMSPEC"})
        if (const char* v = std::getenv(name)) config.environment.emplace_back(name, v);
    setup::SetupProgram program(std::move(config));
    return host::run_program(argc, argv, program);
}
