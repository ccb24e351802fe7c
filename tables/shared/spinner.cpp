/*
 * Builds the spinner blade's six sprite frames from the table picture, registers the spinner's
 * state as named variables, and steps the spinner once a frame. make_spinner_frames reads the
 * picture once and yields the frames; run_spinner then drives them through
 * animate_playfield_sprite with the shared animation state. SpinnerState carries the countdown,
 * the wait and the pending half-advance from one frame to the next.
 */
#include "tables/shared/spinner.h"

#include "display/table_data.h"
#include "engine/variables.h"

namespace tables::shared {

// Each frame copies the blade's box from the picture and repaints pixels that lie inside the
// blade's columns and within half rows of the axle, unless keep accepts the picture colour there.
// Example: half 3 with axle 100 repaints rows 97 to 103, with rows 97 and 103 in the edge colour.
std::vector<display::PlanarSprite> make_spinner_frames(const display::TableData& d, const SpinnerBlade& b) {
    std::vector<display::PlanarSprite> frames;
    for (int k = 0; k < 6; ++k) {
        display::PlanarSprite f{uint16_t(b.x), uint16_t(b.y), uint16_t(b.w / 4), uint16_t(b.h), {}};
        f.data.resize(size_t(b.w) * size_t(b.h));
        const int half = b.half_height[size_t(k)];
        for (int r = 0; r < b.h; ++r)
            for (int c = 0; c < b.w; ++c) {
                const int x = b.x + c, y = b.y + r;
                uint8_t colour = d.at(x, y);
                const int dy = y - b.axle;
                if (!b.keep(colour) && x >= b.left && x <= b.right && dy >= -half && dy <= half) {
                    const bool edge = dy == -half || dy == half;
                    colour = uint8_t(k < 3 ? (edge ? 0x2D : 0x2E) : (edge ? 0x2B : 0x2C));
                }
                // Planar layout: within a row, column c goes to plane c % 4, each plane w / 4
                // bytes long. Example with w = 16: column 5 lands at row start + 1 * 4 + 1 = 5,
                // and column 4 lands at 0 * 4 + 1 = 1.
                f.data[size_t(r) * size_t(b.w) + size_t(c % 4) * size_t(b.w / 4) + size_t(c / 4)] = colour;
            }
        frames.push_back(std::move(f));
    }
    return frames;
}

void register_spinner_variables(engine::VarRegistry& v, SpinnerState& s) {
    v.add("spin_count", s.spin_count);
    v.add("spin_steps", s.spin_steps);
    v.add("spin_wait", s.spin_wait);
    v.add("spin_half_pending", s.spin_half_pending);
}

bool run_spinner(engine::Game& g, const PlayfieldAnimation& a, PlayfieldAnimationState& anim, SpinnerState& s,
                 uint16_t picture_segment) {
    // steps counts the advances finished this frame. A fast advance draws twice but counts once. A
    // slow advance counts only when its pending second draw is made in the next frame.
    int steps = 0;
    if (s.spin_half_pending) {
        animate_playfield_sprite(g, a, anim, picture_segment);
        s.spin_half_pending = 0;
        ++steps;
    }
    if (s.spin_count != 0) {
        --s.spin_count;
        // Example: spin_count 400 after the decrement gives v = 12, a fast advance. At 200, v = 6,
        // so an advance comes once spin_wait reaches 3. Below 32, v = 0 and nine frames pass
        // between advances.
        const int v = s.spin_count / 32;
        if (v > 9) {
            animate_playfield_sprite(g, a, anim, picture_segment);
            animate_playfield_sprite(g, a, anim, picture_segment);
            ++steps;
        } else if (++s.spin_wait >= 9 - v) {
            animate_playfield_sprite(g, a, anim, picture_segment);
            s.spin_half_pending = 1;
            s.spin_wait = 0;
        }
    }
    bool turn = false;
    // Each counted advance moves spin_steps on. Reaching 6 wraps it to 0 and marks a full turn.
    for (; steps > 0; --steps) {
        if (++s.spin_steps < 6) continue;
        s.spin_steps = 0;
        turn = true;
    }
    return turn;
}

}  // namespace tables::shared
