// Installation from a CD: the read-only check, an earlier installation, the drive and folder
// dialog, copying the files, the settings file and the folder marker in text memory.
#include <cstdlib>
#include <vector>

#include "setup/setup.h"
#include "text/its_files.h"

namespace setup {

namespace {
constexpr plat::FarPtr kMarker(0xB000, 0xFA00);
}  // namespace

void SetupProgram::detect_cd_run() {
    runs_from_cd = false;
    settings_name.clear();
    install_done = false;
    exit_handlers.push_back([this] { write_install_path_marker(); });
    if (files.open(text("CDSetupName"), "r+b")) {
        install_done = true;
        return;
    }
    runs_from_cd = true;
    if (has("SetupCD") && has("CDINIModule") && has("CDINILabel") && has("CDINIFname")) find_installed_directory();
}

void SetupProgram::find_installed_directory() {
    if (!data_directory.empty() && directory_exists(data_directory)) {
        install_done = true;
        return;
    }
    settings_name = text("CDINIFname").substr(0, kMaxFolder);
    if (!its->its_load(settings_name)) return;
    const std::string reference = text("CDINIModule") + ":" + text("CDINILabel");
    if (!its->its_has(reference)) return;
    std::string folder = its->its_get(reference);
    // The folder is a prefix of file names: it must end in "\" (else the files would land in
    // its parent) and fit the folder's size.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    if (folder.size() > kMaxFolder || !directory_exists(folder)) return;
    data_directory = folder;
    install_done = true;
}

bool SetupProgram::directory_exists(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    if (path.size() == 2 && path[1] == ':') path += '\\';  // a drive's root
    return !path.empty() && files.dir_exists(path);
}

bool SetupProgram::has_free_space(const std::string& path, uint32_t count) {
    if (path.empty()) return false;
    const int drive = plat::dos_upper(path[0]) - 'A';
    if (drive < 0 || drive >= plat::DosFiles::kDrives) return false;
    return files.free_space(drive) > count;
}

bool SetupProgram::make_directory_path(const std::string& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '\\' || i == 0 || path[i - 1] == '\\' || path[i - 1] == ':') continue;
        const std::string folder = path.substr(0, i);
        if (files.dir_exists(folder)) continue;
        if (!files.make_dir(folder)) return false;
    }
    return true;
}

bool SetupProgram::copy_file(const std::string& destination, const std::string& source) {
    std::vector<uint8_t> buffer(32768);
    text::BoxFile in = box->box_fopen(source, "rb", 3);
    if (!in) return false;
    // A copy onto its own source would destroy it: the file is already where it belongs.
    const auto from = files.host_path(source), to = files.host_path(destination);
    if (!in.is_member() && from && to && *from == *to) return true;
    // The new file takes the place of an old one only when it was written whole.
    std::unique_ptr<plat::DosStream> out = files.create_replacing(destination, false);
    if (!out) return false;
    for (;;) {
        const size_t n = in.read(buffer.data(), buffer.size());
        if (in.disk() && in.disk()->error()) return false;
        if (n > 0 && out->write(buffer.data(), n) != n) return false;
        if (n < buffer.size()) break;
    }
    return out->close() == 0;
}

bool SetupProgram::copy_file_list(const std::string& key, const std::string& destination) {
    const int n = its->its_line_count(key);
    for (int i = 0; i < n; ++i) {
        // Files of the current folder on the disk; the names the search gives are plain 8.3
        // names, so the copies stay inside the destination folder.
        std::vector<std::string> names;
        for (auto f = box->find_first_on_disk(its->its_get_line(key, int16_t(i))); f; f = box->find_next_on_disk())
            names.push_back(*f);
        for (const std::string& name : names)
            if (!copy_file(destination + name, name)) return false;
    }
    return true;
}

int SetupProgram::install_from_cd() {
    if (!runs_from_cd) return 1;
    std::string drive = "C";
    std::string target;
    for (;;) {
        screen->draw_title_screen();
        if (screen->input_field(drive, 3, 10, 1, "CDDrivePrompt", "", ":", input_drive) < 0) {
            const int answer = screen->ask_yes_no("CDSureExit");
            if (answer != 1) return 0;
            drive = "C";  // Esc emptied the drive: start again from the default
            continue;
        }
        if (drive.empty()) drive = "C";
        if (drive == "A" || drive == "B") {
            screen->show_message(3, 18, "CDNoAB", true);
            continue;
        }
        // A drive that does not exist is a typing mistake, not a full disk.
        if (!files.drive_mapped(drive[0] - 'A')) {
            screen->show_message(7, 3, "CDBadDir", true);
            continue;
        }
        // Nor can the files go onto a drive that cannot be written (the CD itself).
        if (files.drive_read_only(drive[0] - 'A')) {
            screen->show_message(7, 3, has("CDReadOnly") ? "CDReadOnly" : "CDBadDir", true);
            continue;
        }
        target = drive + ":\\";
        std::string folder = text("CDLocalDir");
        if (screen->input_field(folder, 3, 17, 28, "CDDirPrompt", target, "", input_path) < 0) continue;
        if (folder.empty()) {
            screen->show_message(3, 20, "CDNoRoot", true);
            continue;
        }
        target += folder;
        if (target.back() != '\\') target += '\\';
        const uint32_t space = uint32_t(std::strtoul(text("CDLocalSpace").c_str(), nullptr, 10));
        if (!has_free_space(target, space)) {
            screen->show_message(7, 3, "CDNoSpace", true);
            return 0;
        }
        if (!make_directory_path(target)) {
            screen->show_message(7, 3, "CDBadDir", true);
            continue;
        }
        screen->show_message(7, 3, "CDCopying", false);
        if (!copy_file_list("CDFiles", target)) {
            screen->show_message(7, 3, "CDErrorCopy", true);
            continue;
        }
        break;
    }
    if (has("CDINIModule") && has("CDINILabel")) {
        const std::string module = text("CDINIModule");
        its->its_set(module, text("CDINILabel"), target);
        if (!text::its_save_text(*its, module, text("CDINIFname"))) {
            show_save_failure(text("CDINIFname"));
            final_save_failed = true;
        } else {
            // The settings file written is hidden, and has no other attribute; a file system
            // that cannot keep it leaves the file shown, which harms nothing.
            files.set_attributes(text::add_default_extension(text("CDINIFname"), ".INI"), plat::dos_attr::kHidden);
        }
    }
    data_directory = target;
    install_done = true;
    return 1;
}

void SetupProgram::write_install_path_marker() {
    std::string marker;
    if (install_done) marker = "pincd=" + data_directory;
    marker += '\0';
    m->write_block(kMarker, marker.data(), marker.size());
}

}  // namespace setup
