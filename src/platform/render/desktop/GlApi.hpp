#pragma once

// The GL entry points on the desktop: libepoxy resolves them for whichever context is current,
// OpenGL 3.3 core or ES 3.0.
#include <epoxy/gl.h>

namespace engine {

inline bool GlContextIsDesktop() {
    return epoxy_is_desktop_gl();
}

// Whether the context has the calls that save and load linked programs.
inline bool GlHasProgramBinaries() {
    return epoxy_is_desktop_gl()
               ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
               : epoxy_gl_version() >= 30;
}

}  // namespace engine
