// Reading table sources and font files (the format is described in docs/table-data.md).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/quote.h"
#include "tools/tablec/model.h"

namespace tablec {

namespace {

namespace fs = std::filesystem;

// Opens the stream before checking the path, so a directory or a missing file gets the same
// message. Binary mode keeps any '\r'; `text` and `parse_font_text` strip it per line.
std::string read_file(const std::string& path) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (!in || !fs::is_regular_file(path, ec)) throw SourceError(path + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The tokens of one logical line. `quoted` runs parallel to `tok` and marks tokens that came from
// "...", which lets `text` tell a quoted string from a bare word. `where` is "path:line" of the
// first physical line.
struct Line {
    std::vector<std::string> tok;
    std::vector<bool> quoted;
    std::string where;
};

// Splits a line into tokens: whitespace separates, "..." is one token, and a '#' that
// starts a token and is followed by a blank (or ends the line) starts a comment.
Line tokenize(const std::string& text, const std::string& where) {
    Line l;
    l.where = where;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(uint8_t(c))) {
            ++i;
            continue;
        }
        if (c == '#' && (i + 1 >= text.size() || std::isspace(uint8_t(text[i + 1])))) break;
        // Quoted text has no escapes and ends at the next '"'. A pair of quotes gives an empty
        // token that is still marked quoted.
        if (c == '"') {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos) throw SourceError(where + ": unterminated text");
            l.tok.push_back(text.substr(i + 1, end - i - 1));
            l.quoted.push_back(true);
            i = end + 1;
            continue;
        }
        // An unquoted word runs to the next blank even across a '"', so a quote inside a word
        // opens no text.
        size_t j = i;
        while (j < text.size() && !std::isspace(uint8_t(text[j]))) ++j;
        l.tok.push_back(text.substr(i, j - i));
        l.quoted.push_back(false);
        i = j;
    }
    return l;
}

// Every number of a source lies within ±kNumberLimit: far off the 320×400 picture, yet small
// enough that the drawing arithmetic stays defined and its loops stay short.
constexpr long kNumberLimit = 100000;

// `too_big` (when given) tells a number beyond the limit from text that is no number.
bool parse_int(const std::string& t, long& out, bool* too_big = nullptr) {
    // Clears the flag first, so a caller can tell "too big" from "not a number" after any false
    // return.
    if (too_big) *too_big = false;
    if (t.empty()) return false;
    std::string s = t;
    bool neg = false;
    if (s[0] == '-') {
        neg = true;
        s = s.substr(1);
    }
    if (s.empty()) return false;
    int base = 10;
    // A trailing h or H marks hexadecimal: "1Fh" reads as 31. The size test stops a lone "h" from
    // being taken as an empty hex number.
    if (s.size() > 1 && (s.back() == 'h' || s.back() == 'H')) {
        base = 16;
        s.pop_back();
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s = s.substr(2);
    }
    if (s.empty()) return false;
    for (char c : s)
        if (base == 10 ? !std::isdigit(uint8_t(c)) : !std::isxdigit(uint8_t(c))) return false;
    // Counts significant digits only, so leading zeros ("00000000000007") still read. Any number
    // with more than 12 of them is treated as over the limit before std::stol could overflow.
    const size_t digits = s.size() - std::min(s.find_first_not_of('0'), s.size());
    const long v = digits > 12 ? kNumberLimit + 1 : std::stol(s, nullptr, base);
    // The limit is checked on the magnitude before the sign is applied, so the range is symmetric:
    // -100000 to 100000.
    if (v > kNumberLimit) {
        if (too_big) *too_big = true;
        return false;
    }
    out = neg ? -v : v;
    return true;
}

// Tries the integer forms first, so hex and "h" values work wherever a decimal is allowed. Only
// then does it fall back to std::strtod for fractions such as "2.5".
bool parse_num(const std::string& t, double& out, bool* too_big = nullptr) {
    long v;
    if (parse_int(t, v, too_big)) {
        out = double(v);
        return true;
    }
    // An integer that was only too big is reported as such and not reread by strtod.
    if (too_big && *too_big) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    // strtod must use up the whole token, so "3px" is refused. NaN is refused here. An infinity
    // fails the limit check below and is reported as out of range.
    if (t.empty() || !end || *end != 0 || std::isnan(out)) return false;
    if (std::fabs(out) > double(kNumberLimit)) {
        if (too_big) *too_big = true;
        return false;
    }
    return true;
}

// Fills one Source, statement by statement, in file order. Later statements can depend on earlier
// ones: `table` must come first, names before their use, lamp styles before lamps, and `lamps`
// before `attract`.
class Parser {
public:
    explicit Parser(Source& s) : s_(s) {}

    // Reads a source file; `from` is the include statement that names it. A file is read
    // once: however its name is written, a second include (a loop too) is refused.
    void file(const std::string& path, const Line* from = nullptr) {
        // A file is identified by its weakly canonical path, so "a/../b.tbl" and "b.tbl" count as
        // the same file. If canonicalising fails, the path as written is used.
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(path, ec);
        const std::string id = ec ? path : real.string();
        // The first-time check comes before reading. That way an include loop stops at its second
        // visit and does not recurse.
        if (std::find(read_.begin(), read_.end(), id) != read_.end()) {
            if (from) fail(*from, path + " is included twice");
            throw SourceError(path + ": included twice");
        }
        std::string content;
        try {
            content = read_file(path);
        } catch (const SourceError& e) {
            // With an include statement at hand, the read error is reported at that statement's
            // file and line, not at the path alone.
            if (from) fail(*from, e.what());
            throw;
        }
        // A file is recorded only after it has been read. A failed read leaves `read_` and
        // `s_.files` unchanged.
        read_.push_back(id);
        s_.files.push_back(path);
        text(content, path);
    }

