/*
 * Converts obstacle kinds to and from their names, using the enum value as the table index.
 */
#include "levelgen/ObstacleTypes.hpp"

#include <array>

namespace levelgen {

namespace {

// The order must follow the enum values, since both lookups rely on position: RING is 3 and sits
// at index 3. Reordering would silently rename kinds.
constexpr std::array<std::string_view, kObstacleKindCount> kNames{
    "MOVING_BLOCK", "SPIKES", "KNIFES", "RING", "PRESS", "FALLING_BLOCK", "RING_SCALING", "NONE",
};

}  // namespace

std::string_view ObstacleTypeName(OBSTACLE_TYPES type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= kObstacleKindCount) {
        return "UNKNOWN";
    }
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<OBSTACLE_TYPES> ObstacleTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<OBSTACLE_TYPES>(i);
        }
    }
    return std::nullopt;
}

}  // namespace levelgen
