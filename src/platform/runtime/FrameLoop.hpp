#pragma once

namespace engine {

class Engine;

// One frame of the game, in the engine's frame order.
void RunFrame(Engine& engine, float deltaSeconds);

}  // namespace engine
