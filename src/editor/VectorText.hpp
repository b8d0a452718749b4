#pragma once

#include <string>

#include "platform/core/MathUtil.hpp"

namespace editor {

// "(1.00, -2.50, 0.00)": how the editor's log lines write positions and directions.
std::string VectorText(const engine::Vector3& vector);

}  // namespace editor
