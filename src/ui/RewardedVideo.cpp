/*
 * Joins the rewarded video to the UI: one function checks that it can play, the other passes the
 * start on to the ads script.
 */
#include "ui/RewardedVideo.hpp"

#include "ads/MyAdsScript.hpp"
#include "platform/core/Engine.hpp"
#include "platform/services/AdsService.hpp"
#include "platform/services/Device.hpp"

namespace ui {

bool RewardedVideoCanPlay(const engine::Engine& engine) {
    return engine.device().IsNetworkReachable() && engine.ads().IsRewardedVideoReady();
}

void StartRewardedVideo(engine::Engine& engine) {
    ads::MyAdsScript::StartRewardedVideo(engine);
}

}  // namespace ui
