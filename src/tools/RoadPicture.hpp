#pragma once

#include <optional>
#include <string>
#include <vector>

#include "StageRun.hpp"
#include "levelgen/Vector2Int.hpp"

namespace roadplan {

enum class CellRole { Start, Road, Corner, Obstacle, Pan };

struct PictureCell {
    levelgen::Vector2Int cell;
    CellRole role = CellRole::Road;
    // The kind the layout gives the obstacle; empty when the plan names none and the level
    // scene draws one while laying it out.
    std::optional<levelgen::OBSTACLE_TYPES> kind;
};

// The stage as the level scene lays it out, on the grid: every block in road order with the
// obstacle slots marked, then the pan's blocks after the last one.
std::vector<PictureCell> PictureOf(const StageRun& run, const GeneratorSettings& settings);

// One character per cell, rows from the largest y down, and a legend line.
std::string AsciiPicture(const std::vector<PictureCell>& picture);

char KindLetter(const std::optional<levelgen::OBSTACLE_TYPES>& kind);

}  // namespace roadplan
