/*
 * Stores the marks of a square grid as one byte per cell and answers whether a rectangle of cells
 * holds a mark.
 */
#include "levelgen/CellGrid.hpp"

#include <algorithm>
#include <cstdint>

namespace levelgen {

void CellGrid::Reset(std::int32_t newSide) {
    // A negative side becomes 0, which gives an empty grid where every query finds nothing.
    side = newSide < 0 ? 0 : newSide;
    cells.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
}

bool CellGrid::AnyMarkedBetween(Vector2Int a, Vector2Int b) const {
    const std::int32_t minX = std::max(std::min(a.x, b.x), 0);
    const std::int32_t maxX = std::min(std::max(a.x, b.x), side - 1);
    const std::int32_t minY = std::max(std::min(a.y, b.y), 0);
    const std::int32_t maxY = std::min(std::max(a.y, b.y), side - 1);
    // Clamping can cross the limits: with side 4 and x from 5 to 7, minX is 5 and maxX is 3, so no
    // cell is read.
    if (minX > maxX || minY > maxY) {
        return false;
    }
    // A column of the rectangle is one run of bytes; or-ing them needs no branch per cell.
    const auto runLength = static_cast<std::size_t>(maxY - minY + 1);
    std::uint8_t any = 0;
    for (std::int32_t x = minX; x <= maxX; ++x) {
        const std::uint8_t* run = cells.data() + IndexOf({x, minY});
        for (std::size_t i = 0; i < runLength; ++i) {
            any |= run[i];
        }
    }
    return any != 0;
}

}  // namespace levelgen
