// The table data compiler: what a table source says, and what it compiles to.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tablec {

constexpr int kW = 320;
constexpr int kH = 400;

// The ball's outline: the first and last column of each of its 14 rows.
inline constexpr int kBallSpan[14][2] = {{4, 10}, {2, 12}, {1, 13}, {1, 13}, {0, 14}, {0, 14}, {0, 14},
                                         {0, 14}, {0, 14}, {0, 14}, {1, 13}, {1, 13}, {2, 12}, {4, 10}};
// A number in hexadecimal as the messages write it ("1Fh").
std::string hex(int c);

using ColourSet = std::bitset<256>;

// A source error: file, line and what is wrong.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The colour bands of one table (the map colour ranges of its physics, its scan and its
// start-up), which decide what each colour does.
struct Profile {
    std::string name;
    int series = 2;
    ColourSet walls, hooks, upper_walls, overlay, upper_overlay, triggers, upper_triggers;
    int flipper_line = 0xDF;
    int lowest_trigger = 0xAA;   // first colour of the jump table
    int jump_end = 0x103;        // last colour of the jump table
    bool blank_decor = true;     // D3h-E6h become 2Ah in the map at start-up
    bool double_lines = false;   // flipper lines drawn at their offsets and one row below
    int message_colour = 0xFF;

    ColourSet blanked() const;
    // What a colour may be used for.
    ColourSet wall_role() const;
    ColourSet hook_role() const { return hooks; }
    ColourSet rail_role() const { return upper_walls; }
    ColourSet overlay_role() const;
    ColourSet decor_role() const;
    ColourSet trigger_band() const { return triggers | upper_triggers; }
};

// The built-in profile of a table by its lower-case name; nullptr when unknown.
const Profile* find_profile(const std::string& name);
std::vector<std::string> profile_names();

enum class Role { Decor, Wall, Hook, Rail, Overlay, Trigger };
const char* role_name(Role r);

struct Pt {
    double x = 0, y = 0;
};

// How the colours of a range are spread over a shape.
struct Shade {
    enum Kind { Flat, Linear, Radial, Tube, Dome, Bevel, Noise } kind = Flat;
    Pt a, b;         // Linear: from a (first colour) to b (last); Radial: centre a
    double r = 0;    // Radial radius, Bevel width
    bool dither = false;
    bool reverse = false;  // last colour at the start
};

struct ColourRange {
    int lo = 0, hi = 0;  // inclusive; lo == hi for a single colour
    int count() const { return hi - lo + 1; }
};

struct Shape {
    enum Kind { Rect, Poly, Line, Circle, Text, Ellipse } kind = Rect;
    Role role = Role::Decor;
    ColourRange colours;
    Shade shade;
    std::vector<Pt> pts;  // Rect: corner, size; Poly/Line: points; Circle/Ellipse/Text: origin
    double width = 1;     // Line
    double r = 0, r2 = 0; // Circle radius; Ellipse radii
    bool closed = false;  // Line
    std::string text;     // Text
    int font = 0;         // Text: 0 large, 1 medium, 2 small
    int scale = 1;        // Text
    int spacing = 0;      // Text: extra points between characters
    bool centre = false;  // Text: x is the centre
    std::string where;    // file:line for messages
};

struct LampStyle {
    ColourRange unlit, lit;
    int label_unlit = -1, label_lit = -1;  // colour of the label text
};

struct Lamp {
    int number = 0;
    std::string style;
    Shape shape;            // its insert (role and colours unused)
    std::string label;      // a few characters drawn on the insert
    int label_font = 2;
    std::optional<int> map_colour;  // the colour the insert has in the picture, if given
    double bevel = 0;               // a bevelled insert (edges this wide), else a dome
    std::string where;
};

struct Flipper {
    std::string name;
    Pt pivot;                       // centre of the pivot end
    int base_x = 0, base_y = 0;     // base point (anchor) of the line words in its half of the map
    double length = 40, r_pivot = 6, r_tip = 3;
    double angle_up = 0, angle_rest = 0;  // degrees; direction from pivot to tip, y down
    int box_x = 0, box_y = 0, box_w = 0, box_h = 0;  // frame position and size
    ColourRange body, rim;
    std::array<int, 11> shape_angle{};  // angle whose outline is line shape i
    std::array<int, 4> frame_angle{};   // angle drawn by each of the four frames
    // Palette-drawn: -1 none; 0 the left flipper's colours (D3h-DCh), 1 the right's (DDh-E6h).
    // Its four frame positions are painted into the picture in those colours.
    int palette_side = -1;
    std::string where;

