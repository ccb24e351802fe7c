/*
 * Runs a playfield animation one page per call. animate_playfield_sprite moves the step on only
 * every other call, blits the step's frame to the draw page and, when the table asks, passes the
 * frame to draw_animation_frame. That function unpacks each planar row into the linear picture
 * through far pointers.
 */
#include "tables/shared/playfield_animation.h"

#include "display/table_art.h"
#include "engine/game.h"
#include "engine/variables.h"

namespace tables::shared {

void register_animation_variables(engine::VarRegistry& v, PlayfieldAnimationState& s) {
    v.add("animation_index", s.step);
    v.add("animation_page_phase", s.phase);
}

void animate_playfield_sprite(engine::Game& g, const PlayfieldAnimation& a, PlayfieldAnimationState& s,
                              uint16_t picture_segment) {
    if (s.phase == 0) {
        // The step wraps to 0 after the last step, so from the initial step 0 the first advance
        // shows step 1.
        s.step = s.step + 1u >= a.order.size() ? 0 : uint16_t(s.step + 1);
        s.phase = 1;
    } else {
        s.phase = 0;
    }
    // A step or order entry set from outside its range, such as through the registered variables,
    // draws nothing but still changes the phase.
    if (s.step >= a.order.size() || a.order[s.step] >= a.frames.size()) return;
    const display::PlanarSprite& frame = a.frames[a.order[s.step]];
    display::blit_sprite(g, frame);
    if (a.writes_picture) draw_animation_frame(g, picture_segment, frame);
}

void draw_animation_frame(engine::Game& g, uint16_t segment, const display::PlanarSprite& frame) {
    if (!frame.complete()) return;
    const uint32_t start = uint32_t(frame.y) * display::kPictureWidth + frame.x;
    const uint8_t* src = frame.data.data();
    for (uint32_t r = 0; r < frame.rows; ++r) {
        const uint32_t row = start + r * display::kPictureWidth;
        for (uint32_t p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < frame.bytes_per_row; ++i) {
                const uint8_t colour = *src++;
                const uint32_t at = row + p + 4 * i;
                if (at >= display::kPictureBytes) continue;
                // Every 16 bytes of linear offset add one to the segment, so offset 6401 is
                // written at segment + 400, offset 1.
                g.m.wr8(plat::FarPtr(uint16_t(segment + at / 16), uint16_t(at % 16)), colour);
            }
    }
}

}  // namespace tables::shared
