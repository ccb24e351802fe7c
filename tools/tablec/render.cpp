// Compiling a table source: the picture drawn shape by shape with the colours checked
// against their roles, then the lamps, the flipper lines and frames, the plunger, the ball
// and the other sprites.
#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <sstream>

#include "display/table_data.h"
#include "tables/shared/palette_flippers.h"
#include "tools/tablec/model.h"

namespace tablec {

// Formats a colour number as upper-case hex with a trailing h, as the error messages below print
// it: 223 gives "DFh".
std::string hex(int c) {
    std::ostringstream ss;
    ss << std::hex << std::uppercase << c << "h";
    return ss.str();
}

namespace {

constexpr double kPi = 3.14159265358979;

// Light from the upper left, towards the viewer.
struct Light {
    double x = -0.45, y = -0.6, z = 0.66;
} const kLight;

// Brightness in 0..1 for a surface normal: a diffuse term against kLight, a small highlight, and
// an offset of -0.05, then clamped. For the flat normal (0, 0, 1) the diffuse term is 0.66, giving
// 0.693 after the factor 1.05; the highlight adds about 0.006, so the result is about 0.649.
double lit(double nx, double ny, double nz) {
    const double diffuse = std::max(0.0, nx * kLight.x + ny * kLight.y + nz * kLight.z);
    // A small highlight where the surface faces the light.
    const double rz = 2 * nz * (nx * kLight.x + ny * kLight.y + nz * kLight.z) - kLight.z;
    // rz is the z part of the light direction mirrored about the normal, that is, how straight the
    // reflection points along z at the viewer; the power of 10 keeps the highlight to a small
    // spot.
    const double shine = std::pow(std::max(0.0, rz), 10.0);
    return std::clamp(diffuse * 1.05 + shine * 0.35 - 0.05, 0.0, 1.0);
}

// The tube or dome light of a point whose offset from the centre line, in radii, is (u, v).
double round_light(double u, double v) {
    const double d2 = u * u + v * v;
    // Inside the unit circle, (u, v, nz) is a point on a unit hemisphere. At or beyond radius 1,
    // nz is 0, so the normal lies flat and the rim gets edge light.
    const double nz = d2 >= 1 ? 0.0 : std::sqrt(1 - d2);
    return lit(u, v, nz);
}

// A 4x4 ordered-dither matrix holding each of 0 to 15 once. pick() turns an entry into an offset
// between -0.46875 and +0.46875 colour steps, taken from the point's position modulo 4.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Maps a shade value t to one colour of the range. t is clamped to 0..1 and scaled to a fractional
// index over count() colours, is dithered if asked, and is then rounded. For range A0h-A7h (8
// colours) and t 0.5, k is 3.5 and rounds to 4, giving A4h. With dither at (0, 0), k is 3.03,
// giving A3h.
int pick(const ColourRange& r, double t, const Shade& sh, int x, int y) {
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);  // a degenerate shape (radius 0) gives NaN
    if (sh.reverse) t = 1 - t;
    const int n = r.count();
    double k = t * (n - 1);
    if (sh.dither) k += (kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
    else k += 0.0;
    // The clamp keeps a dither offset at t 0 or 1 from stepping outside the range.
    const int i = std::clamp(int(std::floor(k + 0.5)), 0, n - 1);
    return r.lo + i;
}

// Integer hash of a point, used by the Noise shade. The same point always gets the same value,
// whatever order shapes are drawn in.
uint32_t hash(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Writes colour numbers into a kW by kH picture held by reference. Points outside the picture are
// dropped without error.
struct Canvas {
    std::vector<uint8_t>& px;
    void set(int x, int y, int c) {
        if (x >= 0 && x < kW && y >= 0 && y < kH) px[size_t(y) * kW + size_t(x)] = uint8_t(c);
    }
};

// Distance from p to segment a-b; nearest receives the closest point on the segment. t is p's
// projection clamped to the segment's ends, and a zero-length segment uses a. For p (5, 3), a (0,
// 0) and b (10, 0), t is 0.5, nearest is (5, 0) and the distance is 3.
double seg_dist(Pt p, Pt a, Pt b, Pt& nearest) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    nearest = {a.x + t * dx, a.y + t * dy};
    return std::hypot(p.x - nearest.x, p.y - nearest.y);
}

// Even-odd test: flips on each edge that a rightward ray from p crosses, with the first edge
// joining the last vertex to the first. The straddle test comes first, so horizontal edges never
// reach the division. An empty outline gives false because the loop never runs.
bool in_poly(const std::vector<Pt>& v, Pt p) {
    bool in = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            in = !in;
    }
    return in;
}

// Bevel light of a point inside a polygon: edges facing the light are bright, the others
// dark, the inside in between.
double bevel_light(const std::vector<Pt>& v, Pt p, double width) {
    double area = 0;
    // The sign of this shoelace sum gives the outline's winding. Multiplying the edge
    // perpendicular by it gives the same normal whichever order the points are listed in.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) area += (v[j].x - v[i].x) * (v[j].y + v[i].y);
    const double sign = area > 0 ? 1 : -1;  // orientation of the outline
    double best = 1e9, nx = 0, ny = 0;
    // Picks the nearest edge. Its perpendicular (ey, -ex), corrected by sign, becomes the normal
    // used for the bevel light; zero-length edges keep the previous normal.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        Pt q;
        const double d = seg_dist(p, v[j], v[i], q);
        if (d < best) {
            best = d;
            const double ex = v[i].x - v[j].x, ey = v[i].y - v[j].y, el = std::hypot(ex, ey);
            if (el > 0) {
                nx = sign * ey / el;
                ny = -sign * ex / el;
            }
        }
    }
    // A point at least width from every edge gets the flat light. Closer points blend linearly
    // towards the tilted edge light, with f 1 at the edge: for width 3 and distance 1, f is 2/3.
    const double flat = lit(0, 0, 1);
    if (best >= width) return flat;
    const double f = 1 - best / width;
    // Outward normal tilted by the bevel.
    return std::clamp(flat + (lit(nx * 0.8, ny * 0.8, 0.6) - flat) * f, 0.0, 1.0);
}

