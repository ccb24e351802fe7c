#include "tables/shared/spinner.h"

#include "engine/variables.h"

namespace tables::shared {

void register_spinner_variables(engine::VarRegistry& v, SpinnerState& s) {
    v.add("spin_count", s.spin_count);
    v.add("spin_steps", s.spin_steps);
    v.add("spin_wait", s.spin_wait);
    v.add("spin_half_pending", s.spin_half_pending);
}

bool run_spinner(engine::Game& g, const PlayfieldAnimation& a, PlayfieldAnimationState& anim, SpinnerState& s,
                 uint16_t picture_segment) {
    int steps = 0;
    if (s.spin_half_pending) {
        animate_playfield_sprite(g, a, anim, picture_segment);
        s.spin_half_pending = 0;
        ++steps;
    }
    if (s.spin_count != 0) {
        --s.spin_count;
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
    for (; steps > 0; --steps) {
        if (++s.spin_steps < 6) continue;
        s.spin_steps = 0;
        turn = true;
    }
    return turn;
}

}  // namespace tables::shared
