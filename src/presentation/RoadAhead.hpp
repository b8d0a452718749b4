#pragma once

#include <vector>

#include "platform/core/MathUtil.hpp"

namespace level {
class LevelBuilder;
}
namespace player {
class PlayerMovement;
}

namespace presentation {

// The stretch of road a runner must see before it gets there: from where it is, along its turn
// points, up to the next turn (every obstacle on the way with it) and never less than three
// blocks, ending at the pan.
struct RoadAhead {
    std::vector<engine::Vector3> points;  // a block apart and at every corner, nearest first

    // `start` is where the runner stood at the road's first block; without a builder the
    // blocks are of unit length.
    static RoadAhead Of(const player::PlayerMovement& runner, const level::LevelBuilder* builder,
                        const engine::Vector3& start);
};

}  // namespace presentation
