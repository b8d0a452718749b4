#pragma once

#include <cstdint>
#include <vector>

#include "levelgen/Vector2Int.hpp"

namespace levelgen {

// Square grid of the cells the road already covers. Cells outside it are free and cannot be
// marked: the look-ahead of a turn may reach past the edge.
class CellGrid {
public:
    // Clears the grid to `side` x `side` free cells, keeping the storage of earlier attempts.
    void Reset(std::int32_t side);

    std::int32_t Side() const { return side; }
    bool IsMarked(Vector2Int cell) const { return Contains(cell) && cells[IndexOf(cell)] != 0; }
    void Mark(Vector2Int cell) {
        if (Contains(cell)) {
            cells[IndexOf(cell)] = 1;
        }
    }

    // Whether any cell of the rectangle between the two corners (both included, in any order)
    // is marked; the part outside the grid counts as free.
    bool AnyMarkedBetween(Vector2Int a, Vector2Int b) const;

private:
    bool Contains(Vector2Int cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < side && cell.y < side;
    }
    std::size_t IndexOf(Vector2Int cell) const {
        return static_cast<std::size_t>(cell.x) * static_cast<std::size_t>(side) +
               static_cast<std::size_t>(cell.y);
    }

    std::int32_t side = 0;
    std::vector<std::uint8_t> cells;
};

}  // namespace levelgen
