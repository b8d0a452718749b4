#pragma once

namespace engine {
class Engine;
}

namespace ui {

// The rewarded advertisement as the lose screen and the skip button meet it.
bool RewardedVideoCanPlay(const engine::Engine& engine);
void StartRewardedVideo(engine::Engine& engine);

}  // namespace ui
