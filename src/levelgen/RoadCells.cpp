/*
 * Replays a plan block by block to recover the grid cells the road covers.
 */
#include "levelgen/RoadCells.hpp"

#include "levelgen/LevelGenerator.hpp"

namespace levelgen {

std::vector<Vector2Int> RoadCells(const StagePlan& plan, int straightEndBlocks) {
    std::vector<Vector2Int> cells;
    Vector2Int cell;
    DIRECTIONS heading = DIRECTIONS::RIGHT;
    int block = 0;
    const auto& turns = *plan.turns;
    const auto& directions = *plan.directions;
    for (std::size_t j = 0; j < turns.size(); ++j) {
        for (; block <= turns[j]; ++block) {
            cells.push_back(cell);
            // The corner keeps its cell because the step off it uses the new heading. With turns
            // {2} and directions {LEFT} the cells are (0, 0), (0, 1), (0, 2), and the next is (-1,
            // 2).
            if (block < turns[j]) {
                cell = cell + LevelGenerator::GetVector2FromDirection(heading);
            }
        }
        // Without a heading after this corner the road ends on it, and no straight end follows.
        if (j >= directions.size()) {
            return cells;
        }
        heading = directions[j];
        cell = cell + LevelGenerator::GetVector2FromDirection(heading);
    }
    if (!plan.levelEndedSoon) {
        for (int i = 0; i < straightEndBlocks; ++i) {
            cells.push_back(cell);
            cell = cell + LevelGenerator::GetVector2FromDirection(heading);
        }
    }
    return cells;
}

}  // namespace levelgen
