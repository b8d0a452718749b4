#pragma once

namespace level {

// Registers the road-block and obstacle-motion components under the names scene data uses.
void RegisterLevelMotionComponents();

}  // namespace level
