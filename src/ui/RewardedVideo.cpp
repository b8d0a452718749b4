#include "ui/RewardedVideo.hpp"

#include "platform/core/Engine.hpp"
#include "platform/services/Device.hpp"

namespace ui {

bool RewardedVideoCanPlay(const engine::Engine& engine) {
    return engine.device().IsNetworkReachable();
}

void StartRewardedVideo() {}

}  // namespace ui
