#pragma once

#include <future>

namespace engine {

// How work that may overlap the window's opening is started: on a thread of its own where the
// platform has threads, else deferred until its result is taken.
std::launch OverlappingWorkLaunch();

}  // namespace engine
