#include "platform/services/ShortestDouble.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine {

// emscripten's libc++ has no floating-point to_chars: the fewest significant digits that read
// back as the same float (nine always do).
double ShortestDouble(float value) {
    char text[32];
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            return std::strtod(text, nullptr);
        }
    }
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return std::strtod(text, nullptr);
}

}  // namespace engine
