#pragma once

#include <memory>
#include <vector>

#include "levelgen/Directions.hpp"
#include "levelgen/ObstacleTypes.hpp"

namespace levelgen {

// The plan of one stage. The lists are shared, never copied: the generator that made them, the
// session's plan cache and the level builder of the current scene visit hold the same objects.
struct StagePlan {
    std::shared_ptr<std::vector<int>> turns;
    std::shared_ptr<std::vector<int>> obstacles;
    std::shared_ptr<std::vector<DIRECTIONS>> directions;
    std::shared_ptr<std::vector<OBSTACLE_TYPES>> obstacleTypes;
    bool levelEndedSoon = false;
};

}  // namespace levelgen
