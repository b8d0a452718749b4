#pragma once

// The GL entry points on the desktop: libepoxy resolves them for whichever context is current,
// OpenGL 3.3 core or ES 3.0.
#include <epoxy/gl.h>

namespace engine {

inline bool GlContextIsDesktop() {
    return epoxy_is_desktop_gl();
}

}  // namespace engine
