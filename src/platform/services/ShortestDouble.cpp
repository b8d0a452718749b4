/*
 * Converts a float through its shortest round-trip decimal text, so 12.3F becomes the double 12.3.
 */
#include "platform/services/ShortestDouble.hpp"

#include <charconv>
#include <cstdlib>

namespace engine {

double ShortestDouble(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace engine