    double angle_of(int a) const { return angle_up + (angle_rest - angle_up) * a / 9.0; }
};

struct Plunger {
    bool present = false;
    int x = 0, y = 0, w = 12, h = 23;
    ColourRange head, body;
    std::string where;
};

struct Bitmap {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // colours
    std::string where;
};

struct Check {
    enum Kind { Free, Colour, Present } kind = Free;
    int x = 0, y = 0, w = 15, h = 14;
    int colour = 0;
    std::string what;
    std::string where;
};

struct Element {
    int colour = 0;
    std::string name;
    bool optional = false;
    std::string where;
};

// A further palette: the table palette with the colours the source sets for it.
struct ExtraPalette {
    std::string name;
    std::string where;
    std::vector<std::pair<int, std::array<uint8_t, 3>>> colours;
};

// Everything a table source says.
struct Source {
    const Profile* profile = nullptr;
    std::string name;
    std::array<std::array<uint8_t, 3>, 256> palette{};
    ColourSet palette_set;
    std::map<std::string, ColourRange> names;
    std::map<int, Element> elements;
    std::vector<Shape> shapes;
    std::map<std::string, LampStyle> lamp_styles;
    std::vector<Lamp> lamps;
    int lamp_count = 0;
    std::vector<uint8_t> attract;  // states of lamps 1..n; empty when none
    std::vector<Flipper> flippers;
    Plunger plunger;
    std::vector<ColourRange> balls;     // one or more ball pictures
    std::map<std::string, Bitmap> bitmaps;
    std::vector<std::string> digits;    // bitmap names of 0-9 and blank
    int digits_x = 0, digits_y = 0;
    std::vector<std::string> extra;     // bitmap names of the table's extra sprite table
    int extra_x = 0, extra_y = 0;
    std::string pause;                  // bitmap name
    int pause_x = 0, pause_y = 0;
    // A playfield animation's frames (TableAnimationFrames), each a bitmap at its own place;
    // the first is also painted into the picture.
    struct AnimationFrame {
        int x = 0, y = 0;
        std::string bitmap, where;
    };
    std::vector<AnimationFrame> animation;
    std::vector<ExtraPalette> palettes;
    int palette_target = -1;            // while parsing: the palette `colour` and `ramp` set (-1: the table's)
    std::vector<Check> checks;
    std::vector<std::string> files;     // every file read
    // Palette lamps (lamps from 51 on): the colour of lamp 51, and a PaletteLampRecord (red,
    // green and blue shift, blink flag) per lamp from 51 on; `given` marks the lamps named.
    int palette_lamp_colour = -1;
    std::vector<std::array<uint8_t, 4>> palette_lamps;
    std::vector<bool> palette_lamp_given;
    // Palette-drawn flippers: the palette entries whose colours are the flipper colour and
    // the background colour (-1: not given).
    int palette_flipper_entry = -1, palette_background_entry = -1;
    std::string palette_flippers_where;
};

struct Font {
    std::string name;
    int first = 0x20, count = 0, bytes = 0, columns = 0, rows = 0, advance = 0;
    std::vector<uint8_t> glyphs;  // count × bytes
};

// A planar sprite in the layout of display::SpriteData.
struct Sprite {
    int x = 0, y = 0, b = 0, h = 0;
    std::vector<uint8_t> data;
    uint8_t& at(int px, int py) { return data[(size_t(py) * 4 + size_t(px & 3)) * b + size_t(px >> 2)]; }
    uint8_t at(int px, int py) const { return data[(size_t(py) * 4 + size_t(px & 3)) * b + size_t(px >> 2)]; }
};

struct CompiledFlipper {
    int base_x = 0, base_y = 0;
    std::vector<std::vector<uint16_t>> shapes;  // distinct shapes (words, display::flipper_line_point)
    std::array<int, 11> shape_of{};            // index into shapes by angle
    std::array<Sprite, 4> frames;
};