struct Box {
    int x0, y0, x1, y1;  // inclusive-exclusive
};

// The box covering a shape's extent, widened by one point before and two after (one for the ceil,
// one for the exclusive end) and cut to the picture. x 10.2..20.7 gives x0 9 and x1 23.
Box clip(double x0, double y0, double x1, double y1) {
    return {std::max(0, int(std::floor(x0)) - 1), std::max(0, int(std::floor(y0)) - 1),
            std::min(kW, int(std::ceil(x1)) + 2), std::min(kH, int(std::ceil(y1)) + 2)};
}

// Shade value of an area shape's point (the round and bevel kinds are handled by the shape).
double area_t(const Shape& sh, Pt p, int x, int y) {
    // Linear gives p's projection onto a->b as a fraction of its length: 0 at a, 1 at b, and
    // values beyond are clamped later in pick. Radial gives the distance from a in units of r.
    // Noise scales the hash's low 16 bits to 0..1. Every other kind gives 0.
    switch (sh.shade.kind) {
    case Shade::Linear: {
        const double dx = sh.shade.b.x - sh.shade.a.x, dy = sh.shade.b.y - sh.shade.a.y;
        const double len2 = dx * dx + dy * dy;
        return len2 > 0 ? ((p.x - sh.shade.a.x) * dx + (p.y - sh.shade.a.y) * dy) / len2 : 0;
    }
    case Shade::Radial:
        return sh.shade.r > 0 ? std::hypot(p.x - sh.shade.a.x, p.y - sh.shade.a.y) / sh.shade.r : 0;
    case Shade::Noise:
        return (hash(x, y) & 0xFFFF) / 65535.0;
    default:
        return 0;
    }
}

}  // namespace

// The left x of each character's cell. The advance is the glyph's columns plus one gap column,
// times the scale, plus spacing, and the width drops the last gap. For a 5-column font at scale 2
// with spacing 1, "AB" centred at x 100 gives advance 13 and width 23, so the cells start at 89
// and 102. pts must not be empty.
std::vector<int> text_columns(const Shape& text, const Font& f) {
    const int s = std::max(1, text.scale);
    const int adv = (f.columns + 1) * s + text.spacing;
    int x = int(text.pts[0].x);
    const int width = int(text.text.size()) * adv - (s + text.spacing);
    if (text.centre) x -= width / 2;
    std::vector<int> out;
    for (size_t i = 0; i < text.text.size(); ++i, x += adv) out.push_back(x);
    return out;
}