    // Splits the content into physical lines first. Bitmaps need the raw lines that follow their
    // statement, and continuation lines are joined by index.
    void text(const std::string& content, const std::string& path) {
        std::vector<std::string> lines;
        std::istringstream in(content);
        std::string ln;
        while (std::getline(in, ln)) {
            if (!ln.empty() && ln.back() == '\r') ln.pop_back();
            lines.push_back(ln);
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string joined = lines[i];
            const size_t first = i;
            // A trailing backslash joins the next line with a blank between them. A backslash on
            // the last line stays in place.
            while (!joined.empty() && joined.back() == '\\' && i + 1 < lines.size()) {
                joined.pop_back();
                joined += " " + lines[++i];
            }
            // Messages for a joined statement name its first physical line (counted from 1).
            const std::string where = path + ":" + std::to_string(first + 1);
            const size_t nb = joined.find_first_not_of(" \t");
            // A line whose first non-blank is '#' is skipped whole, even when no blank follows the
            // '#'. This is looser than the in-line comment rule in `tokenize`.
            if (nb == std::string::npos || joined[nb] == '#') continue;
            Line l = tokenize(joined, where);
            if (l.tok.empty()) continue;
            // `bitmap` returns the index of its last row, so the loop's ++i resumes on the line
            // after the picture.
            if (l.tok[0] == "bitmap") {
                i = bitmap(l, lines, i + 1, path);
                continue;
            }
            statement(l, path);
        }
    }

private:
    // Held by reference: the Source passed to the constructor must outlive the parser.
    Source& s_;
    std::vector<std::string> read_;  // the files read, by their canonical names

    // Being [[noreturn]] lets `role` and `font_index` end on a call to `fail` with no return
    // statement.
    [[noreturn]] void fail(const Line& l, const std::string& msg) { throw SourceError(l.where + ": " + msg); }

    // `n` counts tokens including the keyword, so need(l, 3) means the keyword and two values.
    void need(const Line& l, size_t n) {
        if (l.tok.size() < n) fail(l, "'" + l.tok[0] + "' needs more values");
    }

    // Reports the offending token quoted, and says whether it was over the limit or not a number
    // at all.
    long integer(const Line& l, const std::string& t) {
        long v;
        bool too_big;
        if (!parse_int(t, v, &too_big))
            fail(l, (too_big ? "number out of range: " : "not a number: ") + host::quote_token(t));
        return v;
    }

    double number(const Line& l, const std::string& t) {
        double v;
        bool too_big;
        if (!parse_num(t, v, &too_big))
            fail(l, (too_big ? "number out of range: " : "not a number: ") + host::quote_token(t));
        return v;
    }

    // Colours are palette indices 0-255, written in any integer form ("255", "FFh", "0xFF").
    int colour(const Line& l, const std::string& t) {
        long v = integer(l, t);
        if (v < 0 || v > 255) fail(l, "colour out of range: " + host::quote_token(t));
        return int(v);
    }

    // A name from a `name` statement wins over numeric parsing. Otherwise "LO-HI" or a single
    // colour is read: "10h-1Fh" gives 16 to 31. The dash search starts at index 1 so a leading
    // minus is not taken as the separator; "-5" then fails the colour range.
    ColourRange colours(const Line& l, const std::string& t) {
        auto it = s_.names.find(t);
        if (it != s_.names.end()) return it->second;
        const size_t dash = t.find('-', 1);
        ColourRange r;
        if (dash != std::string::npos) {
            r.lo = colour(l, t.substr(0, dash));
            r.hi = colour(l, t.substr(dash + 1));
        } else {
            r.lo = r.hi = colour(l, t);
        }
        if (r.hi < r.lo) fail(l, "colour range runs backwards: " + host::quote_token(t));
        return r;
    }

    // Splits at the first comma; both parts may be fractions or hex.
    Pt point(const Line& l, const std::string& t) {
        const size_t comma = t.find(',');
        if (comma == std::string::npos) fail(l, "not a point x,y: " + host::quote_token(t));
        return {number(l, t.substr(0, comma)), number(l, t.substr(comma + 1))};
    }

    // A non-throwing test. The shape readers use it to find where a run of points ends and the
    // options begin.
    static bool is_point(const std::string& t) {
        const size_t comma = t.find(',');
        if (comma == std::string::npos || comma == 0 || comma + 1 >= t.size()) return false;
        double a, b;
        return parse_num(t.substr(0, comma), a) && parse_num(t.substr(comma + 1), b);
    }

    // "rN", "wN" and similar prefixed values.
    bool prefixed(const Line& l, const std::string& t, char p, double& v) {
        // The prefix letter is followed directly by a number: "r12" or "w1.5". A non-number after
        // it returns false so the caller can try other readings. Only a number over the limit is
        // an error here.
        if (t.size() < 2 || t[0] != p) return false;
        bool too_big;
        if (parse_num(t.substr(1), v, &too_big)) return true;
        if (too_big) fail(l, "number out of range: " + host::quote_token(t));
        return false;
    }

    // Reads the three tokens starting at `at`. Callers must have checked that they exist.
    std::array<int, 3> rgb(const Line& l, size_t at) {
        std::array<int, 3> c{};
        for (int k = 0; k < 3; ++k) {
            const long v = integer(l, l.tok[at + size_t(k)]);
            if (v < 0 || v > 255) fail(l, "colour component out of range");
            c[size_t(k)] = int(v);
        }
        return c;
    }

