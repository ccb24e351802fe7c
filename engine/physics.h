// Ball physics.
#pragma once

namespace engine {

struct Game;

// One physics step: moves the balls, answers contacts, moves the flippers.
void physics_step(Game& g);

}  // namespace engine
