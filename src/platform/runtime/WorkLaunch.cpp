/*
 * Picks std::launch::async, so overlapping work gets a thread of its own.
 */
#include "platform/runtime/WorkLaunch.hpp"

namespace engine {

std::launch OverlappingWorkLaunch() {
    return std::launch::async;
}

}  // namespace engine
