#pragma once

namespace engine {

// Registers the components the engine itself provides (renderers, colliders, Rigidbody, Camera)
// under the names scene data uses. Call before any scene loads; calling again changes nothing.
void RegisterEngineComponents();

}  // namespace engine
