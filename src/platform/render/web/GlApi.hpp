#pragma once

// The GL entry points in the browser: WebGL 2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>

namespace engine {

inline bool GlContextIsDesktop() {
    return false;
}

// WebGL 2 leaves out OpenGL ES 3.0's program binaries.
inline bool GlHasProgramBinaries() {
    return false;
}

}  // namespace engine
