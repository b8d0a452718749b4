/*
 * Reverses headings and converts them to and from their names through one shared table.
 */
#include "levelgen/Directions.hpp"

#include <array>
#include <utility>

namespace levelgen {

namespace {

// The views point at string literals, so a returned name stays valid for the whole run.
constexpr std::array<std::pair<DIRECTIONS, std::string_view>, 5> kNames{{
    {DIRECTIONS::NONE, "NONE"},
    {DIRECTIONS::RIGHT, "RIGHT"},
    {DIRECTIONS::LEFT, "LEFT"},
    {DIRECTIONS::LEFT_DOWN, "LEFT_DOWN"},
    {DIRECTIONS::RIGHT_DOWN, "RIGHT_DOWN"},
}};

}  // namespace

DIRECTIONS ReverseOf(DIRECTIONS direction) {
    switch (direction) {
        case DIRECTIONS::RIGHT:
            return DIRECTIONS::LEFT_DOWN;
        case DIRECTIONS::LEFT:
            return DIRECTIONS::RIGHT_DOWN;
        case DIRECTIONS::LEFT_DOWN:
            return DIRECTIONS::RIGHT;
        case DIRECTIONS::RIGHT_DOWN:
            return DIRECTIONS::LEFT;
        // NONE and any number outside the enum end here, so a caller can pass the result on
        // without a range check.
        default:
            return DIRECTIONS::NONE;
    }
}

std::string_view DirectionName(DIRECTIONS direction) {
    for (const auto& [value, name] : kNames) {
        if (value == direction) {
            return name;
        }
    }
    return "UNKNOWN";
}

// Matching is exact and case-sensitive. "UNKNOWN" is not in the table, so the name given to a
// value that is no member does not convert back and yields nullopt.
std::optional<DIRECTIONS> DirectionFromName(std::string_view name) {
    for (const auto& [value, memberName] : kNames) {
        if (memberName == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace levelgen
