#include "platform/render/GlDriverResidency.hpp"

#ifdef PROJECT_SANITIZED
#include <dlfcn.h>

#include <initializer_list>
#endif

namespace engine {

void KeepGlDriverLoaded() {
#ifdef PROJECT_SANITIZED
    for (const char* library :
         {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        // A missing library only means that driver is not the one in use.
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
#endif
}

}  // namespace engine
