// The setup program's host entry.
//
// Drives: D: is the folder that holds this program (its data: SETUP.BOX and the driver files
// VDRV*.MUS); C: is the folder named by the environment variable RIZUROV_DRIVE_C, else
// rizurov/c in the user's data folder (created when missing). With RIZUROV_CD=1, D: is read-only like a CD.
// BLASTER, ULTRASND and COMSPEC are handed to the program's environment.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosts/folders.h"
#include "hosts/program.h"
#include "setup/setup.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    setup::SetupConfig config;
    const fs::path program_folder = host::program_folder();
    std::string error;
    const auto drive_c = host::drive_c_folder(error);
    if (!drive_c) {
        std::fprintf(stderr, "setup: %s\n", error.c_str());
        return 2;
    }
    plat::DosDriveOptions program_drive;
    if (const char* cd = std::getenv("RIZUROV_CD"); cd && std::string(cd) == "1") program_drive.read_only = true;
    config.drives.push_back({'D', program_folder, program_drive});
    config.drives.push_back({'C', *drive_c, {}});
    config.program_path = "D:\\SETUP.EXE";
    for (const char* name : {"BLASTER", "ULTRASND", "COMSPEC"})
        if (const char* v = std::getenv(name)) config.environment.emplace_back(name, v);
    setup::SetupProgram program(std::move(config));
    return host::run_program(argc, argv, program);
}
