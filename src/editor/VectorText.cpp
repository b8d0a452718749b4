/*
 * Formats a vector with two decimals per component; snprintf cuts overlong text to fit the buffer.
 */
#include "editor/VectorText.hpp"

#include <cstdio>

namespace editor {

std::string VectorText(const engine::Vector3& vector) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(vector.x),
                  static_cast<double>(vector.y), static_cast<double>(vector.z));
    return text;
}

}  // namespace editor
