#include "platform/runtime/WorkLaunch.hpp"

namespace engine {

// The page runs on one thread: the work is done when its result is first taken.
std::launch OverlappingWorkLaunch() {
    return std::launch::deferred;
}

}  // namespace engine
