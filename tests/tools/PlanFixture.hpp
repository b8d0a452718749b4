/*
 * Builds a complete stage plan by hand, with new shared vectors on every call, so a test may
 * rewrite one run without changing another.
 */
#pragma once

#include <memory>
#include <vector>

#include "GeneratorSettings.hpp"
#include "StageRun.hpp"

namespace roadplan::testing {

// A small staircase stage, sound in every respect; tests spoil one thing at a time.
inline StageRun SoundRun() {
    using levelgen::DIRECTIONS;
    using levelgen::OBSTACLE_TYPES;
    StageRun run;
    run.level = 40;
    run.stage = 1;
    run.seed = 3;
    run.attempts = 1;
    run.levelLength = 4;
    run.obstaclesCount = 10;
    run.maxObstacles = 3;
    run.closeDistance = 2;
    // Turns and directions pair by index, as do obstacles and their types, so a change of length
    // must touch both lists of a pair: four turns and three obstacles here.
    run.plan.turns = std::make_shared<std::vector<int>>(std::vector<int>{4, 8, 12, 16});
    run.plan.directions = std::make_shared<std::vector<DIRECTIONS>>(std::vector<DIRECTIONS>{
        DIRECTIONS::LEFT, DIRECTIONS::RIGHT, DIRECTIONS::LEFT, DIRECTIONS::RIGHT});
    run.plan.obstacles = std::make_shared<std::vector<int>>(std::vector<int>{5, 9, 13});
    run.plan.obstacleTypes =
        std::make_shared<std::vector<OBSTACLE_TYPES>>(std::vector<OBSTACLE_TYPES>{
            OBSTACLE_TYPES::SPIKES, OBSTACLE_TYPES::RING, OBSTACLE_TYPES::SPIKES});
    return run;
}

}  // namespace roadplan::testing
