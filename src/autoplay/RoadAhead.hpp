#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace player {
class PlayerMovement;
}

namespace autoplay {

// The runner stands on a block, waiting for the player's move.
bool AtRest(const player::PlayerMovement& runner);

// The obstacles on the road between the runner and the turn point it heads for, nearest first:
// what a player sees of the segment ahead.
std::vector<std::string> ObstaclesAhead(engine::Engine& engine,
                                        const player::PlayerMovement& runner);

}  // namespace autoplay
