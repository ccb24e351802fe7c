#include "engine/physics.h"

#include "engine/game.h"

namespace engine {

// Placeholder until the ball physics is built.
void physics_step(Game&) {}

}  // namespace engine
