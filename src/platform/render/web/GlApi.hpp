#pragma once

// The GL entry points in the browser: WebGL 2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>

namespace engine {

inline bool GlContextIsDesktop() {
    return false;
}

}  // namespace engine
