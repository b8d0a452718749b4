#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace level {

// Drops a road block once the player has run over it; the block is gone three seconds later.
class Falling : public engine::Component {
public:
    bool isObstacle = false;  // the block is an obstacle piece

    static void Reflect(engine::TypeBuilder<Falling>& type);

    void Awake() override;
    void Update() override;
    void DumpState(nlohmann::json& out) const override;

    // Starts the fall once; the player calls it on leaving the block's "Break" volume.
    void Fall();
    void Death();

private:
    bool fall = false;
    float startTime = 0.0F;
    float g = 9.8F;
    float startSpeed = 3.0F;
    float speed = 0.0F;
};

}  // namespace level