    // While a `palette NAME` statement is in force, colours are appended to that palette's list
    // and the table palette stays untouched. Only table colours are marked in `palette_set`.
    void set_palette(int i, const std::array<int, 3>& c) {
        if (s_.palette_target >= 0) {
            s_.palettes[size_t(s_.palette_target)].colours.push_back(
                {i, {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])}});
            return;
        }
        for (int k = 0; k < 3; ++k) s_.palette[size_t(i)][size_t(k)] = uint8_t(c[size_t(k)]);
        s_.palette_set.set(size_t(i));
    }

    Role role(const Line& l, const std::string& t) {
        if (t == "decor") return Role::Decor;
        if (t == "wall") return Role::Wall;
        if (t == "hook") return Role::Hook;
        if (t == "rail") return Role::Rail;
        if (t == "overlay") return Role::Overlay;
        if (t == "trigger") return Role::Trigger;
        fail(l, "unknown role: " + host::quote_token(t) + " (decor, wall, hook, rail, overlay, trigger)");
    }

    // 0, 1 and 2 match the order in which `parse_fonts` loads large, medium and small.
    int font_index(const Line& l, const std::string& t) {
        if (t == "large") return 0;
        if (t == "medium") return 1;
        if (t == "small") return 2;
        fail(l, "unknown font: " + host::quote_token(t) + " (large, medium, small)");
    }

    // Options after a shape's geometry.
    void shape_options(const Line& l, size_t i, Shape& sh) {
        // Options may come in any order. A later shade keyword replaces an earlier one, while
        // dither and reverse only add to it.
        while (i < l.tok.size()) {
            const std::string& t = l.tok[i];
            double v;
            if (t == "flat") {
                sh.shade.kind = Shade::Flat;
            } else if (t == "tube") {
                sh.shade.kind = Shade::Tube;
            } else if (t == "dome") {
                sh.shade.kind = Shade::Dome;
            } else if (t == "noise") {
                sh.shade.kind = Shade::Noise;
            } else if (t == "dither") {
                sh.shade.dither = true;
            } else if (t == "reverse") {
                sh.shade.reverse = true;
            } else if (t == "closed") {
                sh.closed = true;
            } else if (t == "centre") {
                sh.centre = true;
            } else if (t == "linear") {
                // linear A B: the first colour of the range at point A and the last at point B.
                need(l, i + 3);
                sh.shade.kind = Shade::Linear;
                sh.shade.a = point(l, l.tok[i + 1]);
                sh.shade.b = point(l, l.tok[i + 2]);
                i += 2;
            } else if (t == "radial") {
                // radial C rN: centre C and radius N.
                need(l, i + 3);
                sh.shade.kind = Shade::Radial;
                sh.shade.a = point(l, l.tok[i + 1]);
                if (!prefixed(l, l.tok[i + 2], 'r', sh.shade.r)) fail(l, "radial needs rN");
                i += 2;
            } else if (t == "bevel") {
                // The bevel width is kept in `shade.r`, the same field the radial radius uses.
                need(l, i + 2);
                sh.shade.kind = Shade::Bevel;
                if (!prefixed(l, l.tok[i + 1], 'w', sh.shade.r)) fail(l, "bevel needs wN");
                i += 1;
            } else if (prefixed(l, t, 's', v) && sh.kind == Shape::Text) {
                // Scale is a whole multiple from 1 to 16; a fraction is truncated by the int
                // conversion.
                if (v < 1 || v > 16) fail(l, "text scale out of range 1-16: " + host::quote_token(t));
                sh.scale = int(v);
            } else if (t.rfind("spacing", 0) == 0 && sh.kind == Shape::Text) {
                // The number follows the word directly, as in "spacing2" or "spacing-1". Such a
                // token first reaches the 's' test above, where "pacing2" is no number, so it
                // falls through to here.
                const double sp = number(l, t.substr(7));
                if (std::fabs(sp) > kW) fail(l, "text spacing out of range: " + host::quote_token(t));
                sh.spacing = int(sp);
            } else {
                fail(l, "unknown option: " + host::quote_token(t));
            }
            // Each option steps past its own token; options with values have already moved `i`
            // past those.
            ++i;
        }
    }

    // The geometry of a shape whose kind is the token before `at`: sets its kind and points
    // and returns the index of the first option token.
    size_t geometry(const Line& l, const std::string& kind, size_t at, Shape& sh) {
        // For rect, poly, arc, circle, ellipse and text, `i` moves past the geometry. For a kind
        // not named here it stays at `at`.
        size_t i = at;
        if (kind == "rect") {
            // rect CORNER SIZE: the second point is a width and height, not the opposite corner.
            need(l, at + 2);
            sh.kind = Shape::Rect;
            sh.pts = {point(l, l.tok[at]), point(l, l.tok[at + 1])};
            i = at + 2;
        } else if (kind == "poly" || kind == "line") {
            sh.kind = kind == "poly" ? Shape::Poly : Shape::Line;
            if (sh.kind == Shape::Line) {
                // A line takes its width token before its points, so "line wall C w2 0,0 10,0".
                if (!prefixed(l, l.tok[at], 'w', sh.width)) fail(l, "line needs a width wN");
                i = at + 1;
            }
            while (i < l.tok.size() && is_point(l.tok[i])) sh.pts.push_back(point(l, l.tok[i++]));
            // A polygon needs at least three points and a line at least two.
            if (sh.pts.size() < (sh.kind == Shape::Poly ? 3u : 2u)) fail(l, kind + " needs more points");
        } else if (kind == "arc") {
            // An arc becomes a Line shape: its points are sampled here and no arc is stored.
            need(l, at + 5);
            sh.kind = Shape::Line;
            if (!prefixed(l, l.tok[at], 'w', sh.width)) fail(l, "arc needs a width wN");
            const Pt c = point(l, l.tok[at + 1]);
            double r;
            if (!prefixed(l, l.tok[at + 2], 'r', r)) fail(l, "arc needs a radius rN");
            const double a0 = number(l, l.tok[at + 3]), a1 = number(l, l.tok[at + 4]);
            // About one point every two along the arc, and never more steps than a long arc needs.
            const double want = std::ceil(std::fabs(a1 - a0) * std::fabs(r) / 180.0 * 3.14159 / 2.0);
            // The step count is about half the arc's length. For r40 over 0 to 90 degrees,
            // 90·40/180·π/2 ≈ 31.4, so 32 steps and 33 points. A count below 2 or above 4096 is
            // clamped.
            const int steps = int(std::clamp(want, 2.0, 4096.0));
            for (int k = 0; k <= steps; ++k) {
                // Degrees, with y growing downward, so a growing angle turns clockwise on the
                // picture.
                const double a = (a0 + (a1 - a0) * k / steps) * 3.14159265358979 / 180.0;
                sh.pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
            }
            i = at + 5;
        } else if (kind == "circle") {
            need(l, at + 2);
            sh.kind = Shape::Circle;
            sh.pts = {point(l, l.tok[at])};
            if (!prefixed(l, l.tok[at + 1], 'r', sh.r)) fail(l, "circle needs a radius rN");
            i = at + 2;
        } else if (kind == "ellipse") {
            need(l, at + 2);
            sh.kind = Shape::Ellipse;
            sh.pts = {point(l, l.tok[at])};
            const std::string& rt = l.tok[at + 1];
            // The radii may be written "rX,Y" or plain "X,Y".
            const Pt r = point(l, rt[0] == 'r' ? rt.substr(1) : rt);
            sh.r = r.x;
            sh.r2 = r.y;
            i = at + 2;
        } else if (kind == "text") {
            need(l, at + 3);
            sh.kind = Shape::Text;
            sh.font = font_index(l, l.tok[at]);
            sh.pts = {point(l, l.tok[at + 1])};
            // A bare word is refused here, so the text must be quoted.
            if (!l.quoted[at + 2]) fail(l, "text needs a \"quoted text\"");
            sh.text = l.tok[at + 2];
            i = at + 3;
        }
        return i;
    }

    // Statement form: KIND ROLE COLOURS GEOMETRY [OPTIONS]. need(l, 4) ensures at least one
    // geometry token exists before `geometry` reads it.
    void shape(const Line& l) {
        need(l, 4);
        Shape sh;
        sh.where = l.where;
        const std::string& kind = l.tok[0];
        sh.role = role(l, l.tok[1]);
        sh.colours = colours(l, l.tok[2]);
        const size_t i = geometry(l, kind, 3, sh);
        shape_options(l, i, sh);
        s_.shapes.push_back(sh);
    }

    // "1-10,16-40,47-61"
    std::vector<int> number_list(const Line& l, const std::string& t) {
        // Expands "1-3,7" to 1, 2, 3, 7. The dash search starts at index 1 so a negative first
        // number is kept whole. An empty part, as in "1,,2", fails as not a number.
        std::vector<int> out;
        std::stringstream ss(t);
        std::string part;
        while (std::getline(ss, part, ',')) {
            const size_t dash = part.find('-', 1);
            long a = integer(l, part.substr(0, dash)), b = a;
            if (dash != std::string::npos) b = integer(l, part.substr(dash + 1));
            if (b < a) fail(l, "list range runs backwards: " + part);
            // Both ends are within the number limit, so one range adds at most about 200001
            // entries.
            for (long k = a; k <= b; ++k) out.push_back(int(k));
        }
        return out;
    }

    // Form: lamp N STYLE KIND GEOMETRY [label T] [font F] [map C] [bevel W]. The style must
    // already be defined by a `lampstyle` statement.
    void lamp(const Line& l) {
        need(l, 5);
        Lamp lp;
        lp.where = l.where;
        lp.number = int(integer(l, l.tok[1]));
        lp.style = l.tok[2];
        if (!s_.lamp_styles.count(lp.style)) fail(l, "unknown lamp style: " + lp.style);
        Shape& sh = lp.shape;
        const std::string& kind = l.tok[3];
        if (kind != "circle" && kind != "ellipse" && kind != "rect" && kind != "poly")
            fail(l, "unknown lamp shape: " + host::quote_token(kind) + " (circle, ellipse, rect, poly)");
        // Lamps share the shape reader but allow only closed kinds, so `shape_options` is not
        // used; lamp options are read below.
        size_t i = geometry(l, kind, 4, sh);
        while (i < l.tok.size()) {
            const std::string& t = l.tok[i];
            if (t == "label") {
                need(l, i + 2);
                lp.label = l.tok[i + 1];
                i += 2;
            } else if (t == "font") {
                need(l, i + 2);
                lp.label_font = font_index(l, l.tok[i + 1]);
                i += 2;
            } else if (t == "map") {
                need(l, i + 2);
                lp.map_colour = colour(l, l.tok[i + 1]);
                i += 2;
            } else if (t == "bevel") {
                need(l, i + 2);
                // Read as an integer, unlike the fractional bevel width that shape options allow.
                lp.bevel = double(integer(l, l.tok[i + 1]));
                if (lp.bevel < 1 || lp.bevel > 16) fail(l, "a lamp's bevel is 1-16 points wide");
                if (kind == "circle" || kind == "ellipse") fail(l, "a round lamp insert is a dome; bevel is for rect and poly");
                i += 2;
            } else {
                fail(l, "unknown lamp option: " + host::quote_token(t));
            }
        }
        // The lamp number is not checked for range or duplicates here.
        s_.lamps.push_back(lp);
    }

    // Settings are KEY VALUE pairs in any order, except `box`, which takes two values. Pivot,
    // base, angles, box and body are required; the others keep their defaults.
    void flipper(const Line& l) {
        need(l, 2);
        Flipper f;
        f.where = l.where;
        f.name = l.tok[1];
        bool got_pivot = false, got_base = false, got_box = false, got_angles = false, got_body = false;
        // By default angles 0-9 each use their own outline and angle 10 reuses the outline of 9.
        for (int a = 0; a < 11; ++a) f.shape_angle[size_t(a)] = std::min(a, 9);
        // The four frames show angles 0, 2, 5 and 9 unless `frames` replaces them.
        f.frame_angle = {0, 2, 5, 9};
        size_t i = 2;
        auto pair = [&](const std::string& t) { return point(l, t); };
        while (i < l.tok.size()) {
            const std::string& key = l.tok[i];
            // Checks that the key has a value before reading it.
            need(l, i + 2);
            const std::string& val = l.tok[i + 1];
            if (key == "pivot") {
                f.pivot = pair(val);
                got_pivot = true;
            } else if (key == "base") {
                const Pt p = pair(val);
                f.base_x = int(p.x);
                f.base_y = int(p.y);
                got_base = true;
            } else if (key == "length") {
                f.length = number(l, val);
            } else if (key == "radius") {
                const Pt p = pair(val);
                f.r_pivot = p.x;
                f.r_tip = p.y;
            } else if (key == "angles") {
                const Pt p = pair(val);
                f.angle_up = p.x;
                f.angle_rest = p.y;
                got_angles = true;
            } else if (key == "box") {
                // box POS SIZE: the extra ++i skips the size token, since the i += 2 below only
                // covers the key and POS.
                need(l, i + 3);
                const Pt p = pair(val), sz = pair(l.tok[i + 2]);
                f.box_x = int(p.x);
                f.box_y = int(p.y);
                f.box_w = int(sz.x);
                f.box_h = int(sz.y);
                got_box = true;
                ++i;
            } else if (key == "body") {
                f.body = colours(l, val);
                got_body = true;
            } else if (key == "rim") {
                f.rim = colours(l, val);
            } else if (key == "palette") {
                if (val == "left") f.palette_side = 0;
                else if (val == "right") f.palette_side = 1;
                else fail(l, "a palette flipper takes the left or the right colours");
            } else if (key == "shapes" || key == "frames") {
                // Both lists use the "1-10,16" form. `shapes` must give exactly 11 entries, one
                // per angle 0-10, and `frames` exactly 4.
                std::vector<int> v = number_list(l, val);
                if (key == "shapes") {
                    if (v.size() != 11) fail(l, "shapes needs 11 angles (one per angle 0-10)");
                    for (size_t k = 0; k < 11; ++k) f.shape_angle[k] = v[k];
                } else {
                    if (v.size() != 4) fail(l, "frames needs 4 angles");
                    for (size_t k = 0; k < 4; ++k) f.frame_angle[k] = v[k];
                }
                // The range is checked after copying. A failure throws, so a flipper with a bad
                // angle is never stored.
                for (int a : v)
                    if (a < 0 || a > 10) fail(l, "flipper angle out of range 0-10");
            } else {
                fail(l, "unknown flipper setting: " + host::quote_token(key));
            }
            i += 2;
        }
        // Checked after all settings are read, so the required ones may come in any order.
        if (!got_pivot || !got_base || !got_box || !got_angles || !got_body)
            fail(l, "a flipper needs pivot, base, angles, box and body");
        // A Sprite stores four points per byte column (px >> 2), so the frame box must start and
        // span whole columns of four.
        if (f.box_x % 4 != 0 || f.box_w % 4 != 0) fail(l, "a flipper box starts and ends on a multiple of 4 points");
        if (f.box_x < 0 || f.box_y < 0 || f.box_w <= 0 || f.box_h <= 0 || f.box_x + f.box_w > kW ||
            f.box_y + f.box_h > kH)
            fail(l, "the flipper box lies off the picture");
        if (f.base_x < 0 || f.base_x >= kW || f.base_y < 0 || f.base_y >= kH) fail(l, "the flipper base lies off the picture");
        if (!(f.length > 0 && f.r_pivot > 0 && f.r_tip > 0)) fail(l, "a flipper's length and radii are above 0");
        // A rim left at its default 0-0 takes the body colours.
        if (f.rim.count() == 0 || (f.rim.lo == 0 && f.rim.hi == 0)) f.rim = f.body;
        s_.flippers.push_back(f);
    }

    // Form: bitmap NAME W,H c=COLOUR ... followed by H raw lines of W characters each. Each
    // character is looked up in the legend.
    size_t bitmap(const Line& l, const std::vector<std::string>& lines, size_t next, const std::string& path) {
        need(l, 3);
        Bitmap b;
        b.where = l.where;
        const std::string name = l.tok[1];
        const Pt sz = point(l, l.tok[2]);
        b.w = int(sz.x);
        b.h = int(sz.y);
        // A bitmap may not be larger than the picture, kW by kH.
        if (b.w <= 0 || b.h <= 0 || b.w > kW || b.h > kH) fail(l, "bitmap size out of range");
        std::map<char, int> legend;
        for (size_t i = 3; i < l.tok.size(); ++i) {
            const std::string& t = l.tok[i];
            if (t.size() < 3 || t[1] != '=') fail(l, "legend entries are c=COLOUR: " + host::quote_token(t));
            // A legend entry that names a range keeps only its first colour. The legend key is the
            // single character before '='.
            legend[t[0]] = colours(l, t.substr(2)).lo;
        }
        for (int y = 0; y < b.h; ++y) {
            if (next + size_t(y) >= lines.size()) fail(l, "bitmap ends early");
            std::string row = lines[next + size_t(y)];
            const size_t nb = row.find_first_not_of(" \t");
            // Leading blanks and tabs, and trailing blanks, are dropped, so the rows may be
            // indented.
            row = nb == std::string::npos ? "" : row.substr(nb);
            while (!row.empty() && (row.back() == ' ' || row.back() == '\r')) row.pop_back();
            // Row errors name the row's own line, not the bitmap statement.
            if (int(row.size()) != b.w)
                throw SourceError(path + ":" + std::to_string(next + size_t(y) + 1) + ": bitmap row of " +
                                  std::to_string(row.size()) + " points, " + std::to_string(b.w) + " expected");
            for (char c : row) {
                auto it = legend.find(c);
                if (it == legend.end())
                    throw SourceError(path + ":" + std::to_string(next + size_t(y) + 1) + ": '" + std::string(1, c) +
                                      "' is not in the legend");
                b.px.push_back(uint8_t(it->second));
            }
        }
        s_.bitmaps[name] = b;
        // The index of the last row consumed; the caller's loop steps past it.
        return next + size_t(b.h) - 1;
    }

    // Dispatches on the first token; a keyword not listed below is refused.
    void statement(const Line& l, const std::string& path) {
        const std::string& k = l.tok[0];
        // `table` must be first: later checks, such as the element band, read the profile it
        // selects.
        if (k != "table" && !s_.profile) fail(l, "the first statement is 'table NAME'");
        if (k == "table") {
            need(l, 2);
            if (s_.profile) fail(l, "'table' given twice");
            s_.profile = find_profile(l.tok[1]);
            if (!s_.profile) fail(l, "unknown table: " + l.tok[1]);
            s_.name = l.tok[1];
        } else if (k == "include") {
            need(l, 2);
            // An include path is resolved against the including file's directory, not the working
            // directory.
            file((fs::path(path).parent_path() / l.tok[1]).string(), &l);
        } else if (k == "colour") {
            need(l, 5);
            set_palette(colour(l, l.tok[1]), rgb(l, 2));
        } else if (k == "ramp") {
            // ramp RANGE R G B R G B ...: at least two colour stops, spread evenly across the
            // range.
            need(l, 8);
            const ColourRange r = colours(l, l.tok[1]);
            std::vector<std::array<int, 3>> stops;
            for (size_t i = 2; i + 2 < l.tok.size(); i += 3) stops.push_back(rgb(l, i));
            // A token count that does not divide into whole stops is refused, even though the loop
            // above has already read the complete stops.
            if ((l.tok.size() - 2) % 3 != 0 || stops.size() < 2) fail(l, "ramp needs two or more R G B stops");
            const int n = r.count();
            for (int i = 0; i < n; ++i) {
                // Maps colour i onto the stop scale. For 5 colours and 3 stops, i = 3 gives t =
                // 1.5, so seg 1 and f 0.5, halfway between stops 1 and 2. The last colour gives t
                // = 2, and seg is capped at 1 with f 1, landing exactly on the last stop.
                const double t = n == 1 ? 0.0 : double(i) / (n - 1) * double(stops.size() - 1);
                const size_t seg = std::min(stops.size() - 2, size_t(t));
                const double f = t - double(seg);
                std::array<int, 3> c{};
                for (size_t k = 0; k < 3; ++k)
                    c[k] = int(std::lround(stops[seg][k] + (stops[seg + 1][k] - stops[seg][k]) * f));
                set_palette(r.lo + i, c);
            }
        } else if (k == "palette") {
            need(l, 2);
            const std::string& n = l.tok[1];
            // `palette NAME` selects where later colour and ramp statements write; `palette table`
            // switches back to the table palette.
            if (l.tok.size() > 2) fail(l, "palette NAME (or palette table)");
            if (n == "table") {
                s_.palette_target = -1;
            } else {
                if (n.size() > 40 || !std::all_of(n.begin(), n.end(), [](char ch) {
                        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
                    }))
                    fail(l, "a palette name is letters, digits and _ (at most 40)");
                auto it = std::find_if(s_.palettes.begin(), s_.palettes.end(),
                                       [&](const ExtraPalette& p) { return p.name == n; });
                if (it == s_.palettes.end()) {
                    // Naming an existing palette selects it again without counting against the
                    // limit of 16.
                    if (s_.palettes.size() >= 16) fail(l, "at most 16 further palettes");
                    s_.palettes.push_back({n, l.where, {}});
                    it = s_.palettes.end() - 1;
                }
                s_.palette_target = int(it - s_.palettes.begin());
            }
        } else if (k == "name") {
            need(l, 3);
            // A later `name` with the same word replaces the earlier range. Names only apply to
            // statements that come after them.
            s_.names[l.tok[1]] = colours(l, l.tok[2]);
        } else if (k == "element") {
            need(l, 3);
            Element e;
            e.colour = colour(l, l.tok[1]);
            e.name = l.tok[2];
            e.optional = l.tok.size() > 3 && l.tok[3] == "optional";
            e.where = l.where;
            // Element colours must lie in the profile's trigger band and also between its lowest
            // trigger and the end of its jump table, capped at 255.
            if (e.colour < s_.profile->lowest_trigger || e.colour > std::min(255, s_.profile->jump_end) ||
                !s_.profile->trigger_band().test(size_t(e.colour)))
                fail(l, "element colour outside the table's trigger band and jump table");
            // A second element with the same colour replaces the first.
            s_.elements[e.colour] = e;
        } else if (k == "rect" || k == "poly" || k == "line" || k == "arc" || k == "circle" || k == "ellipse" ||
                   k == "text") {
            shape(l);
        } else if (k == "lampstyle") {
            // lampstyle NAME with KEY VALUE pairs: `unlit` and `lit` each take a range, `label`
            // takes two colours (unlit then lit). need(l, 6) requires at least two settings.
            need(l, 6);
            LampStyle st;
            for (size_t i = 2; i < l.tok.size(); i += 2) {
                need(l, i + 2);
                if (l.tok[i] == "unlit") st.unlit = colours(l, l.tok[i + 1]);
                else if (l.tok[i] == "lit") st.lit = colours(l, l.tok[i + 1]);
                else if (l.tok[i] == "label") {
                    need(l, i + 3);
                    st.label_unlit = colour(l, l.tok[i + 1]);
                    st.label_lit = colour(l, l.tok[i + 2]);
                    // `label` has two values, so one extra step is added on top of the loop's +2.
                    ++i;
                } else fail(l, "unknown lamp style setting: " + l.tok[i]);
            }
            s_.lamp_styles[l.tok[1]] = st;
        } else if (k == "lamps") {
            need(l, 2);
            // Accepts 0 to 250 lamps; `attract` then requires a count above 0.
            s_.lamp_count = int(integer(l, l.tok[1]));
            if (s_.lamp_count < 0 || s_.lamp_count > 250) fail(l, "lamp count out of range");
        } else if (k == "lamp") {
            lamp(l);
        } else if (k == "attract") {
            if (s_.lamp_count == 0) fail(l, "'lamps N' comes before 'attract'");
            // Each `attract` statement starts again from all zeros, so a second one replaces the
            // first.
            s_.attract.assign(size_t(s_.lamp_count), 0);
            size_t end = size_t(s_.lamp_count);
            for (size_t i = 1; i + 1 < l.tok.size(); i += 2) {
                const std::string& key = l.tok[i];
                if (key == "end") {
                    end = size_t(integer(l, l.tok[i + 1]));
                    continue;
                }
                // Lamp states: 1 lit, 2 unlit, 3 blink. Lamps that are not listed stay 0.
                uint8_t state = key == "blink" ? 3 : key == "unlit" ? 2 : key == "lit" ? 1 : 0;
                if (!state) fail(l, "attract lists are blink, lit or unlit");
                for (int n : number_list(l, l.tok[i + 1])) {
                    if (n < 1 || n > s_.lamp_count) fail(l, "attract lamp out of range");
                    s_.attract[size_t(n - 1)] = state;
                }
            }
            // `end N` cuts the list to lamps 1..N after all the lists have been applied. With no
            // `end`, every lamp is kept.
            if (end < 1 || end > size_t(s_.lamp_count)) fail(l, "attract end out of range");
            s_.attract.resize(end);
        } else if (k == "flipper") {
            flipper(l);
        } else if (k == "palettelamps") {
            need(l, 2);
            s_.palette_lamp_colour = colour(l, l.tok[1]);
        } else if (k == "palettelamp") {
            // palettelamp LAMPS R G B [blink]: each listed lamp from 51 on gets the three shift
            // bytes, and the blink flag is the fourth byte.
            need(l, 5);
            std::array<uint8_t, 4> record{};
            for (size_t i = 0; i < 3; ++i) {
                const long v = integer(l, l.tok[2 + i]);
                if (v < 0 || v > 255) fail(l, "a palette lamp's shifts are bytes");
                record[i] = uint8_t(v);
            }
            if (l.tok.size() > 5) {
                if (l.tok[5] != "blink" || l.tok.size() > 6) fail(l, "palettelamp LAMPS R G B [blink]");
                record[3] = 1;
            }
            for (int n : number_list(l, l.tok[1])) {
                if (n < 51 || n > 250) fail(l, "palette lamps are lamps 51 and up");
                // Lamp 51 is index 0. The vectors grow to the highest lamp given, and any gaps
                // keep zero records marked not given.
                const size_t at = size_t(n - 51);
                if (s_.palette_lamps.size() <= at) {
                    s_.palette_lamps.resize(at + 1);
                    s_.palette_lamp_given.resize(at + 1, false);
                }
                // A lamp may be given only once, across all palettelamp statements.
                if (s_.palette_lamp_given[at]) fail(l, "palette lamp " + std::to_string(n) + " given twice");
                s_.palette_lamps[at] = record;
                s_.palette_lamp_given[at] = true;
            }
        } else if (k == "paletteflippers") {
            // Takes `flipper C` and `background C` in either order; need(l, 5) requires both pairs
            // to be present.
            need(l, 5);
            for (size_t i = 1; i + 1 < l.tok.size(); i += 2) {
                if (l.tok[i] == "flipper") s_.palette_flipper_entry = colour(l, l.tok[i + 1]);
                else if (l.tok[i] == "background") s_.palette_background_entry = colour(l, l.tok[i + 1]);
                else fail(l, "paletteflippers flipper C background C");
            }
            s_.palette_flippers_where = l.where;
        } else if (k == "plunger") {
            need(l, 7);
            Plunger& p = s_.plunger;
            p.present = true;
            p.where = l.where;
            const Pt at = point(l, l.tok[1]), sz = point(l, l.tok[2]);
            p.x = int(at.x);
            p.y = int(at.y);
            p.w = int(sz.x);
            p.h = int(sz.y);
            // Like a flipper box, the plunger's x and width are whole columns of four points.
            if (p.x % 4 || p.w % 4 || p.w <= 0 || p.h <= 0) fail(l, "the plunger starts and ends on a multiple of 4 points");
            // Its rod may reach below the last row (the engine stops drawing there).
            if (p.x < 0 || p.x + p.w > kW || p.y < 0 || p.y >= kH || p.h > kH) fail(l, "the plunger lies off the picture");
            for (size_t i = 3; i + 1 < l.tok.size(); i += 2) {
                if (l.tok[i] == "head") p.head = colours(l, l.tok[i + 1]);
                else if (l.tok[i] == "body") p.body = colours(l, l.tok[i + 1]);
                else fail(l, "unknown plunger setting: " + l.tok[i]);
            }
        } else if (k == "ball") {
            need(l, 2);
            s_.balls.push_back(colours(l, l.tok[1]));
            // Only the range's first colour is tested against 0.
            if (s_.balls.back().lo == 0) fail(l, "colour 0 is the ball's transparent colour");
        } else if (k == "digits") {
            // digits POS followed by 11 bitmap names, 0-9 and then blank. Tokens after the
            // eleventh name are not read.
            need(l, 13);
            const Pt at = point(l, l.tok[1]);
            s_.digits_x = int(at.x);
            s_.digits_y = int(at.y);
            if (s_.digits_x < 0 || s_.digits_x >= kW || s_.digits_y < 0 || s_.digits_y >= kH)
                fail(l, "the digits lie off the picture");
            s_.digits.assign(l.tok.begin() + 2, l.tok.begin() + 13);
        } else if (k == "sprites") {
            need(l, 3);
            const Pt at = point(l, l.tok[1]);
            s_.extra_x = int(at.x);
            s_.extra_y = int(at.y);
            if (s_.extra_x < 0 || s_.extra_x >= kW || s_.extra_y < 0 || s_.extra_y >= kH)
                fail(l, "the sprites lie off the picture");
            // Any number of bitmap names; whether they exist is not checked here.
            s_.extra.assign(l.tok.begin() + 2, l.tok.end());
        } else if (k == "animation") {
            need(l, 3);
            const Pt at = point(l, l.tok[1]);
            if (at.x < 0 || at.x >= kW || at.y < 0 || at.y >= kH) fail(l, "the animation frame lies off the picture");
            // Each animation statement adds a frame, in source order.
            s_.animation.push_back({int(at.x), int(at.y), l.tok[2], l.where});
        } else if (k == "pause") {
            need(l, 3);
            const Pt at = point(l, l.tok[1]);
            s_.pause_x = int(at.x);
            s_.pause_y = int(at.y);
            if (s_.pause_x < 0 || s_.pause_x >= kW || s_.pause_y < 0 || s_.pause_y >= kH)
                fail(l, "the pause picture lies off the picture");
            s_.pause = l.tok[2];
        } else if (k == "check") {
            need(l, 3);
            Check c;
            c.where = l.where;
            const std::string& kind = l.tok[1];
            // Only `free` and `colour` checks are read; the width and height keep their defaults.
            if (kind == "free") {
                c.kind = Check::Free;
                const Pt at = point(l, l.tok[2]);
                c.x = int(at.x);
                c.y = int(at.y);
                if (l.tok.size() > 3) c.what = l.tok[3];
            } else if (kind == "colour") {
                need(l, 4);
                c.kind = Check::Colour;
                const Pt at = point(l, l.tok[2]);
                c.x = int(at.x);
                c.y = int(at.y);
                c.colour = colour(l, l.tok[3]);
                if (l.tok.size() > 4) c.what = l.tok[4];
            } else {
                fail(l, "unknown check: " + host::quote_token(kind) + " (free, colour)");
            }
            s_.checks.push_back(c);
        } else {
            fail(l, "unknown statement: " + host::quote_token(k));
        }
    }
};

}  // namespace

