#pragma once

namespace engine {

// In sanitizer builds, keeps Mesa's driver libraries loaded until the process ends. Mesa frees
// its libraries before LeakSanitizer runs, so its few exit-time allocations would show up as
// leaks from an unknown module that no suppression can name; kept loaded, they stay readable.
// Does nothing in other builds.
void KeepGlDriverLoaded();

}  // namespace engine
