#include "platform/audio/QuietAlsa.hpp"

#include <dlfcn.h>

namespace engine {

namespace {

extern "C" {
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

// The handler setter of the alsa-lib that SDL loads (the same library by its soname), or null.
// The library stays loaded: SDL keeps using it.
SetAlsaErrorHandler AlsaHandlerSetter() {
    static const SetAlsaErrorHandler setter = []() -> SetAlsaErrorHandler {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    }();
    return setter;
}

}  // namespace

QuietAlsa::QuietAlsa() {
    if (const SetAlsaErrorHandler set = AlsaHandlerSetter()) {
        set(&IgnoreAlsaError);
    }
}

// Later faults of a working device are worth seeing again: alsa-lib's own printer comes back.
QuietAlsa::~QuietAlsa() {
    if (const SetAlsaErrorHandler set = AlsaHandlerSetter()) {
        set(nullptr);
    }
}

}  // namespace engine
