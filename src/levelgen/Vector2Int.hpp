#pragma once

#include <cstdint>

namespace levelgen {

// A cell of the road grid, or a step between two cells.
struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend constexpr bool operator==(const Vector2Int&, const Vector2Int&) = default;
    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
        return {a.x + b.x, a.y + b.y};
    }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
        return {a.x - b.x, a.y - b.y};
    }
    friend constexpr Vector2Int operator*(std::int32_t k, Vector2Int v) {
        return {k * v.x, k * v.y};
    }
};

}  // namespace levelgen
