#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace levelgen {

// The heading of a road segment and of a swipe. The reverse of a heading is the member with the
// negated value; every road starts in RIGHT.
enum class DIRECTIONS : std::int32_t {
    NONE = 0,
    RIGHT = 1,
    LEFT = 2,
    LEFT_DOWN = -1,
    RIGHT_DOWN = -2
};

// The member with the negated value; anything that is not a real heading gives NONE.
DIRECTIONS ReverseOf(DIRECTIONS direction);

// Scene data stores headings by member name. Values that are no member are named "UNKNOWN".
std::string_view DirectionName(DIRECTIONS direction);
std::optional<DIRECTIONS> DirectionFromName(std::string_view name);

}  // namespace levelgen
