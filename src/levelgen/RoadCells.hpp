#pragma once

#include <vector>

#include "levelgen/StagePlan.hpp"
#include "levelgen/Vector2Int.hpp"

namespace levelgen {

// The grid cells of a planned road in road order, one per block, the start block at (0, 0):
// plain blocks, corner blocks and, unless the plan was cut short, the straight end of
// `straightEndBlocks` blocks before the pan.
std::vector<Vector2Int> RoadCells(const StagePlan& plan, int straightEndBlocks);

}  // namespace levelgen
