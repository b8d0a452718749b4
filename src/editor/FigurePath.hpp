#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "editor/Figure.hpp"

namespace editor {

// Marked tiles of a square grid, indexed [x][y].
using MarkGrid = std::vector<std::vector<bool>>;

// The marked tiles walked from `start` to the end of the line they form, one neighbouring
// (left, right, up, down) marked tile at a time; or why they do not form one such line.
std::variant<Figure, std::string> TracePath(const MarkGrid& marks,
                                            std::optional<FigurePoint> start);

}  // namespace editor
