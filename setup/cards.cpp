// Sound-card selection: the cards of the driver files, their option menus, and writing
// the settings into the chosen driver file and SOUNDCRD.INF.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "launcher/sound_card.h"
#include "setup/setup.h"

namespace setup {

namespace {

// Stores v little-endian; get32 reads the same layout back.
void put32(std::array<uint8_t, kSettingsSize>& s, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[off + size_t(i)] = uint8_t(v >> (8 * i));
}
uint32_t get32(const std::array<uint8_t, kSettingsSize>& s, size_t off) {
    return uint32_t(s[off]) | uint32_t(s[off + 1]) << 8 | uint32_t(s[off + 2]) << 16 | uint32_t(s[off + 3]) << 24;
}
// Writes only the low two bytes, so the upper two bytes of the 32-bit field keep what they held.
void put_low16(std::array<uint8_t, kSettingsSize>& s, size_t off, int v) {
    s[off] = uint8_t(v);
    s[off + 1] = uint8_t(v >> 8);
}

// app_type indexes kKinds and must be 0-2; select_sound_card sets it from the AppType text.
std::string signature(int app_type) {
    static const char* const kKinds[3] = {"REAL16", "PMOD16", "PMOD32"};
    return std::string("\xFE") + kKinds[app_type] + "\xFE" + "VEMA";
}

// An s shorter than the prefix compares unequal, so it does not match.
bool begins(const std::string& s, const char* prefix) { return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0; }

// Settings offsets.
constexpr size_t kFlags = 16, kPort = 24, kIrq = 28, kMidiIrq = 32, kMidiPort = 36, kDmaIn = 40, kDmaOut = 44,
                 kRate = 48, kBufferSize = 60;

}  // namespace

// Bytes outside the image read as 0, so walks past the end of the image meet a terminator instead
// of reading beyond it.
uint8_t SetupProgram::img8(uint32_t off) {
    return in_image(off, 1) ? m->rd8(sound::huge_add(image.data, off)) : 0;
}
// Built from single bytes, so each byte outside the image reads as 0 by itself.
uint16_t SetupProgram::img16(uint32_t off) { return uint16_t(img8(off) | img8(off + 1) << 8); }
uint32_t SetupProgram::img32(uint32_t off) { return uint32_t(img16(off)) | uint32_t(img16(off + 2)) << 16; }

DriverImage SetupProgram::load_data_file(const std::string& name) {
    // The previous image is dropped without freeing it, so callers pair each load with free_image.
    image = DriverImage{};
    image.data = loader->load_file_aligned(data_directory + name, image.raw, 0, 0, &image.size);
    // When nothing loaded, the image is returned unvalidated with valid false.
    if (image.data.is_null() && image.raw.is_null()) return image;
    // Only a driver file of the program's kind whose fields all lie inside it is used.
    const std::string sig = signature(app_type);
    // The header fields checked below reach byte 49, so a smaller file is rejected.
    bool ok = image.size >= 50;
    for (size_t i = 0; ok && i < sig.size(); ++i) ok = img8(uint32_t(i)) == uint8_t(sig[i]);
    // The write-back area must hold the configured byte and the settings, or they would
    // not be written while the card is recorded as chosen.
    ok = ok && img8(21) == 1 && img16(24) <= image.size && in_image(img16(48), 1 + kSettingsSize) &&
         uint32_t(img16(24)) >= uint32_t(img16(48)) + 1 + kSettingsSize &&
         in_image(img16(36), 4u * img8(32));
    image.valid = ok;
    return image;
}

void SetupProgram::free_image(DriverImage& img) {
    loader->free_block(img.raw);
    img = DriverImage{};
}

bool SetupProgram::check_card(uint32_t record) {
    // A card record must have 31 bytes: its name pointer is at +1 and its option group list
    // pointer at +29.
    if (!in_image(record, 31)) return false;
    uint32_t name = img16(record + 1);
    while (in_image(name, 1) && img8(name) != 0) ++name;
    if (!in_image(name, 1)) return false;
    uint32_t g = img16(record + 29);
    // Each group is a 4-byte header (kind, entry size, entry count, default) followed by size *
    // count bytes, and kind 0 ends the list. A list longer than 1024 groups is rejected.
    for (int groups = 0; groups < 1024; ++groups) {
        if (!in_image(g, 1)) return false;
        const uint8_t kind = img8(g);
        if (kind == 0) return true;
        if (!in_image(g, 4)) return false;
        const uint32_t size = img8(g + 1), count = img8(g + 2);
        const uint32_t width = (kind == 1 || kind == 3) ? 2 : 1;
        // Kinds 1 and 3 hold 16-bit port values and need 2-byte entries; kinds 2, 4, 5 and 6 need
        // at least 1. Other kinds are only skipped by their size.
        if (kind >= 1 && kind <= 6 && count > 0 && size < width) return false;
        if (!in_image(g + 4, size * count)) return false;
        g += 4 + size * count;
    }
    return false;
}

void SetupProgram::add_driver_cards(const std::string& file_name, size_t capacity) {
    load_data_file(file_name);
    if (image.valid) {
        const uint8_t count = img8(32);
        const uint32_t table = img16(36);
        // The first pass sets the capacity, so the list never grows past the counted total or 255.
        for (uint32_t i = 0; i < count && card_list.size() < capacity; ++i) {
            const uint32_t rec = img16(table + 4 * i);
            // Records that fail the check or whose first byte is nonzero are left out.
            if (!check_card(rec) || img8(rec) != 0) continue;
            CardListEntry e;
            e.flags = img32(rec + 17);
            e.file_name = file_name;
            // Safe to read until the zero byte because check_card found it inside the image.
            for (uint32_t p = img16(rec + 1); img8(p) != 0; ++p) e.name += char(img8(p));
            // The help key is up to 8 bytes at +21 and stops at a zero byte.
            for (uint32_t k = 0; k < 8 && img8(rec + 21 + k) != 0; ++k) e.help_key += char(img8(rec + 21 + k));
            // The position in the file's own table, so configure_card can find the record again.
            e.card_index = uint8_t(i);
            card_list.push_back(std::move(e));
        }
    }
    free_image(image);
}

void SetupProgram::sort_card_list() {
    size_t next = 0;
    // Names starting "No S" are moved to the front, then names starting "PC S", keeping their
    // relative order. The rest are sorted by name, and the stable sort keeps file order for equal
    // names.
    for (size_t i = 0; i < card_list.size(); ++i)
        if (begins(card_list[i].name, "No S")) std::swap(card_list[i], card_list[next++]);
    for (size_t i = next; i < card_list.size(); ++i)
        if (begins(card_list[i].name, "PC S")) std::swap(card_list[i], card_list[next++]);
    std::stable_sort(card_list.begin() + long(next), card_list.end(),
                     [](const CardListEntry& a, const CardListEntry& b) { return a.name < b.name; });
}

// Only whether the file opens is tested; its content is not checked.
bool SetupProgram::sound_card_configured() { return files.open(data_directory + "SOUNDCRD.INF", "rb") != nullptr; }

int SetupProgram::select_sound_card() {
    const std::string type = text("AppType");
    // "16PMODE" gives 1, "32PMODE" gives 2, and anything else gives 0.
    app_type = type == "16PMODE" ? 1 : type == "32PMODE" ? 2 : 0;
    const std::string info_name = data_directory + "SOUNDCRD.INF";
    env_accepted = false;
    screen->screen_push();
    screen->show_wait();

    std::vector<std::string> names;
    for (auto n = box->find_first_on_disk(data_directory + "VDRV*.MUS"); n; n = box->find_next_on_disk())
        names.push_back(*n);
    // The first pass sums the card counts of the valid files. Records rejected in the second pass
    // make the list shorter than this total.
    size_t total = 0;
    for (const std::string& name : names) {
        load_data_file(name);
        if (image.valid) total += img8(32);
        free_image(image);
    }
    card_list.clear();
    for (const std::string& name : names) add_driver_cards(name, std::min<size_t>(total, 255));
    sort_card_list();
    its->its_load(data_directory + "VDRVINFO");
    screen->screen_pop();

    int result = 0;
    const int index = choose_card();
    if (index >= 0) {
        const CardListEntry entry = card_list[size_t(index)];
        load_data_file(entry.file_name);
        if (image.valid) {
            driver_family.clear();
            // The 8-byte family name at offset 12 decides which environment variable
            // configure_card reads.
            for (uint32_t i = 0; i < 8; ++i) driver_family += char(img8(12 + i));
            std::array<uint8_t, kSettingsSize> settings{};
            // When the user leaves the menus, nothing is written.
            if (configure_card(index, settings) != menu_value_exit) {
                const uint32_t cfg = img16(48);
                // The configured byte and the settings go into the image in machine memory.
                // load_data_file checked that they end before the word at 24, so the header read
                // back next includes them.
                m->wr8(sound::huge_add(image.data, cfg), 1);
                m->write_block(sound::huge_add(image.data, cfg + 1), settings.data(), settings.size());
                std::vector<uint8_t> bytes(img16(24));
                m->read_block(image.data, bytes.data(), bytes.size());
                // The new driver file and the new record of the choice are each written whole
                // as a new version first. The tables read SOUNDCRD.INF for the name of the
                // driver file, then that file: when SOUNDCRD.INF already names the chosen file
                // (it only repeats the name) the choice changes with the driver file, else with
                // SOUNDCRD.INF. That one takes its place last, and when it cannot the other's
                // old version is put back, so that a save that fails or dies half way changes
                // nothing the tables read. A failed save is shown, naming the file, and is a
                // failure of the run.
                const std::string driver_name = data_directory + entry.file_name;
                const bool driver_last =
                    plat::dos_equal(launcher::read_sound_card(files, data_directory).driver_file, entry.file_name);
                std::vector<uint8_t> file;
                if (auto in = files.open(driver_name, "rb")) {
                    // The rest of the existing file is read so that bytes past the header are
                    // kept. A missing file starts empty, and a negative length is taken as 0.
                    file.resize(size_t(std::max<int64_t>(in->length(), 0)));
                    file.resize(in->read(file.data(), file.size()));
                }
                if (file.size() < bytes.size()) file.resize(bytes.size());
                // The header replaces only the start of the file; a file shorter than the header
                // grows to its size.
                std::copy(bytes.begin(), bytes.end(), file.begin());
                // The record holds the first 24 header bytes, the name length, then at most 12
                // name characters, with the rest left zero.
                uint8_t inf[kSoundCardInfoSize] = {};
                m->read_block(image.data, inf, 24);
                inf[24] = uint8_t(entry.file_name.size());
                std::copy_n(entry.file_name.begin(), std::min<size_t>(entry.file_name.size(), 12), inf + 25);
                std::string failed;
                auto driver = files.create_replacing(driver_name, false);
                if (!driver || driver->write(file.data(), file.size()) != file.size() || !driver->flush())
                    failed = driver_name;
                // SOUNDCRD.INF is created only when the driver file was written and flushed.
                auto info = failed.empty() ? files.create_replacing(info_name, false) : nullptr;
                if (failed.empty() && (!info || info->write(inf, sizeof inf) != sizeof inf || !info->flush()))
                    failed = info_name;
                if (failed.empty()) {
                    const int step = driver_last ? plat::DosFiles::close_together(*info, *driver)
                                                 : plat::DosFiles::close_together(*driver, *info);
                    // close_together's step 1 names its first argument and any other nonzero step
                    // its second. When driver_last is true, step 2 therefore names the driver file
                    // and step 1 SOUNDCRD.INF.
                    if (step != 0) failed = (step == 2) == driver_last ? driver_name : info_name;
                }
                if (!failed.empty()) show_save_failure(failed);
                card_save_failed = !failed.empty();
                // 1 only for a complete save; a failure returns 0 and sets card_save_failed.
                result = failed.empty() ? 1 : 0;
            }
        }
        free_image(image);
    }
    its->its_unload("VDRVINFO");
    card_list.clear();
    return result;
}

int SetupProgram::choose_card() {
    MenuList list;
    list_init(list);
    for (size_t i = 0; i < card_list.size(); ++i) {
        const CardListEntry& e = card_list[i];
        // A "PC S" card is shown as "No Sound Card" only when it comes first, that is when no "No
        // S" card sorted ahead of it.
        std::string t = " " + ((i == 0 && begins(e.name, "PC S")) ? std::string("No Sound Card") : e.name);
        // Names are padded to 21 columns so the stereo/mono text lines up. Flags of all ones add
        // no column.
        if (t.size() < 21) t.resize(21, ' ');
        if (e.flags != 0xFFFFFFFFu) t += "(" + text((e.flags & 2) ? "SoundStereo" : "SoundMono") + " ";
        list_add(list, t, int32_t(i));
    }
    list_add(list, text("ExitWord"), menu_value_exit);
    if (has("ShowCardText")) screen->menu_selection_callback = [this](int p) { show_card_help(p); };
    const std::string title = text("SelectCard");
    const int p = screen->run_centered_menu(2, 1, 30, 21, 30, title.c_str(), list);
    // A cancelled menu counts as exit.
    if (p < 0) return menu_value_exit;
    show_card_help(p);
    return list_item(list, p)->value;
}

void SetupProgram::show_card_help(int position) {
    if (!has("ShowCardText")) return;
    // Menu positions start at 1, so position p is card p - 1. Any position past the cards is the
    // exit item.
    if (position < 1 || size_t(position) > card_list.size()) screen->show_info_panel("VDRVINFO:EXIT");
    else screen->show_info_panel("VDRVINFO:" + card_list[size_t(position - 1)].help_key);
}

int SetupProgram::choose_option(const char* title, uint32_t g, bool word, const char* label, uint32_t current) {
    // The group header gives entry size at +1, entry count at +2 and a default menu position at
    // +3.
    const uint32_t size = img8(g + 1), count = img8(g + 2), def = img8(g + 3);
    MenuList list;
    list_init(list);
    int match = -1;
    for (uint32_t j = 0; j < count; ++j) {
        const uint32_t at = g + 4 + j * size;
        const uint32_t e = word ? img16(at) : img8(at);
        // FEh (FFFEh for words) entries are hidden. FFh (FFFFh) entries are offered under the
        // IgnoreNA text.
        if (e == (word ? 0xFFFEu : 0xFEu)) continue;
        if (e == (word ? 0xFFFFu : 0xFFu)) {
            list_add(list, text("IgnoreNA"), int32_t(e));
        } else {
            char value[16];
            if (word) std::snprintf(value, sizeof value, "%04Xh", unsigned(e));
            else std::snprintf(value, sizeof value, "%u", unsigned(e));
            list_add(list, std::string(" ") + label + " " + value, int32_t(e));
        }
        // Positions start at 1, so the count after adding is this entry's position. A word field
        // stored sign-extended, such as FFFFFFFFh, is never matched.
        if (env_accepted && match < 0 && e == current && (!word || current < 0x10000)) match = list.count();
    }
    // A group that offers nothing asks nothing: the field keeps its value.
    if (list.count() == 0) return int(current & (word ? 0xFFFF : 0xFF));
    // The default counts among the shown entries and is used only when in range, else the first.
    list_set_current(list, (def >= 1 && int(def) <= list.count()) ? int(def) : 1);
    if (match > 0) {
        list_set_current(list, match);
        // With auto-accept, a value matched from the environment is taken without showing the
        // menu.
        if (auto_accept_env_value) return list_item(list, match)->value;
    }
    const int p = screen->run_centered_menu(2, 1, 30, 21, 30, title, list);
    if (p < 0) return menu_value_exit;
    return list_item(list, p)->value;
}

int SetupProgram::configure_card(int index, std::array<uint8_t, kSettingsSize>& s) {
    // -1 means no variable was found and 1 means the user declined it; both go on to the menus.
    int env = -1;
    if (driver_family == "ULTRASND") env = read_ultrasnd_env(s);
    else if (driver_family == "SBSERIES") env = read_blaster_env(s);
    if (env == menu_value_exit) return menu_value_exit;

    const CardListEntry& entry = card_list[size_t(index)];
    // The record is found again through the card table at the card's index in its file.
    const uint32_t rec = img16(img16(36) + 4u * entry.card_index);
    const uint32_t rate = img32(rec + 9);
    put32(s, kRate, rate);
    put32(s, kBufferSize, img32(rec + 13));
    put32(s, kFlags, img32(rec + 17));

    struct Kind { const char* title; const char* label; bool word; size_t field; };
    static const Kind kKinds[7] = {{},
                                   {"SelectPort", "Port", true, kPort},
                                   {"SelectIRQ", "IRQ", false, kIrq},
                                   {"SelectMidiPort", "MIDI Port", true, kMidiPort},
                                   {"SelectMidiIRQ", "MIDI IRQ", false, kMidiIrq},
                                   {"SelectDmaIn", "DMA", false, kDmaIn},
                                   {"SelectDmaOut", "DMA", false, kDmaOut}};
    for (uint32_t g = img16(rec + 29);;) {
        const uint8_t kind = img8(g);
        if (kind == 0) break;
        if (kind <= 6) {
            const Kind& k = kKinds[kind];
            const std::string title = text(k.title);
            const int v = choose_option(title.c_str(), g, k.word, k.label, get32(s, k.field));
            if (v == menu_value_exit) return menu_value_exit;
            // Word values are sign-extended, so FFFFh is stored as FFFFFFFFh. Byte values are
            // zero-extended, so FFh stays FFh.
            const uint32_t stored = k.word ? uint32_t(int32_t(int16_t(uint16_t(v)))) : uint32_t(uint8_t(v));
            put32(s, k.field, stored);
            // An output DMA choice is also written to the input DMA field; a DMA-in group that
            // comes after it still overrides.
            if (kind == 6) put32(s, kDmaIn, stored);
        }
        // Same walk as check_card, which proved this list ends inside the image. Kinds above 6 are
        // skipped without a menu.
        g += 4 + uint32_t(img8(g + 1)) * img8(g + 2);
    }

    // A card whose record rate is 0 gets no quality menu.
    if (rate == 0) return 0;
    MenuList q;
    build_quality_list(rate, q);
    if (q.count() == 0) return 0;  // no rate of the list is offered: the card's own stays
    screen->show_info_panel("QInfo");
    const std::string title = text("SelectQuality");
    const int p = screen->run_centered_menu(2, 5, 30, 21, 30, title.c_str(), q);
    if (p < 0) return menu_value_exit;
    put32(s, kRate, uint32_t(list_item(q, p)->value));
    return 0;
}

// QualityRate and QualityText lines pair by index, and only rates up to highest are listed. The
// second-to-last entry is preselected, or the first when fewer than two are listed: 4 entries
// preselect position 3.
void SetupProgram::build_quality_list(uint32_t highest, MenuList& list) {
    list_init(list);
    const int n = its->its_line_count("QualityRate");
    for (int i = 0; i < n; ++i) {
        const uint32_t rate = uint32_t(std::strtoul(its->its_get_line("QualityRate", int16_t(i)), nullptr, 10));
        if (rate <= highest) list_add(list, its->its_get_line("QualityText", int16_t(i)), int32_t(rate));
    }
    list_set_current(list, std::max(1, list.count() - 1));
}

int SetupProgram::read_ultrasnd_env(std::array<uint8_t, kSettingsSize>& s) {
    const std::string* value = dos->env("ULTRASND");
    if (!value) return -1;
    const int answer = screen->ask_yes_no("UltraFound");
    // 0 accepts the variable; 1 returns 1 without marking it accepted; any other answer exits.
    if (answer != 0) return answer == 1 ? 1 : menu_value_exit;
    unsigned port = 0;
    int dma_out = 0, dma_in = 0, irq = 0, midi_irq = 0;
    // Fields are stored up to the first one that fails to parse: "240,1,1,5,7" sets port 240h, DMA
    // out 1, DMA in 1, IRQ 5 and MIDI IRQ 7.
    const int n = std::sscanf(value->c_str(), "%x,%d,%d,%d,%d", &port, &dma_out, &dma_in, &irq, &midi_irq);
    if (n >= 1) put_low16(s, kPort, int(port));
    if (n >= 2) put_low16(s, kDmaOut, dma_out);
    if (n >= 3) put_low16(s, kDmaIn, dma_in);
    if (n >= 4) put_low16(s, kIrq, irq);
    if (n >= 5) put_low16(s, kMidiIrq, midi_irq);
    env_accepted = true;
    return 0;
}

int SetupProgram::read_blaster_env(std::array<uint8_t, kSettingsSize>& s) {
    const std::string* value = dos->env("BLASTER");
    if (!value) return -1;
    // Only the first 83 characters are used, uppercased so letters match either case.
    const std::string v = plat::dos_upper(std::string_view(*value).substr(0, 83));
    const int answer = screen->ask_yes_no("BlasterFound");
    if (answer != 0) return answer == 1 ? 1 : menu_value_exit;
    const auto digit = [&](size_t i) { return i < v.size() && v[i] >= '0' && v[i] <= '9'; };
    // A letter without its digits leaves its field as it was.
    if (size_t a = v.find('A'); a != std::string::npos && digit(a + 2)) put32(s, kPort, 0x200 + 16u * uint32_t(v[a + 2] - '0'));
    if (size_t i = v.find('I'); i != std::string::npos && digit(i + 1)) {
        uint32_t irq = uint32_t(v[i + 1] - '0');
        // A second digit makes a two-digit IRQ: "I10" gives 10.
        if (digit(i + 2)) irq = irq * 10 + uint32_t(v[i + 2] - '0');
        put32(s, kIrq, irq);
    }
    if (size_t d = v.find('D'); d != std::string::npos && digit(d + 1)) put32(s, kDmaOut, uint32_t(v[d + 1] - '0'));
    env_accepted = true;
    return 0;
}

}  // namespace setup