// What the compiler makes of a source.
struct Compiled {
    std::string name;
    int series = 2;
    std::vector<uint8_t> picture;  // kW × kH
    std::vector<uint8_t> palette;  // 768
    std::vector<CompiledFlipper> flippers;
    std::vector<Sprite> lamp_sprites;  // lit, unlit per lamp
    std::vector<std::vector<bool>> lamp_inserts;  // per lamp: kW × kH mask of its insert
    int lamp_count = 0;
    std::vector<uint8_t> attract_lamps;  // LampList bytes
    std::optional<Sprite> plunger;
    std::vector<std::vector<uint8_t>> balls;  // each 15 × 14
    std::vector<Sprite> digits;
    std::vector<Sprite> extra;  // the table's own sprite table (TEMLOW's speedometer digits)
                                // or its animation frames (ZIRAWEN's hatching egg)
    std::vector<std::pair<std::string, std::vector<uint8_t>>> palettes;  // further palettes: name, 768 bytes
    std::optional<Bitmap> pause;
    int pause_x = 0, pause_y = 0;
    int palette_lamp_colour = 0;  // colour of lamp 51 (0: no palette lamps)
    std::vector<std::array<uint8_t, 4>> palette_lamps;  // PaletteLampRecords, lamp 51 first
    int palette_flipper_entry = -1;  // for the review picture: the flippers at rest in this colour
};

// ---- the steps ----
Source parse_source(const std::string& path);
Source parse_source_text(const std::string& text, const std::string& path);
Compiled compile(const Source& s, const std::vector<Font>& fonts);
// Problems found in a compiled table (empty when it passes).
std::vector<std::string> validate(const Source& s, const Compiled& c);
std::vector<Font> parse_fonts(const std::string& dir);
Font parse_font_text(const std::string& text, const std::string& path);
// Refuses a large, medium or small font whose metrics differ from those the dot text draws.
void check_font_metrics(const Font& f, const std::string& path);

void emit_table(const Compiled& c, const std::string& cpp_path, const std::string& header_path,
                const std::string& source_note);
void emit_fonts(const std::vector<Font>& fonts, const std::string& cpp_path);

// Drawing as the compiler draws, for the checks that redraw a part of the picture.
struct Area {
    int x0 = 0, y0 = 0, x1 = kW, y1 = kH;  // the points x0 <= x < x1, y0 <= y < y1
};
// One shape into a kW × kH picture, in its own colours or `colours`, only inside `only` when
// given; `mask` marks the points drawn.
void draw_shape(std::vector<uint8_t>& px, const Shape& sh, const std::vector<Font>& fonts, std::vector<bool>* mask = nullptr,
                const ColourRange* colours = nullptr, const Area* only = nullptr);
// The left column of each character of a text shape (its top row is the shape's).
std::vector<int> text_columns(const Shape& text, const Font& f);
// A lamp's insert in its lit or unlit look, with its label unless `with_label` is false;
// `mask` marks the insert's points, `label_mask` the label's (also when it is left out).
void draw_lamp_insert(std::vector<uint8_t>& px, const Source& s, const Lamp& l, bool lit_look, const std::vector<Font>& fonts,
                      std::vector<bool>* mask, std::vector<bool>* label_mask = nullptr, bool with_label = true);

// The legibility of the painted labels: every text shape and lamp label against what lies
// under it (the picture drawn without it), as a luminance contrast ratio in the table
// palette. A text drawn again over itself within a few points is a title and its shadow:
// the shadow is no label, and the face is measured against what lies under both.
struct LabelContrast {
    std::string text;
    std::string where;  // file:line of the statement
    Pt at;              // the point the statement gives
    int lamp = 0;       // a lamp label: the lamp's number
    double ratio = 1;   // the lower of the looks shown (a lamp label: unlit and lit)
    std::string looks;  // a lamp label: the ratio of each look
    double hidden = 0;  // a text: the largest share of one letter's points that does not show
    char letter = 0;    // that letter
};
constexpr double kLabelContrast = 2.0;  // the least ratio that passes
constexpr double kPointContrast = 1.5;  // a point of a letter shows at this ratio to the ground at and beside it
constexpr double kLetterHidden = 0.1;   // the largest share of a letter's points that may not show
std::vector<LabelContrast> label_contrasts(const Source& s, const Compiled& c, const std::vector<Font>& fonts);
// The report of the label check against a list of the labels still allowed to fail (the
// file `allow_path`, one "TEXT" per line, # comments; absent: none): a line per failing
// label, and whether the check holds (no failing label outside the list, no listed label
// that passes or is not there).
struct LabelReport {
    std::vector<std::string> lines;
    bool ok = true;
};
LabelReport check_labels(const std::vector<LabelContrast>& labels, const std::string& allow_path);

// 8-bit RGB image; writes a PNG.
void write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);
// The picture in the table's colours; `lit` draws every lamp lit.
// In the colours of the further palette `palette` when one is named.
std::vector<uint8_t> picture_rgb(const Compiled& c, bool lit, const std::string& palette = "");
// The picture with each point in the colour of its role (walls, triggers, ...).
std::vector<uint8_t> roles_rgb(const Source& s, const Compiled& c);

}  // namespace tablec
