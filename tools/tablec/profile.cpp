// The colour bands of the eleven tables: the physics side (walls, bumper hooks, flipper
// line, ramp-level walls) and the scan side (overlay and trigger bands of both levels) of
// each table's map colour ranges, its jump table and its start-up blanking.
#include "tools/tablec/model.h"

namespace tablec {

namespace {

ColourSet range(int lo, int hi) {
    ColourSet s;
    for (int c = lo; c <= hi && c < 256; ++c) s.set(size_t(c));
    return s;
}

struct Row {
    const char* name;
    int series;
    int walls_lo, walls_hi;
    int hooks_lo, hooks_hi;
    int flipper_line;
    int upper_lo, upper_hi;
    int overlay_lo, overlay_hi;    // overlay on the playfield level (lo > hi: none)
    int trig_lo, trig_hi;
    int uover_lo, uover_hi;        // overlay on the ramp level (lo > hi: none)
    int utrig_lo, utrig_hi;
    int lowest_trigger;
    int jump_end;
    bool blank_decor;
    bool double_lines;
};

// QUORVEL's lowest wall colour and its scan thresholds are variables of its rules; the
// values here are their normal ones. BRASKETT's second wall and hook pair (CFh-D0h) and
// its second trigger band (B0h-B4h) are added below.
constexpr Row kRows[] = {
    {"plombar", 2, 0xD0, 0xFD, 0xD0, 0xD2, 0xDF, 0xA1, 0xA7, 0x98, 0xAF, 0xB0, 0xD0, 0xA8, 0xAF, 0xB0, 0xD0, 0xAA, 0x103, true, true},
    {"kestrill", 2, 0xD0, 0xFD, 0xD0, 0xD2, 0xDF, 0xB2, 0xB6, 0xB2, 0xB7, 0xB8, 0xD0, 1, 0, 0xB2, 0xD0, 0xB1, 0x103, true, true},
    {"vorlan", 2, 0xD0, 0xFD, 0xD0, 0xD2, 0xDF, 0xA8, 0xB7, 0x88, 0xC0, 0xC1, 0xD0, 0xA8, 0xC0, 0xC1, 0xD0, 0xAA, 0x103, true, true},
    {"zirawen", 2, 0xD1, 0xFD, 0xD1, 0xD2, 0xDF, 0xB0, 0xBB, 0xB0, 0xC6, 0xC7, 0xD0, 0xB0, 0xBB, 0xBC, 0xD0, 0xAA, 0x103, true, false},
    {"delvane", 2, 0xD0, 0xFD, 0xD0, 0xD2, 0xDF, 0xB0, 0xBB, 0xA8, 0xBB, 0xBC, 0xD0, 1, 0, 0xB0, 0xD0, 0xAA, 0x103, true, false},
    {"grellin", 1, 0xE4, 0xFF, 0xE4, 0xE6, 0xFF, 0xC8, 0xCF, 0xC3, 0xD7, 0xD8, 0xFF, 1, 0, 0xC8, 0xFF, 0xAA, 0x103, false, false},
    {"quorvel", 1, 0xEB, 0xFF, 0xEB, 0xEF, 0xFF, 0xB0, 0xFF, 1, 0, 0xE1, 0xF0, 0xB0, 0xBB, 0xBC, 0xF0, 0xAA, 0x103, false, false},
    {"braskett", 1, 0xD3, 0xFF, 0xCF, 0xD0, 0xDF, 0xBC, 0xC7, 0xB5, 0xCE, 0xCF, 0xFF, 0xBC, 0xC7, 0xC8, 0xFF, 0xAA, 0xFF, true, false},
    {"temlow", 1, 0xD1, 0xFD, 0xD1, 0xD2, 0xDF, 0xB0, 0xBB, 0xA8, 0xC6, 0xC7, 0xD0, 0xB0, 0xBB, 0xBC, 0xD0, 0xAA, 0x103, true, false},
    {"murrel", 1, 0xD0, 0xEF, 0xD0, 0xD2, 0xDF, 0xBC, 0xC7, 0xC0, 0xCF, 0xD0, 0xFF, 0xBC, 0xC7, 0xC8, 0xFF, 0xAA, 0xFF, true, false},
    {"heskett", 1, 0xD0, 0xEF, 0xD0, 0xD2, 0xDF, 0xC3, 0xC6, 0xC0, 0xCF, 0xD0, 0xFF, 1, 0, 0xC3, 0xFF, 0xAA, 0xFF, true, false},
};

std::vector<Profile> make_profiles() {
    std::vector<Profile> out;
    for (const Row& r : kRows) {
        Profile p;
        p.name = r.name;
        p.series = r.series;
        p.walls = range(r.walls_lo, r.walls_hi);
        p.hooks = range(r.hooks_lo, r.hooks_hi);
        p.flipper_line = r.flipper_line;
        p.upper_walls = range(r.upper_lo, r.upper_hi);
        p.overlay = range(r.overlay_lo, r.overlay_hi);
        p.triggers = range(r.trig_lo, r.trig_hi);
        p.upper_overlay = range(r.uover_lo, r.uover_hi);
        p.upper_triggers = range(r.utrig_lo, r.utrig_hi);
        p.lowest_trigger = r.lowest_trigger;
        p.jump_end = r.jump_end;
        p.blank_decor = r.blank_decor;
        p.double_lines = r.double_lines;
        if (p.name == "braskett") {
            p.walls |= range(0xCF, 0xD0);
            p.triggers |= range(0xB0, 0xB4);
        }
        out.push_back(p);
    }
    return out;
}

const std::vector<Profile>& profiles() {
    static const std::vector<Profile> all = make_profiles();
    return all;
}

}  // namespace

ColourSet Profile::blanked() const { return blank_decor ? range(0xD3, 0xE6) : ColourSet{}; }

ColourSet Profile::wall_role() const {
    ColourSet s = walls & ~hooks & ~blanked();
    s.reset(size_t(flipper_line));
    s.reset(size_t(message_colour));
    return s;
}

ColourSet Profile::overlay_role() const { return (overlay | upper_overlay) & ~upper_walls; }

ColourSet Profile::decor_role() const {
    ColourSet reacting = walls | hooks | upper_walls | overlay | upper_overlay | triggers | upper_triggers;
    ColourSet s = ~reacting | blanked();
    s.reset(size_t(message_colour));
    s.reset(size_t(flipper_line));
    return s;
}

const Profile* find_profile(const std::string& name) {
    for (const Profile& p : profiles())
        if (p.name == name) return &p;
    return nullptr;
}

std::vector<std::string> profile_names() {
    std::vector<std::string> v;
    for (const Profile& p : profiles()) v.push_back(p.name);
    return v;
}

const char* role_name(Role r) {
    switch (r) {
    case Role::Decor: return "decor";
    case Role::Wall: return "wall";
    case Role::Hook: return "hook";
    case Role::Rail: return "rail";
    case Role::Overlay: return "overlay";
    case Role::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace tablec
