#pragma once

namespace engine {

// Registers the engine's own component types under the names scene data uses. Idempotent.
void RegisterEngineComponents();

}  // namespace engine
