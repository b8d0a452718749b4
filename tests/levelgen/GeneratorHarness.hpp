#pragma once

#include <cstdint>

#include "levelgen/LevelGenerator.hpp"
#include "levelgen/MemoryServices.hpp"
#include "random/Random.hpp"

namespace levelgen::testing {

// Settings a player would meet; tests change only what they are about.
inline void ApplyPlayableSettings(LevelGenerator& generator) {
    generator.movesToTurnMinMax = {3, 7};
    generator.safeRoadStartEnd = {3, 4};
    generator.closeDistance = 2;
    generator.panSize = 2;
    generator.twoOrFourDirections = false;
    generator.obstaclesOnTheRoad = 1;
    generator.difficulty = 3;
    generator.minimalDistanceBetweenObstacles = 2;
    generator.turnOffset = 1;
    generator.obstaclePrefabCount = 7;
    generator.obstacleTypeFirstLevels = {1, 2, 4, 6, 8, 10, 12};
    generator.obstacleOrder = {OBSTACLE_TYPES::MOVING_BLOCK, OBSTACLE_TYPES::SPIKES,
                               OBSTACLE_TYPES::KNIFES,       OBSTACLE_TYPES::RING,
                               OBSTACLE_TYPES::PRESS,        OBSTACLE_TYPES::FALLING_BLOCK,
                               OBSTACLE_TYPES::RING_SCALING};
}

// A generator wired to in-memory preferences, a recording log and a seeded random generator.
struct Harness {
    explicit Harness(int level = 1, int stage = 1, std::uint64_t seed = 1)
        : prefs(level, stage), random(seed), generator(prefs, log, random) {
        ApplyPlayableSettings(generator);
    }

    MapPrefs prefs;
    RecordingLog log;
    engine::Random random;
    LevelGenerator generator;
};

}  // namespace levelgen::testing
