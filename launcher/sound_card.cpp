#include "launcher/sound_card.h"

#include <vector>

#include "text/box.h"
#include "text/its.h"

namespace launcher {

namespace {

constexpr size_t kInfoSize = 38;
constexpr size_t kSettingsSize = 68;
constexpr uint32_t kNeitherStereoNorMono = 0xFFFFFFFFu;

// Little-endian reads: the caller must keep `at + 1` (for le16) or `at + 3` (for le32) inside `b`.
uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at] | b[at + 1] << 8); }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// False when the file is missing, its length is negative or over `limit`, or fewer bytes than its
// length are read.
bool read_whole(plat::DosFiles& files, const std::string& path, std::vector<uint8_t>& out, size_t limit) {
    auto f = files.open(path, "rb");
    if (!f) return false;
    const int64_t n = f->length();
    if (n < 0 || uint64_t(n) > limit) return false;
    out.resize(size_t(n));
    return f->read(out.data(), out.size()) == out.size();
}

// A plain 8.3 file name: the driver file must lie in the data folder itself.
bool plain_file_name(const std::string& name) {
    // At most 12 characters: an 8-character base, a dot and a 3-character extension.
    if (name.empty() || name.size() > 12) return false;
    const size_t dot = name.find('.');
    // The base must be 1 to 8 characters: "DRIVER.DRV" has its dot at 6 and passes, while ".DRV"
    // (dot at 0) and "TOOLONGNAME" (no dot, 11 characters) fail.
    if (dot == 0 || (dot == std::string::npos ? name.size() : dot) > 8) return false;
    if (dot != std::string::npos && (name.size() - dot - 1 > 3 || name.find('.', dot + 1) != std::string::npos))
        return false;
    // Control characters, spaces and path or wildcard characters are refused, so the name cannot
    // reach outside `folder`.
    for (char c : name)
        if (uint8_t(c) <= ' ' || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
    return true;
}

}  // namespace

std::string find_data_folder(plat::DosFiles& files) {
    const std::string fallback = "D:\\";
    // Drive index 2 is C: (drive letters count from A = 0).
    if (!files.drive_mapped(2) || files.file_size("C:\\ZENK.INI") < 0) return fallback;
    try {
        text::Box box(files);
        text::Its its(box);
        if (!text::its_load_text(its, "C:\\ZENK.INI") || !its.its_has("ZENK:PINCD")) return fallback;
        std::string folder = its.its_get("ZENK:PINCD");
        if (folder.empty()) return fallback;
        // The trailing backslash is stripped again for `dir_exists`, which is given the folder
        // without it.
        if (folder.back() != '\\') folder += '\\';
        if (!files.dir_exists(folder.substr(0, folder.size() - 1))) return fallback;
        return folder;
    } catch (const text::FatalError&) {
        return fallback;
    }
}

SoundCardChoice read_sound_card(plat::DosFiles& files, const std::string& folder) {
    SoundCardChoice c;
    const std::string info_path = folder + "SOUNDCRD.INF";
    // With no SOUNDCRD.INF the result stays `NotConfigured`; every later early return leaves it
    // `Damaged`.
    if (files.file_size(info_path) < 0) return c;
    c.kind = SoundCardChoice::Kind::Damaged;
    std::vector<uint8_t> info;
    if (!read_whole(files, info_path, info, 4096) || info.size() < kInfoSize) {
        c.problem = "SOUNDCRD.INF is damaged";
        return c;
    }
    // Byte 24 gives the name's length, and bytes 25-37 hold the name, ending at the first zero
    // byte. The two must agree: a length of 10 with a zero at byte 30 gives a 5-character name and
    // counts as damaged.
    const size_t length = info[24];
    std::string name;
    for (size_t i = 25; i < kInfoSize && info[i]; ++i) name += char(info[i]);
    if (length != name.size() || !plain_file_name(name)) {
        c.problem = "SOUNDCRD.INF is damaged";
        return c;
    }
    c.driver_file = name;
    std::vector<uint8_t> driver;
    if (!read_whole(files, folder + name, driver, 1u << 20)) {
        c.problem = "the driver file " + name + " named in SOUNDCRD.INF cannot be read";
        return c;
    }
    // The offset is read only when bytes 48-49 exist. The config record is a marker byte followed
    // by 68 settings bytes, so with `config` = 100 the file needs at least 169 bytes.
    const size_t config = driver.size() >= 50 ? le16(driver, 48) : 0;
    if (driver.size() < 50 || driver[0] != 0xFE || driver[7] != 0xFE || driver[21] != 1 ||
        config + 1 + kSettingsSize > driver.size()) {
        c.problem = "the driver file " + name + " is damaged";
        return c;
    }
    if (driver[config] != 1) {
        c.problem = "the driver file " + name + " holds no settings";
        return c;
    }
    const size_t settings = config + 1;
    // Both fields lie inside the 68 settings bytes (offsets 16-19 and 48-51).
    const uint32_t flags = le32(driver, settings + 16);
    const uint32_t rate = le32(driver, settings + 48);
    // A card that plays no samples has no rate: "No Sound" is neither stereo nor mono, the
    // PC speaker is mono.
    using Kind = SoundCardChoice::Kind;
    // Any nonzero rate gives `Driver`. With rate 0, flags equal to `kNeitherStereoNorMono` give
    // `NoSound`, and any other flags give `Speaker`.
    c.kind = rate != 0 ? Kind::Driver : flags == kNeitherStereoNorMono ? Kind::NoSound : Kind::Speaker;
    return c;
}

void apply_sound_card(const SoundCardChoice& card, LaunchOptions& o) {
    using Kind = SoundCardChoice::Kind;
    // `NotConfigured`, `Damaged` and `Driver` leave both settings as they are unless `--speaker`
    // is given.
    if (card.kind == Kind::NoSound && !o.speaker) o.settings.sound_effects = false;
    if (card.kind == Kind::NoSound || card.kind == Kind::Speaker || o.speaker) o.settings.driver = false;
}

}  // namespace launcher