// The entry point for a file on disk. Includes are followed, and a source that never gives `table`
// is refused.
Source parse_source(const std::string& path) {
    Source s;
    Parser p(s);
    p.file(path);
    if (!s.profile) throw SourceError(path + ": no 'table' statement");
    return s;
}

// Parses text held in memory. `path` is used for messages and as the directory that includes
// resolve against. The text itself is not added to `files`.
Source parse_source_text(const std::string& text, const std::string& path) {
    Source s;
    Parser p(s);
    p.text(text, path);
    if (!s.profile) throw SourceError(path + ": no 'table' statement");
    return s;
}

// A line-driven state machine. While `current` names a glyph and `row` is below `rows`, each
// non-blank line is one glyph row. Otherwise a line is a setting or a `glyph CODE` header.
Font parse_font_text(const std::string& text, const std::string& path) {
    Font f;
    std::istringstream in(text);
    std::string ln;
    int lineno = 0;
    int current = -1;
    int row = 0;
    std::vector<bool> seen;
    auto fail = [&](const std::string& msg) { throw SourceError(path + ":" + std::to_string(lineno) + ": " + msg); };
    while (std::getline(in, ln)) {
        ++lineno;
        if (!ln.empty() && ln.back() == '\r') ln.pop_back();
        const size_t nb = ln.find_first_not_of(" \t");
        if (nb == std::string::npos) continue;
        const std::string t = ln.substr(nb);
        // Inside a glyph, blank lines are skipped, but a line starting with '#' is a glyph row,
        // not a comment.
        if (current >= 0 && row < f.rows) {
            if (t.rfind("glyph", 0) == 0) fail("glyph ends early");
            std::string r = t;
            while (!r.empty() && r.back() == ' ') r.pop_back();
            if (int(r.size()) != f.columns) fail("glyph row of " + std::to_string(r.size()) + " points, " +
                                                 std::to_string(f.columns) + " expected");
            uint8_t bits = 0;
            for (int c = 0; c < f.columns; ++c) {
                // Column c sets bit 0x80 >> c, so the leftmost point is the top bit: "#.#" gives
                // 0xA0. This is why `columns` is at most 8.
                if (r[size_t(c)] == '#') bits |= uint8_t(0x80 >> c);
                else if (r[size_t(c)] != '.') fail("glyph rows hold '#' and '.' only");
            }
            // Glyph rows start at `current * bytes`. Bytes beyond `rows` stay zero.
            f.glyphs[size_t(current) * size_t(f.bytes) + size_t(row)] = bits;
            ++row;
            continue;
        }
        // Outside a glyph, any line starting with '#' is a comment; no blank is needed after it.
        if (t[0] == '#') continue;
        // Plain words: a glyph line may end with the character itself, quotes included.
        Line l;
        {
            std::istringstream words(t);
            std::string w;
            while (words >> w) l.tok.push_back(w);
        }
        // Lines are split on white space only, with no quoting, so a glyph line may carry the
        // character itself, quotes included, after its code.
        if (l.tok.empty()) continue;  // a line of other white space (a form feed)
        const std::string& k = l.tok[0];
        long v = 0;
        auto value = [&](size_t i) {
            bool too_big = false;
            if (l.tok.size() <= i || !parse_int(l.tok[i], v, &too_big))
                fail("'" + k + (too_big ? "' number out of range" : "' needs a number"));
            return int(v);
        };
        // A setting within its bounds, and before the first glyph (the glyphs are laid out by them).
        auto setting = [&](int lo, int hi) {
            // Settings are refused once the glyph array exists, because the array's layout depends
            // on them.
            if (!f.glyphs.empty()) fail("font settings come before the glyphs");
            const int n = value(1);
            if (n < lo || n > hi) fail("'" + k + "' out of range " + std::to_string(lo) + "-" + std::to_string(hi));
            return n;
        };
        if (k == "font") {
            if (l.tok.size() < 2) fail("font needs a name");
            f.name = l.tok[1];
        } else if (k == "columns") f.columns = setting(1, 8);
        else if (k == "rows") f.rows = setting(1, 16);
        else if (k == "bytes") f.bytes = setting(1, 16);
        else if (k == "advance") f.advance = setting(1, 255);
        else if (k == "first") f.first = setting(0, 255);
        else if (k == "count") f.count = setting(1, 256);
        else if (k == "glyph") {
            // The glyph array is sized from these settings. `bytes` below `rows` would let rows
            // spill into the next glyph, and first + count above 256 would pass the last code.
            if (f.count <= 0 || f.columns <= 0 || f.rows <= 0 || f.bytes < f.rows || f.first + f.count > 256)
                fail("font settings (columns, rows, bytes, count) come before the glyphs");
            if (f.glyphs.empty()) {
                // Allocated at the first glyph, with one flag per code to catch repeated or
                // missing glyphs.
                f.glyphs.assign(size_t(f.count) * size_t(f.bytes), 0);
                seen.assign(size_t(f.count), false);
            }
            if (current >= 0 && row < f.rows) fail("glyph ends early");
            const int code = value(1);
            if (code < f.first || code >= f.first + f.count) fail("glyph code outside the font");
            current = code - f.first;
            // Each code in first..first+count-1 is given exactly once; the loop after the file
            // finds any that are missing.
            if (seen[size_t(current)]) fail("glyph given twice");
            seen[size_t(current)] = true;
            row = 0;
        } else {
            fail("unknown font statement: " + host::quote_token(k));
        }
    }
    if (current >= 0 && row < f.rows) fail("glyph ends early");
    // Reports the first missing code in the "1Fh" form.
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) {
            std::ostringstream ss;
            ss << std::hex << std::uppercase << (f.first + int(i));
            throw SourceError(path + ": glyph " + ss.str() + "h is missing");
        }
    if (f.glyphs.empty()) throw SourceError(path + ": no glyphs");
    return f;
}

