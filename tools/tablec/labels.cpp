// The label check: how well each painted label stands out from what lies under it.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "tools/tablec/model.h"

namespace tablec {

namespace {

// Relative luminance of a palette entry (its 8-bit components taken as sRGB).
double luminance(const std::vector<uint8_t>& palette, int colour) {
    static constexpr double kWeight[3] = {0.2126, 0.7152, 0.0722};
    double l = 0;
    for (size_t k = 0; k < 3; ++k) {
        const double v = palette[size_t(colour) * 3 + k] / 255.0;
        l += kWeight[k] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return l;
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// A text drawn under a later one: the same text in the same font and size within a few
// points (a title's shadow or outline).
constexpr double kShadowReach = 4;
bool shadow_of(const Shape& under, const Shape& over) {
    return under.kind == Shape::Text && over.kind == Shape::Text && under.text == over.text && under.font == over.font &&
           under.scale == over.scale && under.spacing == over.spacing && under.centre == over.centre &&
           std::fabs(under.pts[0].x - over.pts[0].x) <= kShadowReach &&
           std::fabs(under.pts[0].y - over.pts[0].y) <= kShadowReach;
}

// The mean luminance of the points of `mask` in `picture`; NaN when there are none.
double mean_luminance(const std::vector<uint8_t>& picture, const std::vector<bool>& mask, const std::vector<uint8_t>& palette) {
    double sum = 0;
    int n = 0;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i]) {
            sum += luminance(palette, picture[i]);
            ++n;
        }
    return n ? sum / n : std::nan("");
}

Area bounds(const std::vector<bool>& mask) {
    Area a{kW, kH, 0, 0};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (mask[size_t(y) * kW + size_t(x)]) {
                a.x0 = std::min(a.x0, x);
                a.y0 = std::min(a.y0, y);
                a.x1 = std::max(a.x1, x + 1);
                a.y1 = std::max(a.y1, y + 1);
            }
    return a;
}

// The points of a character's glyph (none for a code outside the font).
int glyph_points(const Font& f, char ch) {
    int code = uint8_t(ch);
    if (code >= 0x61 && code <= 0x7A) code -= 0x20;  // as the dot text draws small letters
    const int k = code - f.first;
    int n = 0;
    if (k >= 0 && k < f.count)
        for (int r = 0; r < f.rows; ++r)
            n += std::popcount(unsigned(f.glyphs[size_t(k) * size_t(f.bytes) + size_t(r)] >> (8 - f.columns)));
    return n;
}

std::string ratio_text(double r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f:1", r);
    return buf;
}

std::string percent_text(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f%%", share * 100);
    return buf;
}

bool passes(const LabelContrast& l) { return l.ratio >= kLabelContrast && l.hidden <= kLetterHidden; }

}  // namespace

std::vector<LabelContrast> label_contrasts(const Source& s, const Compiled& c, const std::vector<Font>& fonts) {
    const size_t n = s.shapes.size(), points = size_t(kW) * kH;
    // The shapes alone, as the compiler draws them before the lamps, flippers and sprites:
    // where the finished picture differs, those lie over the shapes.
    std::vector<uint8_t> layer(points, 0);
    for (const Shape& sh : s.shapes) draw_shape(layer, sh, fonts);
    std::vector<bool> covered_later(points);
    for (size_t i = 0; i < points; ++i) covered_later[i] = c.picture[i] != layer[i];

    // Each shadow belongs to the last text it lies under.
    std::vector<int> face_of(n, -1);
    for (size_t j = 0; j < n; ++j)
        for (size_t i = j + 1; i < n; ++i)
            if (shadow_of(s.shapes[j], s.shapes[i])) face_of[j] = int(i);

    std::vector<LabelContrast> out;
    std::vector<uint8_t> scratch(points);
    for (size_t i = 0; i < n; ++i) {
        const Shape& face = s.shapes[i];
        if (face.kind != Shape::Text || face_of[i] >= 0) continue;
        LabelContrast lc{face.text, face.where, face.pts[0], 0, 1.0, ""};
        std::vector<bool> face_mask(points), both(points);
        draw_shape(scratch, face, fonts, &face_mask);
        draw_shape(scratch, face, fonts, &both);
        for (size_t j = 0; j < i; ++j)
            if (face_of[j] == int(i)) draw_shape(scratch, s.shapes[j], fonts, &both);
        const std::vector<bool> label_points = both;
        Area area = bounds(both);
        if (area.x1 <= area.x0) {  // nothing of it on the picture
            lc.hidden = 1;
            lc.letter = face.text.empty() ? ' ' : face.text[0];
            out.push_back(lc);
            continue;
        }
        area = {std::max(0, area.x0 - 1), std::max(0, area.y0 - 1), std::min(kW, area.x1 + 1), std::min(kH, area.y1 + 1)};
        // What the shapes after it hide of it, and the picture without it and its shadows
        // (on the label and a point around it).
        std::vector<bool> hidden = covered_later;
        std::vector<uint8_t> without(points, 0);
        for (size_t k = 0; k < n; ++k) {
            if (k == i || face_of[k] == int(i)) continue;
            draw_shape(without, s.shapes[k], fonts, nullptr, nullptr, &area);
            if (k > i) draw_shape(scratch, s.shapes[k], fonts, &hidden, nullptr, &area);
        }
        // A point of the label shows when nothing hides it and it stands off the ground at
        // it and beside it: what the player sees there, the label's own points (face and
        // shadows) taken away.
        auto ground = [&](int x, int y) {
            const size_t q = size_t(y) * kW + size_t(x);
            return luminance(c.palette, label_points[q] && !hidden[q] ? without[q] : c.picture[q]);
        };
        auto shows = [&](int x, int y) {
            if (hidden[size_t(y) * kW + size_t(x)]) return false;
            const double l = luminance(c.palette, c.picture[size_t(y) * kW + size_t(x)]);
            static constexpr int kAround[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : kAround) {
                const int nx = x + d[0], ny = y + d[1];
                if (nx >= 0 && nx < kW && ny >= 0 && ny < kH && contrast(l, ground(nx, ny)) < kPointContrast) return false;
            }
            return true;
        };
        // The letter that shows least: the share of its points that do not show (or lie off
        // the picture).
        const Font& font = fonts.at(size_t(face.font));
        const std::vector<int> columns = text_columns(face, font);
        for (size_t k = 0; k < face.text.size(); ++k) {
            Shape letter = face;
            letter.text = face.text.substr(k, 1);
            letter.pts = {{double(columns[k]), face.pts[0].y}};
            letter.centre = false;
            std::vector<bool> mask(points);
            draw_shape(scratch, letter, fonts, &mask, nullptr, &area);
            int seen = 0;
            for (int y = area.y0; y < area.y1; ++y)
                for (int x = area.x0; x < area.x1; ++x)
                    if (mask[size_t(y) * kW + size_t(x)] && shows(x, y)) ++seen;
            const int scale = std::max(1, face.scale);
            const int all = glyph_points(font, face.text[k]) * scale * scale;
            const double share = all ? 1.0 - double(seen) / all : 0.0;
            if (share > lc.hidden) {
                lc.hidden = share;
                lc.letter = face.text[k];
            }
        }
        for (size_t p = 0; p < points; ++p)
            if (hidden[p]) face_mask[p] = both[p] = false;
        const double lf = mean_luminance(layer, face_mask, c.palette);
        const double lg = mean_luminance(without, both, c.palette);
        if (!std::isnan(lf) && !std::isnan(lg)) lc.ratio = contrast(lf, lg);
        out.push_back(lc);
    }

    // Lamp labels, on their insert in each look that shows them.
    for (const Lamp& l : s.lamps) {
        if (l.label.empty()) continue;
        const LampStyle& st = s.lamp_styles.at(l.style);
        LabelContrast lc{l.label, l.where, l.shape.pts[0], l.number, 0, ""};
        bool shown = false;
        for (int lit = 0; lit <= 1; ++lit) {
            const int colour = lit ? st.label_lit : st.label_unlit;
            if (colour < 0) continue;
            std::vector<uint8_t> pic = c.picture;
            std::vector<bool> label_mask(points);
            draw_lamp_insert(pic, s, l, lit != 0, fonts, nullptr, &label_mask, false);
            const double lg = mean_luminance(pic, label_mask, c.palette);
            const double r = std::isnan(lg) ? 1.0 : contrast(luminance(c.palette, colour), lg);
            lc.ratio = shown ? std::min(lc.ratio, r) : r;
            lc.looks += std::string(lc.looks.empty() ? "" : ", ") + (lit ? "lit " : "unlit ") + ratio_text(r);
            shown = true;
        }
        if (shown) out.push_back(lc);
    }
    return out;
}

LabelReport check_labels(const std::vector<LabelContrast>& labels, const std::string& allow_path) {
    LabelReport rep;
    struct Entry {
        std::string text;
        int line;
    };
    std::vector<Entry> allowed;
    std::ifstream in(allow_path);
    std::string line;
    for (int no = 1; in && std::getline(in, line); ++no) {
        const size_t b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos || line[b] == '#') continue;
        const size_t e = line[b] == '"' ? line.find('"', b + 1) : std::string::npos;
        const size_t rest = e == std::string::npos ? e : line.find_first_not_of(" \t\r", e + 1);
        if (e == std::string::npos || (rest != std::string::npos && line[rest] != '#')) {
            rep.lines.push_back(allow_path + ":" + std::to_string(no) + ": not a \"LABEL\" line: " + line);
            rep.ok = false;
            continue;
        }
        allowed.push_back({line.substr(b + 1, e - b - 1), no});
    }
    auto listed = [&](const std::string& text) {
        return std::any_of(allowed.begin(), allowed.end(), [&](const Entry& a) { return a.text == text; });
    };
    int failing = 0, listed_failing = 0;
    for (const LabelContrast& l : labels) {
        if (passes(l)) continue;
        ++failing;
        const bool ok = listed(l.text);
        if (ok) ++listed_failing;
        else rep.ok = false;
        char at[64];
        std::snprintf(at, sizeof at, "%g,%g", l.at.x, l.at.y);
        std::string msg = l.where + ": " + (l.lamp ? "lamp " + std::to_string(l.lamp) + " label" : std::string("label")) +
                          " \"" + l.text + "\" at " + at + ": ";
        if (l.ratio < kLabelContrast) {
            msg += "contrast " + ratio_text(l.ratio);
            if (!l.looks.empty()) msg += " (" + l.looks + ")";
            msg += ", under 2:1";
        }
        if (l.hidden > kLetterHidden)
            msg += std::string(l.ratio < kLabelContrast ? "; " : "") + percent_text(l.hidden) + " of its \"" +
                   std::string(1, l.letter) + "\" does not show";
        if (ok) msg += " (in the list)";
        rep.lines.push_back(msg);
    }
    for (const Entry& a : allowed) {
        const std::string where = allow_path + ":" + std::to_string(a.line) + ": \"" + a.text + "\" ";
        double worst = 0;
        bool found = false, failing_now = false;
        for (const LabelContrast& l : labels)
            if (l.text == a.text) {
                worst = found ? std::min(worst, l.ratio) : l.ratio;
                found = true;
                failing_now = failing_now || !passes(l);
            }
        if (!found) {
            rep.lines.push_back(where + "is no label of the table: remove it from the list");
            rep.ok = false;
        } else if (!failing_now) {
            rep.lines.push_back(where + "passes now (" + ratio_text(worst) + "): remove it from the list");
            rep.ok = false;
        }
    }
    rep.lines.push_back(std::to_string(labels.size()) + " labels, " + std::to_string(failing) + " failing (" +
                        std::to_string(listed_failing) + " of them in the list)");
    return rep;
}

}  // namespace tablec
