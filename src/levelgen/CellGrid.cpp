#include "levelgen/CellGrid.hpp"

namespace levelgen {

void CellGrid::Reset(std::int32_t newSide) {
    side = newSide < 0 ? 0 : newSide;
    cells.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
}

bool CellGrid::IsMarked(Vector2Int cell) const {
    return Contains(cell) && cells[IndexOf(cell)] != 0;
}

void CellGrid::Mark(Vector2Int cell) {
    if (Contains(cell)) {
        cells[IndexOf(cell)] = 1;
    }
}

}  // namespace levelgen