// The dot text draws each font with fixed metrics (display/dot_text.cpp): a font file must
// have them, or the text would read past a glyph or past the set.
void check_font_metrics(const Font& f, const std::string& path) {
    // Only fonts named large, medium or small are compared, against the fixed metrics below. A
    // font with any other name passes unchecked.
    struct Metrics {
        const char* name;
        int first, count, bytes, columns, rows, advance;
    };
    static constexpr Metrics kMetrics[] = {
        {"large", 0x20, 65, 8, 7, 7, 16},
        {"medium", 0x20, 64, 5, 5, 5, 11},
        {"small", 0x20, 64, 5, 4, 5, 8},
    };
    for (const Metrics& m : kMetrics) {
        // The whole set of metrics is given in the message, so one error shows every expected
        // value.
        if (f.name != m.name) continue;
        if (f.first != m.first || f.count != m.count || f.bytes != m.bytes || f.columns != m.columns ||
            f.rows != m.rows || f.advance != m.advance) {
            std::ostringstream ss;
            ss << path << ": the " << m.name << " font has first " << std::hex << std::uppercase << m.first << "h"
               << std::dec << ", count " << m.count << ", bytes " << m.bytes << ", columns " << m.columns << ", rows "
               << m.rows << ", advance " << m.advance;
            throw SourceError(ss.str());
        }
    }
}

std::vector<Font> parse_fonts(const std::string& dir) {
    std::vector<Font> out;
    // Loads in a fixed order, so index 0, 1, 2 is large, medium, small, matching `font_index` and
    // `Shape::font`. Each file's declared name must match its file name.
    for (const char* n : {"large", "medium", "small"}) {
        const std::string path = (fs::path(dir) / (std::string(n) + ".txt")).string();
        Font f = parse_font_text(read_file(path), path);
        if (f.name != n) throw SourceError(path + ": the font is named '" + f.name + "', expected '" + n + "'");
        check_font_metrics(f, path);
        out.push_back(std::move(f));
    }
    return out;
}

}  // namespace tablec
