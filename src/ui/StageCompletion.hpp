#pragma once

namespace engine {
class Engine;
}

namespace ui {

// How much of the stage's road was passed, in whole tens of percent, as the level's progress
// bar counts it; 0 without a progress bar.
int StageCompletionPercent(const engine::Engine& engine);

}  // namespace ui
