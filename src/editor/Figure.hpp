#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace editor {

// A grid point, x first; a figure is the ordered points of one drawn path.
using FigurePoint = std::array<std::int32_t, 2>;
using Figure = std::vector<FigurePoint>;

}  // namespace editor
