// HESKETT's rules: the table's own variables, the element handlers its trigger colours reach,
// the bumper hook, the start of the game and its own end of ball.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/dispatch.h"
#include "engine/game.h"
#include "engine/kickout.h"
#include "engine/table_def.h"
#include "tables/heskett/state.h"
#include "tables/shared/rule_kit.h"

namespace tables::heskett {

class HeskettRules : public engine::TableRules {
public:
    // ---- table variables (shared by the players) ----
    std::array<uint8_t, 5> letter_flags{};  // letter target 1-5 hit
    engine::KickoutTimer kickout_timer;     // the sink hole's
    // The slingshot flash is the engine's one lamp flash slot: `flash_lamp` and
    // `flash_countdown` are its lamp and its count.

    // Contacts handed to each element handler so far, by colour - AAh, and hook contacts of
    // the bumpers (y <= 275) and the slingshots (for the play check).
    std::array<uint32_t, 86> element_hits{};
    uint32_t bumper_hits = 0, slingshot_hits = 0;

    void register_variables(engine::Game& g, engine::VarRegistry& v) override;
    void init_player_state(engine::Game& g) override;
    void start_of_game(engine::Game& g) override;
    void frame_rules(engine::Game& g) override;
    bool own_end_of_ball(engine::Game& g) override;
    void bumper_contact(engine::Game& g, int slot, uint8_t colour) override;
    bool bumper_hook_ready(engine::Game& g) override;
    bool draw_flippers_palette(engine::Game& g, uint16_t frame) override;
};

HeskettRules& rules_of(engine::Game& g);
PlayerFields fields(engine::Game& g);

using engine::set_lamp;
using shared::kBlinking;
using shared::kLit;
using shared::kUnlit;
using shared::lamp;
using shared::set_lamps;
constexpr uint8_t kDark = 0xFD, kBright = 0xFE;  // palette lamps set dark, set bright
constexpr uint8_t kPulse = 10;                   // the phase a rule starts a pulse at

// The intro's lamp list: order counter, lamps 1-82 (the palette lamps in staggered pulse
// phases), end byte.
std::vector<uint8_t> attract_lamps();

// ---- the element handlers, by trigger colour ----
extern const engine::TriggerJumpTable TriggerJumpTable;
void heskett_leave_ramp_handler(engine::Game& g, uint8_t colour);
void heskett_sink_hole_handler(engine::Game& g, uint8_t colour);
void letter_targets_handler(engine::Game& g, uint8_t colour);
void step_value_target_handler(engine::Game& g, uint8_t colour);
void change_arrow_handler(engine::Game& g, uint8_t colour);
void two_lamp_target_handler(engine::Game& g, uint8_t colour);
void heskett_outlanes_handler(engine::Game& g, uint8_t colour);
void heskett_deflector_handler(engine::Game& g, uint8_t colour);

// ---- the table's own routines ----
void heskett_bumper_contact(engine::Game& g, int slot, uint8_t colour);
// The sink hole's lamp goes out when its timer was emptied without the eject.
void sink_lamp_follows_its_timer(engine::Game& g);
// The change arrow one value on (4 wraps to 1): the four pairs dark, then the new pair pulsing.
void advance_change_arrow(engine::Game& g);
// The resets of every new ball (ball_end_rules).
void heskett_ball_end_rules(engine::Game& g);
void heskett_end_of_ball(engine::Game& g);

}  // namespace tables::heskett
