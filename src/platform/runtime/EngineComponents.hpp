#pragma once

namespace engine {

// Registers the components the engine itself provides (renderers, colliders, Rigidbody, Camera,
// UI, audio, animation) under the names scene data uses. It lives with the runtimes, which put
// those rooms together, so that scene data itself knows none of them. Call before any scene
// loads; calling again changes nothing.
void RegisterEngineComponents();

}  // namespace engine
