#pragma once

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

#include "levelgen/LevelGenerator.hpp"

namespace roadplan {

// Every designer setting of the generator. The defaults are what the level scene should ship
// with until its LevelBuilder exists; the scene's own values replace them when it does.
struct GeneratorSettings {
    levelgen::Vector2Int movesToTurnMinMax{3, 7};
    levelgen::Vector2Int safeRoadStartEnd{3, 4};
    int closeDistance = 2;
    int panSize = 2;
    bool twoOrFourDirections = false;
    int obstaclesOnTheRoad = 1;
    int difficulty = 3;
    int minimalDistanceBetweenObstacles = 2;
    int turnOffset = 1;
    std::vector<int> obstacleTypeFirstLevels{1, 2, 4, 6, 8, 10, 12};
    std::vector<levelgen::OBSTACLE_TYPES> obstacleOrder{
        levelgen::OBSTACLE_TYPES::MOVING_BLOCK, levelgen::OBSTACLE_TYPES::SPIKES,
        levelgen::OBSTACLE_TYPES::KNIFES,       levelgen::OBSTACLE_TYPES::RING,
        levelgen::OBSTACLE_TYPES::PRESS,        levelgen::OBSTACLE_TYPES::FALLING_BLOCK,
        levelgen::OBSTACLE_TYPES::RING_SCALING};
    int obstaclePrefabs = 7;  // the number of obstacle templates
};

// `--set NAME=VALUE`: throws UsageError for an unknown name or a malformed value.
void SetFromText(GeneratorSettings& settings, std::string_view name, std::string_view value);

// A setting as the scene stores it; `where` names the file and component for messages.
// Returns false when `name` is not a generator setting.
bool SetFromScene(GeneratorSettings& settings, std::string_view name, const nlohmann::json& value,
                  std::string_view where);

nlohmann::ordered_json SettingsToJson(const GeneratorSettings& settings);

void ApplyTo(const GeneratorSettings& settings, levelgen::LevelGenerator& generator);

// Throws UsageError naming the first setting the generator would have to replace.
void Validate(const GeneratorSettings& settings);

}  // namespace roadplan
