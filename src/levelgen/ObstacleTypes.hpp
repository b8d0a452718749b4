#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace levelgen {

// The kinds of obstacle a road block can carry; NONE also answers an index outside the unlock
// order.
enum class OBSTACLE_TYPES : std::int32_t {
    MOVING_BLOCK = 0,
    SPIKES = 1,
    KNIFES = 2,
    RING = 3,
    PRESS = 4,
    FALLING_BLOCK = 5,
    RING_SCALING = 6,
    NONE = 7,
};

inline constexpr int kObstacleKindCount = 8;

// Scene data stores kinds by member name. Values that are no member are named "UNKNOWN".
std::string_view ObstacleTypeName(OBSTACLE_TYPES type);
std::optional<OBSTACLE_TYPES> ObstacleTypeFromName(std::string_view name);

}  // namespace levelgen