// Draws one shape into px, visiting point centres (x+0.5, y+0.5) in a bounding box and testing
// each for membership before shading it. override_colours replaces the shape's own range and is
// used for lamp looks and map colours. only limits drawing to an area; without it the default
// Area{} bounds apply. mask, if given, marks every point written.
void draw_shape(std::vector<uint8_t>& px, const Shape& sh, const std::vector<Font>& fonts, std::vector<bool>* mask,
                const ColourRange* override_colours, const Area* only) {
    const Area area = only ? *only : Area{};
    Canvas cv{px};
    const ColourRange& cr = override_colours ? *override_colours : sh.colours;
    auto inside = [&](int x, int y) { return x >= area.x0 && x < area.x1 && y >= area.y0 && y < area.y1; };
    // Every drawn point goes through put, so the area limit, the picture bounds and the mask
    // always agree.
    auto put = [&](int x, int y, double t) {
        if (!inside(x, y)) return;
        cv.set(x, y, pick(cr, t, sh.shade, x, y));
        // The mask gets its own bounds test because cv.set drops off-picture points silently,
        // while indexing the mask with them would not.
        if (mask && x >= 0 && x < kW && y >= 0 && y < kH) (*mask)[size_t(y) * kW + size_t(x)] = true;
    };
    // A box of points to visit, cut to the area.
    auto limit = [&](Box b) {
        return Box{std::max(b.x0, area.x0), std::max(b.y0, area.y0), std::min(b.x1, area.x1), std::min(b.y1, area.y1)};
    };
    switch (sh.kind) {
    case Shape::Rect: {
        // pts[0] is the corner and pts[1] the size. The outline is built only for the bevel light;
        // the filled box uses the truncated corners.
        const Pt a = sh.pts[0], sz = sh.pts[1];
        std::vector<Pt> outline = {a, {a.x + sz.x, a.y}, {a.x + sz.x, a.y + sz.y}, {a.x, a.y + sz.y}};
        const Box b = limit({std::max(0, int(a.x)), std::max(0, int(a.y)), std::min(kW, int(a.x + sz.x)),
                             std::min(kH, int(a.y + sz.y))});
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const Pt p{x + 0.5, y + 0.5};
                put(x, y, sh.shade.kind == Shade::Bevel ? bevel_light(outline, p, sh.shade.r) : area_t(sh, p, x, y));
            }
        break;
    }
    case Shape::Poly: {
        // The vertices' bounding box limits the points tested with in_poly.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Pt& p : sh.pts) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        const Box b = limit(clip(x0, y0, x1, y1));
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const Pt p{x + 0.5, y + 0.5};
                if (!in_poly(sh.pts, p)) continue;
                put(x, y, sh.shade.kind == Shade::Bevel ? bevel_light(sh.pts, p, sh.shade.r) : area_t(sh, p, x, y));
            }
        break;
    }
    case Shape::Line: {
        // A polyline of the given width; closed repeats the first point at the end. A point is
        // drawn when it lies within half the width of any segment, and the nearest segment point
        // is kept for tube and dome light.
        std::vector<Pt> pts = sh.pts;
        if (sh.closed) pts.push_back(pts.front());
        const double hw = sh.width / 2;
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Pt& p : pts) {
            x0 = std::min(x0, p.x - hw);
            y0 = std::min(y0, p.y - hw);
            x1 = std::max(x1, p.x + hw);
            y1 = std::max(y1, p.y + hw);
        }
        const Box b = limit(clip(x0, y0, x1, y1));
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const Pt p{x + 0.5, y + 0.5};
                double best = 1e9;
                Pt nearest{};
                for (size_t i = 0; i + 1 < pts.size(); ++i) {
                    Pt q;
                    const double d = seg_dist(p, pts[i], pts[i + 1], q);
                    if (d < best) {
                        best = d;
                        nearest = q;
                    }
                }
                if (best > hw) continue;
                double t;
                if (sh.shade.kind == Shade::Tube || sh.shade.kind == Shade::Dome)
                    t = round_light((p.x - nearest.x) / std::max(hw, 0.5), (p.y - nearest.y) / std::max(hw, 0.5));
                else
                    t = area_t(sh, p, x, y);
                put(x, y, t);
            }
        break;
    }
    case Shape::Circle:
    case Shape::Ellipse: {
        const Pt c = sh.pts[0];
        // A circle uses r for both radii and an ellipse uses r and r2. A point is inside when the
        // normalised u*u + v*v is at most 1.
        const double rx = sh.r, ry = sh.kind == Shape::Circle ? sh.r : sh.r2;
        const Box b = limit(clip(c.x - rx, c.y - ry, c.x + rx, c.y + ry));
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const Pt p{x + 0.5, y + 0.5};
                const double u = (p.x - c.x) / rx, v = (p.y - c.y) / ry;
                if (u * u + v * v > 1.0) continue;
                double t;
                if (sh.shade.kind == Shade::Dome || sh.shade.kind == Shade::Tube) t = round_light(u, v);
                else if (sh.shade.kind == Shade::Radial && sh.shade.r == 0) t = std::sqrt(u * u + v * v);
                else t = area_t(sh, p, x, y);
                put(x, y, t);
            }
        break;
    }
    case Shape::Text: {
        // fonts.at throws on a bad font index. Letters a to z fold to upper case, and codes
        // outside first..first+count-1 leave a blank cell that still takes its advance. Each glyph
        // row is one byte with bit 7 the leftmost column, and each set bit paints an s by s block.
        const Font& f = fonts.at(size_t(sh.font));
        const int s = std::max(1, sh.scale);
        const int y = int(sh.pts[0].y);
        const std::vector<int> columns = text_columns(sh, f);
        for (size_t i = 0; i < sh.text.size(); ++i) {
            const char ch = sh.text[i];
            const int x = columns[i];
            int code = uint8_t(ch);
            if (code >= 0x61 && code <= 0x7A) code -= 0x20;
            const int k = code - f.first;
            if (k >= 0 && k < f.count)
                for (int r = 0; r < f.rows; ++r) {
                    // Glyph k's row r sits at k*bytes + r, so each glyph takes bytes bytes
                    // whatever its number of rows.
                    const uint8_t bits = f.glyphs[size_t(k) * size_t(f.bytes) + size_t(r)];
                    for (int c = 0; c < f.columns; ++c)
                        if (bits & (0x80 >> c))
                            for (int dy = 0; dy < s; ++dy)
                                for (int dx = 0; dx < s; ++dx) {
                                    const int px_ = x + c * s + dx, py = y + r * s + dy;
                                    double t = area_t(sh, {px_ + 0.5, py + 0.5}, px_, py);
                                    // With Tube or Dome, each s by s block is shaded as its own
                                    // small dome, squeezed into 0.3..0.9.
                                    if (sh.shade.kind == Shade::Dome || sh.shade.kind == Shade::Tube)
                                        t = round_light((dx + 0.5) / s * 2 - 1, (dy + 0.5) / s * 2 - 1) * 0.6 + 0.3;
                                    put(px_, py, t);
                                }
                }
        }
        break;
    }
    }
}

