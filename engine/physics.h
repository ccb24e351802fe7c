// Ball physics: balls moving on the playfield map, their contacts with walls, bumpers,
// flipper lines and each other. 16-bit words with 32-bit intermediates; divisions truncate.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

struct Game;

// The 48 outline points of the 15 x 14 ball box, numbered 1-48 (entry 0 unused), as
// (column, row) from the box's top left point.
struct OutlinePoint {
    int8_t column, row;
    int16_t offset() const { return int16_t(row * 320 + column); }
};
extern const std::array<OutlinePoint, 49> PerimeterOffsets;

struct Vec16 {
    int16_t x, y;
};
// By direction 1-48 (entry 0 unused): the contact normal is (-x, y) of the entry.
extern const std::array<Vec16, 49> ContactDirections;
// By direction 1-48: a push-out does x -= dx, y += dy.
extern const std::array<Vec16, 49> PushOutSteps;
// By flipper angle 0 (up) to 9 (rest).
extern const std::array<int16_t, 10> FlipperKickX, FlipperKickY;
extern const std::array<int16_t, 10> UpperFlipperKickX, UpperFlipperKickY;  // right-hand x

// One physics step: moves every active ball, answers its contacts, moves the flippers and
// resolves contacts between balls 0-2.
void physics_step(Game& g);

// Sets contact_direction and opposite_direction from the contact_list.
void contact_direction(Game& g);

// The velocity correction of a reflection (zero when the response ended before it).
struct Correction {
    int16_t ux = 0, uy = 0;
};
// Answers the contact in contact_list for the ball in `slot`: the direction, then a rising
// flipper's side kick, the push-out, and (once per step) a flipper kick, a bumper kick or a
// reflection, and the nudge push.
Correction wall_response(Game& g, int slot);

// The contact of two balls (slots a < b), when their boxes touch.
void ball_ball_collision(Game& g, int a, int b);

// PLOMBAR's bumper routine, the reference form of the bumper hook; VORLAN's and KESTRILL's
// call it with their own lamps and award.
struct BumperContactForm {
    uint8_t first_lamp = 27;        // lamp of the first bumper (colour D0h)
    uint16_t slingshot_sound = 0;   // VORLAN 2
    int16_t kicker_row = 360;       // from this row a hook colour only kicks (0x7FFF: never)
    // The slingshots' lamps (left for a ball at x < 145, right otherwise; 0: none), each
    // flashed in the first LampFlashSlots slot for this many frames.
    uint8_t slingshot_lamps[2] = {0, 0};
    uint8_t slingshot_flash = 5;
};
enum class BumperHit : uint8_t { None, PopBumper, Kicker, Slingshot };
BumperHit bumper_contact(Game& g, int slot, uint8_t colour, uint32_t pop_bumper_award,
                         const BumperContactForm& form = {});

}  // namespace engine
