#pragma once

#include <nlohmann/json.hpp>

#include "TestGame.hpp"
#include "level/MotionComponents.hpp"
#include "platform/core/Component.hpp"

namespace level_testing {

// The runtime state a component shows in scene dumps.
inline nlohmann::json StateOf(const engine::Component& component) {
    nlohmann::json out;
    component.DumpState(out);
    return out;
}

// A headless game at the given frame rate with the motion components registered.
inline engine::RuntimeConfig AtFps(int framesPerSecond) {
    level::RegisterLevelMotionComponents();
    engine::RuntimeConfig config;
    config.fixedDeltaTime = 1.0F / static_cast<float>(framesPerSecond);
    return config;
}

}  // namespace level_testing