namespace {

// The colours allowed for a role. Decor through Overlay come from the table's profile, and Trigger
// allows exactly the colours keyed in s.elements.
ColourSet role_set(const Source& s, Role r) {
    const Profile& p = *s.profile;
    switch (r) {
    case Role::Decor: return p.decor_role();
    case Role::Wall: return p.wall_role();
    case Role::Hook: return p.hook_role();
    case Role::Rail: return p.rail_role();
    case Role::Overlay: return p.overlay_role();
    case Role::Trigger: {
        ColourSet e;
        for (const auto& [c, el] : s.elements) e.set(size_t(c));
        return e;
    }
    }
    return {};
}

// Every colour from lo to hi must be in the role's set and have a palette entry. The first colour
// that fails throws with a reason, tested in this order: a trigger, the blanked band for a wall,
// the message colour, and otherwise the generic reason. A range with lo > hi checks nothing.
void check_colours(const Source& s, const ColourRange& r, Role role, const std::string& where, const std::string& what) {
    const ColourSet ok = role_set(s, role);
    for (int c = r.lo; c <= r.hi; ++c) {
        if (!ok.test(size_t(c))) {
            std::string why;
            if (role == Role::Trigger) why = " is not an element colour of the table's jump table";
            else if (s.profile->blanked().test(size_t(c)) && role == Role::Wall)
                why = " lies in the band that is blanked from the map at start-up";
            else if (c == s.profile->message_colour) why = " is the message colour";
            else why = " is not a " + std::string(role_name(role)) + " colour of " + s.profile->name;
            throw SourceError(where + ": " + what + " colour " + hex(c) + why);
        }
        if (!s.palette_set.test(size_t(c)))
            throw SourceError(where + ": colour " + hex(c) + " has no palette entry");
    }
}

// The flipper body at an angle: visits every point inside it with its light and whether it
// lies on the rim.
template <class F>
void flipper_points(const Flipper& f, double angle_deg, F&& visit) {
    // The flipper is a tapered capsule along the angle. Each point's projection s onto pivot->tip,
    // clamped to 0..1, gives the nearest axis point q and a radius running from r_pivot to r_tip:
    // for radii 6 and 3, the middle has radius 4.5. rim is true within 1.6 of the outline, and pin
    // within 1.8 of the pivot. The box uses the larger radius so that both ends fit.
    const double a = angle_deg * kPi / 180.0;
    const double dx = std::cos(a), dy = std::sin(a);
    const Pt P = f.pivot;
    const double L = f.length;
    const double R = std::max(f.r_pivot, f.r_tip);
    const Box b = clip(std::min(P.x, P.x + L * dx) - R, std::min(P.y, P.y + L * dy) - R,
                       std::max(P.x, P.x + L * dx) + R, std::max(P.y, P.y + L * dy) + R);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const Pt p{x + 0.5, y + 0.5};
            const double s = std::clamp(((p.x - P.x) * dx + (p.y - P.y) * dy) / L, 0.0, 1.0);
            const Pt q{P.x + s * L * dx, P.y + s * L * dy};
            const double r = f.r_pivot + (f.r_tip - f.r_pivot) * s;
            const double d = std::hypot(p.x - q.x, p.y - q.y);
            if (d > r) continue;
            const double u = (p.x - q.x) / r, v = (p.y - q.y) / r;
            const bool pin = std::hypot(p.x - P.x, p.y - P.y) < 1.8;
            visit(x, y, round_light(u, v), d > r - 1.6, pin);
        }
}

// Draws into a w by h image whose top-left corner is (ox, oy) in picture coordinates, dropping
// points outside it. The rim takes the rim range at full light, the body takes the body range with
// light raised into 0.1..1, and the pivot pin always takes body.lo.
void draw_flipper(std::vector<uint8_t>& px, const Flipper& f, double angle, int ox, int oy, int w, int h) {
    flipper_points(f, angle, [&](int x, int y, double t, bool rim, bool pin) {
        const int lx = x - ox, ly = y - oy;
        if (lx < 0 || ly < 0 || lx >= w || ly >= h) return;
        Shade sh;
        int c = rim ? pick(f.rim, t, sh, x, y) : pick(f.body, t * 0.9 + 0.1, sh, x, y);
        if (pin) c = f.body.lo;
        px[size_t(ly) * size_t(w) + size_t(lx)] = uint8_t(c);
    });
}

// Copies a w by h window from an image with row stride iw into a Sprite. The width is stored as b
// groups of 4 points, and data is sized h*4*b.
Sprite sprite_from(const std::vector<uint8_t>& img, int iw, int x, int y, int w, int h) {
    Sprite sp;
    sp.x = x;
    sp.y = y;
    sp.b = w / 4;
    sp.h = h;
    sp.data.assign(size_t(h) * 4 * size_t(sp.b), 0);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) sp.at(px, py) = img[size_t(py) * size_t(iw) + size_t(px)];
    return sp;
}

std::vector<uint8_t> region(const std::vector<uint8_t>& pic, int x, int y, int w, int h) {
    // Points of the window that lie off the picture stay 0.
    std::vector<uint8_t> out(size_t(w) * size_t(h), 0);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const int X = x + px, Y = y + py;
            if (X >= 0 && X < kW && Y >= 0 && Y < kH) out[size_t(py) * size_t(w) + size_t(px)] = pic[size_t(Y) * kW + size_t(X)];
        }
    return out;
}

}  // namespace

void draw_lamp_insert(std::vector<uint8_t>& px, const Source& s, const Lamp& l, bool lit_look, const std::vector<Font>& fonts,
                      std::vector<bool>* mask, std::vector<bool>* label_mask, bool with_label) {
    // The insert is shaded as a bevel of width l.bevel when that is positive, and as a dome
    // otherwise, in the style's lit or unlit range. The label is centred on the rectangle's
    // centre, on the polygon's vertex average, or on pts[0] for the other kinds.
    const LampStyle& st = s.lamp_styles.at(l.style);
    Shape sh = l.shape;
    sh.shade.kind = l.bevel > 0 ? Shade::Bevel : Shade::Dome;
    sh.shade.r = l.bevel;
    sh.shade.reverse = false;
    draw_shape(px, sh, fonts, mask, lit_look ? &st.lit : &st.unlit);
    if (l.label.empty()) return;
    Shape t;
    t.kind = Shape::Text;
    t.font = l.label_font;
    t.text = l.label;
    t.centre = true;
    const Font& f = fonts.at(size_t(t.font));
    double cx = 0, cy = 0;
    if (sh.kind == Shape::Rect) {
        cx = sh.pts[0].x + sh.pts[1].x / 2;
        cy = sh.pts[0].y + sh.pts[1].y / 2;
    } else if (sh.kind == Shape::Poly) {
        for (const Pt& p : sh.pts) {
            cx += p.x / double(sh.pts.size());
            cy += p.y / double(sh.pts.size());
        }
    } else {
        cx = sh.pts[0].x;
        cy = sh.pts[0].y;
    }
    // Raises the text by half the font's rows so that it is centred vertically. A centre of (40.3,
    // 100.6) with a 7-row font gives (40, 97).
    t.pts = {{std::floor(cx + 0.5), std::floor(cy - f.rows / 2.0 + 0.5)}};
    const int col = lit_look ? st.label_lit : st.label_unlit;
    t.colours = {col, col};
    // A negative label colour means this look has no label.
    if (col < 0) return;
    if (with_label) {
        draw_shape(px, t, fonts, label_mask);
    } else if (label_mask) {
        std::vector<uint8_t> scratch = px;
        draw_shape(scratch, t, fonts, label_mask);
    }
}

