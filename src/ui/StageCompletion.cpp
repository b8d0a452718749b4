/*
 * Reads the percent from the progress bar at each call, so no copy can go stale.
 */
#include "ui/StageCompletion.hpp"

#include "platform/core/Engine.hpp"
#include "ui/ProgressBar.hpp"

namespace ui {

int StageCompletionPercent(const engine::Engine& engine) {
    const ProgressBar* bar = engine.FindFirst<ProgressBar>(true);
    return bar != nullptr ? bar->percent : 0;
}

}  // namespace ui