Compiled compile(const Source& s, const std::vector<Font>& fonts) {
    const Profile& prof = *s.profile;
    Compiled c;
    c.name = s.name;
    c.series = prof.series;
    // Space for 256 palette entries of three RGB bytes each, copied from the source.
    c.palette.resize(768);
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) c.palette[size_t(i) * 3 + size_t(k)] = s.palette[size_t(i)][size_t(k)];

    // The shapes, layer by layer.
    c.picture.assign(size_t(kW) * kH, 0);
    // Shapes are drawn in source order, so later shapes cover earlier ones. Each shape's range is
    // checked against its declared role before it is drawn.
    for (const Shape& sh : s.shapes) {
        check_colours(s, sh.colours, sh.role, sh.where, role_name(sh.role));
        draw_shape(c.picture, sh, fonts);
    }

    // Lamp inserts in their unlit look (or their map colour).
    c.lamp_count = s.lamp_count;
    // Each lamp number from 1 to lamp_count must appear exactly once. The map also keeps the later
    // loops in ascending lamp order.
    std::map<int, const Lamp*> by_number;
    for (const Lamp& l : s.lamps) {
        if (l.number < 1 || l.number > s.lamp_count)
            throw SourceError(l.where + ": lamp " + std::to_string(l.number) + " outside 1-" + std::to_string(s.lamp_count));
        if (by_number.count(l.number)) throw SourceError(l.where + ": lamp " + std::to_string(l.number) + " given twice");
        by_number[l.number] = &l;
    }
    for (int n = 1; n <= s.lamp_count; ++n)
        if (!by_number.count(n)) throw SourceError((s.files.empty() ? std::string("lamps") : s.files[0]) + ": lamp " + std::to_string(n) + " has no sprite");
    c.lamp_inserts.assign(size_t(s.lamp_count), std::vector<bool>(size_t(kW) * kH, false));
    // A copy of the picture before any insert, used below to see which map colours an insert
    // hides.
    const std::vector<uint8_t> under_lamps = c.picture;
    auto draw_insert = [&](std::vector<uint8_t>& px, const Lamp& l, bool lit_look, std::vector<bool>* mask) {
        draw_lamp_insert(px, s, l, lit_look, fonts, mask);
    };
    // Every style colour must be a decor colour. A lamp with a map colour is drawn flat in that
    // one colour; any other lamp is drawn in its unlit look. Either way, the lamp's mask records
    // its points.
    for (const auto& [n, l] : by_number) {
        const LampStyle& st = s.lamp_styles.at(l->style);
        check_colours(s, st.lit, Role::Decor, l->where, "lamp");
        check_colours(s, st.unlit, Role::Decor, l->where, "lamp");
        if (st.label_unlit >= 0) check_colours(s, {st.label_unlit, st.label_unlit}, Role::Decor, l->where, "lamp label");
        if (st.label_lit >= 0) check_colours(s, {st.label_lit, st.label_lit}, Role::Decor, l->where, "lamp label");
        std::vector<bool>& mask = c.lamp_inserts[size_t(n - 1)];
        if (l->map_colour) {
            Shape sh = l->shape;
            sh.shade = {};
            const ColourRange m{*l->map_colour, *l->map_colour};
            if (!s.palette_set.test(size_t(m.lo))) throw SourceError(l->where + ": map colour has no palette entry");
            draw_shape(c.picture, sh, fonts, &mask, &m);
        } else {
            draw_insert(c.picture, *l, false, &mask);
        }
    }

    // The picture with inserts but without the at-rest flippers, plunger or animation. Flipper
    // frames and the plunger are cut from it, so they carry no flipper at rest.
    std::vector<uint8_t> background = c.picture;

    // An insert is decoration: it never takes the place of a wall or a trigger (it may lie
    // on a ramp, whose overlay colours only draw over the ball).
    {
        const Profile& pr = *s.profile;
        // Colours that walls, hooks or triggers react to, less the blanked band and the overlay
        // colours. Lamps with a map colour are skipped below, because they deliberately carry a
        // map colour.
        const ColourSet reacting = (pr.walls | pr.hooks | pr.upper_walls | pr.triggers | pr.upper_triggers) &
                                   ~pr.blanked() & ~pr.overlay_role();
        for (const auto& [n, l] : by_number) {
            if (l->map_colour) continue;
            const std::vector<bool>& mask = c.lamp_inserts[size_t(n - 1)];
            for (size_t i = 0; i < mask.size(); ++i)
                if (mask[i] && reacting.test(under_lamps[i]))
                    throw SourceError(l->where + ": lamp " + std::to_string(n) + " covers map colour " +
                                      hex(under_lamps[i]) + " at (" + std::to_string(i % kW) + ", " +
                                      std::to_string(i / kW) + ")");
        }
    }

    // Palette-drawn flippers: each point that the flipper covers in some of its four frame
    // positions takes the colour shown at exactly those positions, so the picture holds every
    // position and the palette shows one.
    for (const Flipper& f : s.flippers) {
        // A flipper with palette_side >= 0 is painted into the picture itself. Bit k of covered is
        // set where the flipper lies in frame position k.
        if (f.palette_side < 0) continue;
        if (!prof.blank_decor)
            throw SourceError(f.where + ": palette flippers need the colours D3h-E6h blanked from the map");
        std::vector<uint8_t> covered(size_t(kW) * kH, 0);
        for (int k = 0; k < 4; ++k)
            flipper_points(f, f.angle_of(f.frame_angle[size_t(k)]), [&](int x, int y, double, bool, bool) {
                if (x >= 0 && x < kW && y >= 0 && y < kH) covered[size_t(y) * kW + size_t(x)] |= uint8_t(1u << k);
            });
        for (size_t i = 0; i < covered.size(); ++i) {
            uint8_t set = covered[i];
            if (!set) continue;
            // A point covered at two positions but not between them (a sliver of a fast
            // sweep) shows at the positions between too.
            const int lo = std::countr_zero(unsigned(set)), hi = 31 - std::countl_zero(unsigned(set));
            // Fills the bits between the lowest and highest set bit: 0b1001 (frames 0 and 3)
            // becomes 0b1111, while 0b0110 stays as it is.
            set = uint8_t(((1u << (hi + 1)) - 1) & ~((1u << lo) - 1));
            const int colour = tables::shared::palette_flipper_colour(f.palette_side, set);
            // D3h-E6h (DFh, the flipper line colour, among them) are blanked from the map.
            if (!s.palette_set.test(size_t(colour)))
                throw SourceError(f.where + ": colour " + hex(colour) + " has no palette entry");
            // Written into background too, so that later flipper frames, the plunger and lamp
            // sprites cut from it show these colours.
            c.picture[i] = background[i] = uint8_t(colour);
        }
    }
    if (s.palette_flipper_entry >= 0) {
        // The table palette shows every flipper colour in the background colour.
        const auto& bg = s.palette[size_t(s.palette_background_entry < 0 ? 0 : s.palette_background_entry)];
        if (s.palette_background_entry < 0) throw SourceError(s.palette_flippers_where + ": the background entry is missing");
        // The entries from kLeftFlipperColour to kRightFlipperColour + 9 must all equal the
        // background entry.
        for (int col = tables::shared::kLeftFlipperColour; col < tables::shared::kRightFlipperColour + 10; ++col)
            if (s.palette[size_t(col)] != bg)
                throw SourceError(s.palette_flippers_where + ": palette entry " + hex(col) +
                                  " differs from the background entry " + hex(s.palette_background_entry));
        c.palette_flipper_entry = s.palette_flipper_entry;
    }

    // Flippers: line shapes and frames from one description.
    for (const Flipper& f : s.flippers) {
        check_colours(s, f.body, Role::Decor, f.where, "flipper");
        check_colours(s, f.rim, Role::Decor, f.where, "flipper");
        CompiledFlipper cf;
        cf.base_x = f.base_x;
        cf.base_y = f.base_y;
        std::map<int, int> shape_index;  // angle -> index
        // Eleven shape angles are used. Equal angles share one offset list through shape_index,
        // and shape_of maps each slot to its list. A list holds the flipper's edge points: inside
        // points that touch the picture border or have a 4-neighbour outside.
        for (int i = 0; i < 11; ++i) {
            const int a = f.shape_angle[size_t(i)];
            if (!shape_index.count(a)) {
                std::vector<bool> in(size_t(kW) * kH, false);
                flipper_points(f, f.angle_of(a), [&](int x, int y, double, bool, bool) {
                    if (x >= 0 && x < kW && y >= 0 && y < kH) in[size_t(y) * kW + size_t(x)] = true;
                });
                std::vector<uint16_t> offs;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        if (!in[size_t(y) * kW + size_t(x)]) continue;
                        // The border tests come first, so the neighbour reads never index outside
                        // the picture.
                        const bool edge = x == 0 || y == 0 || x == kW - 1 || y == kH - 1 || !in[size_t(y) * kW + size_t(x - 1)] ||
                                          !in[size_t(y) * kW + size_t(x + 1)] || !in[size_t(y - 1) * kW + size_t(x)] ||
                                          !in[size_t(y + 1) * kW + size_t(x)];
                        if (!edge) continue;
                        // A word from the base inside the base's half of the map.
                        const int half = f.base_y >= display::kMapHalfRows ? display::kMapHalfRows : 0;
                        if (y < half || y >= half + display::kMapHalfRows)
                            throw SourceError(f.where + ": flipper " + f.name + " line point (" + std::to_string(x) +
                                              ", " + std::to_string(y) + ") lies outside the half of the map of its base");
                        // A point's offset is from the base, counted within the base's half of the
                        // map as a 16-bit word. A point one row below and two right of the base
                        // gives kW + 2, and points before the base wrap modulo 65536.
                        offs.push_back(uint16_t(((y - half) * kW + x) - ((f.base_y - half) * kW + f.base_x)));
                    }
                shape_index[a] = int(cf.shapes.size());
                cf.shapes.push_back(offs);
            }
            cf.shape_of[size_t(i)] = shape_index[a];
        }
        // Each of the four frames is drawn over the background under the flipper's box at that
        // frame's angle.
        for (int k = 0; k < 4; ++k) {
            std::vector<uint8_t> img = region(background, f.box_x, f.box_y, f.box_w, f.box_h);
            draw_flipper(img, f, f.angle_of(f.frame_angle[size_t(k)]), f.box_x, f.box_y, f.box_w, f.box_h);
            cf.frames[size_t(k)] = sprite_from(img, f.box_w, f.box_x, f.box_y, f.box_w, f.box_h);
        }
        // The picture shows the flipper at rest (a palette flipper: its painted positions).
        if (f.palette_side >= 0) {
            // A palette flipper's positions are already painted into the picture, so no rest image
            // is drawn.
            c.flippers.push_back(std::move(cf));
            continue;
        }
        // The flipper at rest is drawn over the background and copied into the picture, cut at the
        // picture's edges.
        std::vector<uint8_t> rest = region(background, f.box_x, f.box_y, f.box_w, f.box_h);
        draw_flipper(rest, f, f.angle_of(9), f.box_x, f.box_y, f.box_w, f.box_h);
        for (int y = 0; y < f.box_h; ++y)
            for (int x = 0; x < f.box_w; ++x) {
                const int X = f.box_x + x, Y = f.box_y + y;
                if (X >= 0 && X < kW && Y >= 0 && Y < kH) c.picture[size_t(Y) * kW + size_t(X)] = rest[size_t(y) * size_t(f.box_w) + size_t(x)];
            }
        c.flippers.push_back(std::move(cf));
    }

    // The plunger: the top row shows the lane as it is behind the plunger, then the head
    // (the lane's floor in the map), then the rod with its spring.
    if (s.plunger.present) {
        const Plunger& p = s.plunger;
        // The head must use wall colours and the rod must use decor colours.
        check_colours(s, p.head, Role::Wall, p.where, "plunger head");
        check_colours(s, p.body, Role::Decor, p.where, "plunger body");
        std::vector<uint8_t> img = region(background, p.x, p.y, p.w, p.h);
        const std::vector<uint8_t> lane = img;
        // Every point first takes the lane colour from row 0 of the window. Rows 1 to 3 then
        // become the head, and lower rows repeat two wide coil rows (half width 0.85) and one
        // narrow rod row (0.34): rows 4 and 5 are coil, row 6 is rod. Points beyond the half width
        // keep the lane.
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const double u = (x + 0.5) / p.w * 2 - 1;
                uint8_t& o = img[size_t(y) * size_t(p.w) + size_t(x)];
                o = lane[size_t(x)];  // the lane behind
                Shade sh;
                if (y >= 1 && y <= 3) {
                    // v runs -0.45, 0 and 0.45 over head rows 1 to 3, so the head is lit as a
                    // rounded bar.
                    o = uint8_t(pick(p.head, round_light(u * 0.9, (y - 2) * 0.45), sh, x, y));
                } else if (y > 3) {
                    const bool coil = ((y - 4) % 3) != 2;
                    const double half = coil ? 0.85 : 0.34;
                    if (std::fabs(u) <= half) o = uint8_t(pick(p.body, round_light(u / half * 0.9, coil ? -0.3 : 0.0), sh, x, y));
                }
            }
        // The same image becomes the plunger sprite and is copied into the picture.
        Sprite sp = sprite_from(img, p.w, p.x, p.y, p.w, p.h);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const int X = p.x + x, Y = p.y + y;
                if (X >= 0 && X < kW && Y >= 0 && Y < kH) c.picture[size_t(Y) * kW + size_t(X)] = img[size_t(y) * size_t(p.w) + size_t(x)];
            }
        c.plunger = sp;
    }

    // The playfield animation's frames, each at its own place (the table's extra sprite
    // table); the first frame is painted into the picture, so that the picture shows it
    // before the first run of the animation.
    if (!s.animation.empty() && !s.extra.empty())
        throw SourceError(s.animation.front().where + ": a table has animation frames or an extra sprite table, not both");
    // Animation frames must start and end on multiples of 4 points, lie within the picture's right
    // and bottom edges, and use only decor colours. Each becomes an extra sprite, and the first is
    // painted into the picture.
    const ColourSet decor = role_set(s, Role::Decor);
    for (size_t k = 0; k < s.animation.size(); ++k) {
        const Source::AnimationFrame& f = s.animation[k];
        auto it = s.bitmaps.find(f.bitmap);
        if (it == s.bitmaps.end()) throw SourceError(f.where + ": no bitmap named " + f.bitmap);
        const Bitmap& b = it->second;
        if (f.x % 4 || b.w % 4) throw SourceError(f.where + ": an animation frame starts and ends on multiples of 4 points");
        if (f.x + b.w > kW || f.y + b.h > kH) throw SourceError(f.where + ": the animation frame reaches off the picture");
        for (uint8_t col : b.px)
            if (!decor.test(col))
                throw SourceError(f.where + ": animation colour " + hex(col) + " is not a decor colour of " + s.profile->name);
        c.extra.push_back(sprite_from(b.px, b.w, f.x, f.y, b.w, b.h));
        if (k == 0)
            for (int y = 0; y < b.h; ++y)
                for (int x = 0; x < b.w; ++x)
                    c.picture[size_t(f.y + y) * kW + size_t(f.x + x)] = b.px[size_t(y) * size_t(b.w) + size_t(x)];
    }

    // Lamp sprites, lit and unlit, each over the picture around its insert.
    for (int n = 1; n <= s.lamp_count; ++n) {
        // The lamp sprite's box is the bounding box of its insert mask, widened to 4-point
        // boundaries: x 13..22 becomes 12..23, a width of 12.
        const Lamp& l = *by_number[n];
        const std::vector<bool>& mask = c.lamp_inserts[size_t(n - 1)];
        int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (mask[size_t(y) * kW + size_t(x)]) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0) throw SourceError(l.where + ": lamp " + std::to_string(n) + " has no points on the picture");
        x0 &= ~3;
        x1 |= 3;
        // The animation is drawn after the lamps and would hide a lamp under it.
        for (const Source::AnimationFrame& f : s.animation) {
            const Bitmap& b = s.bitmaps.at(f.bitmap);
            // Rejects a lamp box that overlaps the rectangle of any animation frame.
            if (x0 < f.x + b.w && f.x <= x1 && y0 < f.y + b.h && f.y <= y1)
                throw SourceError(l.where + ": lamp " + std::to_string(n) + "'s sprite covers the animation frame " + f.bitmap);
        }
        // The lit look comes first, then the unlit one, so lamp_sprites holds two sprites per lamp
        // in lamp order. Each is drawn on a fresh copy of the finished picture, with flippers,
        // plunger and the first animation frame already in it.
        for (int lit_look = 1; lit_look >= 0; --lit_look) {
            std::vector<uint8_t> pic = c.picture;
            draw_insert(pic, l, lit_look != 0, nullptr);
            const int w = x1 - x0 + 1, h = y1 - y0 + 1;
            c.lamp_sprites.push_back(sprite_from(region(pic, x0, y0, w, h), w, x0, y0, w, h));
        }
    }
    // Palette lamps: a record for every lamp from 51 to the last one named, each on its own
    // palette colour.
    if (!s.palette_lamps.empty()) {
        // Record k is lamp 51 + k and uses colour palette_lamp_colour + k. Every record must be
        // given, and the last colour must be at most FEh: F0h with 10 lamps ends at F9h.
        const std::string where = s.files.empty() ? std::string("palettelamp") : s.files[0];
        if (s.palette_lamp_colour < 0) throw SourceError(where + ": palette lamps need 'palettelamps COLOUR'");
        for (size_t k = 0; k < s.palette_lamps.size(); ++k)
            if (!s.palette_lamp_given[k])
                throw SourceError(where + ": palette lamp " + std::to_string(51 + k) + " has no record");
        const int last = s.palette_lamp_colour + int(s.palette_lamps.size()) - 1;
        if (last > 0xFE) throw SourceError(where + ": the palette lamps' colours run past FEh");
        // Nothing on the playfield level reacts to them; ramp-level walls may be palette
        // lamps too (MURREL's BCh-BFh), where no ramp passes over them.
        const ColourSet quiet = role_set(s, Role::Decor) | role_set(s, Role::Rail);
        // Each palette lamp colour must be decor or rail and must have a palette entry.
        for (int col = s.palette_lamp_colour; col <= last; ++col) {
            if (!quiet.test(size_t(col)))
                throw SourceError(where + ": palette lamp colour " + hex(col) + " is not a decor colour of " +
                                  s.profile->name);
            if (!s.palette_set.test(size_t(col)))
                throw SourceError(where + ": colour " + hex(col) + " has no palette entry");
        }
        c.palette_lamp_colour = s.palette_lamp_colour;
        c.palette_lamps = s.palette_lamps;
    }
    if (!s.attract.empty()) {
        // The given order is stored between a leading 1 and a closing FFh.
        c.attract_lamps.push_back(1);  // the order counter starts at 1
        c.attract_lamps.insert(c.attract_lamps.end(), s.attract.begin(), s.attract.end());
        c.attract_lamps.push_back(0xFF);
    }

    // The balls: shaded spheres in the outline the physics tests.
    for (const ColourRange& range : s.balls) {
        // A 15 by 14 ball image. kBallSpan gives each row's first and last column, and every point
        // inside is lit as a dome centred at (7.5, 7.0) with radii 7.5 and 7.
        check_colours(s, range, Role::Decor, "ball", "ball");
        std::vector<uint8_t> ball(15 * 14, 0);
        Shade sh;
        for (int y = 0; y < 14; ++y)
            for (int x = kBallSpan[y][0]; x <= kBallSpan[y][1]; ++x) {
                const double u = (x + 0.5 - 7.5) / 7.5, v = (y + 0.5 - 7.0) / 7.0;
                ball[size_t(y) * 15 + size_t(x)] = uint8_t(pick(range, round_light(u, v), sh, x, y));
            }
        c.balls.push_back(ball);
    }

    // First series: digit sprites and the pause picture, from bitmaps; the table's extra
    // sprite table likewise.
    auto sprite_table = [&](const std::vector<std::string>& names, int x, int y, const char* what) {
        // Every sprite in a table is placed at the same (x, y). Widths and x must be multiples of
        // 4, and each bitmap must lie within the picture's right and bottom edges.
        std::vector<Sprite> out;
        for (const std::string& name : names) {
            auto it = s.bitmaps.find(name);
            if (it == s.bitmaps.end()) throw SourceError(std::string(what) + ": no bitmap named " + name);
            const Bitmap& b = it->second;
            if (b.w % 4) throw SourceError(b.where + ": a " + what + " sprite's width is a multiple of 4 points");
            if (x % 4) throw SourceError(std::string(what) + ": sprites start on a multiple of 4 points");
            if (x + b.w > kW || y + b.h > kH) throw SourceError(b.where + ": the sprite reaches off the picture");
            out.push_back(sprite_from(b.px, b.w, x, y, b.w, b.h));
        }
        return out;
    };
    c.digits = sprite_table(s.digits, s.digits_x, s.digits_y, "digit");
    // When animation frames exist, c.extra already holds them, and a source with both was rejected
    // above.
    if (s.animation.empty()) c.extra = sprite_table(s.extra, s.extra_x, s.extra_y, "extra");
    for (const ExtraPalette& p : s.palettes) {
        // Each extra palette is the table palette with the listed entries replaced.
        std::vector<uint8_t> colours = c.palette;
        for (const auto& [i, rgb] : p.colours)
            for (size_t k = 0; k < 3; ++k) colours[size_t(i) * 3 + k] = rgb[k];
        c.palettes.push_back({p.name, colours});
    }
    // The pause bitmap is stored whole with its place, after checking that it lies within the
    // picture's right and bottom edges.
    if (!s.pause.empty()) {
        auto it = s.bitmaps.find(s.pause);
        if (it == s.bitmaps.end()) throw SourceError("pause: no bitmap named " + s.pause);
        if (s.pause_x + it->second.w > kW || s.pause_y + it->second.h > kH)
            throw SourceError(it->second.where + ": the pause picture at (" + std::to_string(s.pause_x) + ", " +
                              std::to_string(s.pause_y) + ") reaches off the picture");
        c.pause = it->second;
        c.pause_x = s.pause_x;
        c.pause_y = s.pause_y;
    }
    return c;
}

}  // namespace tablec
