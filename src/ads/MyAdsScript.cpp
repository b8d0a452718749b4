/*
 * Ties one surviving scene component to the engine's ads service. Waking claims the shared `live_`
 * slot and initializes the service with the key from the scene data; starting asks for the banner.
 * The static requests for a video or an interstitial touch no instance: they show an ad that is
 * ready, or send an analytics event when none is and the network is reachable. Enabling subscribes
 * three logging handlers to the service's events, and disabling removes them through the stored
 * tokens.
 */
#include "ads/MyAdsScript.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/Engine.hpp"
#include "platform/services/AdsService.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Device.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"

namespace ads {

namespace {

// Both letter cases pass. The lambda takes unsigned char because std::isxdigit is undefined for
// the negative values a plain char can hold.
bool IsApplicationKey(const std::string& key) {
    return key.size() == 8 && std::all_of(key.begin(), key.end(),
                                          [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

void MyAdsScript::Reflect(engine::TypeBuilder<MyAdsScript>& type) {
    type.Field("appKey", &MyAdsScript::appKey);
}

void MyAdsScript::Awake() {
    // A second copy destroys its own game object and returns before it can take over `live_` or
    // reach the ads service, so the first copy stays in charge.
    if (live_ && live_.Get() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    live_ = this;
    engine().KeepAcrossLoads(gameObject());
    // A malformed key is only logged; the initialization below still goes ahead with it.
    if (!IsApplicationKey(appKey)) {
        engine().log().Error(gameObject().Path() + ": MyAdsScript: appKey \"" + appKey +
                             "\" is not 8 hexadecimal characters");
    }
    engine::AdsService& service = engine().ads();
    if (!service.IsInitialized()) {
        service.Initialize(appKey);
    }
}

void MyAdsScript::Start() {
    StartBanner(engine());
}

void MyAdsScript::OnEnable() {
    engine::AdsService& service = engine().ads();
    // The tokens are kept because OnDisable needs them to remove these same subscriptions; without
    // that, enabling again would add a second set.
    rewardedCompletedToken_ = service.rewardedVideoCompleted.Subscribe(
        *this, [this](const std::string& network, const std::string& location) {
            RewardedAdCompletedHandler(network, location);
        });
    rewardedSkippedToken_ = service.rewardedVideoSkipped.Subscribe(
        *this, [this](const std::string& network, const std::string& location) {
            RewardedAdSkippedHandler(network, location);
        });
    interstitialClosedToken_ = service.interstitialClosed.Subscribe(
        *this, [this](const std::string& network, const std::string& location) {
            InterstitialAdCompletedHandler(network, location);
        });
}

void MyAdsScript::OnDisable() {
    engine::AdsService& service = engine().ads();
    service.rewardedVideoCompleted.Unsubscribe(rewardedCompletedToken_);
    service.rewardedVideoSkipped.Unsubscribe(rewardedSkippedToken_);
    service.interstitialClosed.Unsubscribe(interstitialClosedToken_);
}

void MyAdsScript::StartBanner(engine::Engine& engine) {
    engine.ads().ShowBanner();
}

void MyAdsScript::StartRewardedVideo(engine::Engine& engine) {
    engine::AdsService& service = engine.ads();
    if (service.IsRewardedVideoReady()) {
        service.ShowRewardedVideo();
        return;
    }
    // Being offline explains a missing video, so only a miss with a reachable network is reported.
    if (engine.device().IsNetworkReachable()) {
        engine.analytics().ErrorEvent(engine::ErrorSeverity::Info,
                                      "Rewarded not shown with internet access");
    }
}

void MyAdsScript::StartInterstitial(engine::Engine& engine) {
    // The comparison is strict: at 29.9 s the request ends here without an event, at exactly 30 s
    // it goes on.
    if (engine.time().GameTime() < static_cast<double>(secondsBeforeAds)) {
        return;
    }
    // A missing level preference reads as 0. Level 5 gives 6 > 5 and stops here; level 6 gives 6 >
    // 6, which is false, and goes on.
    if (levelSinceInterstitialsWork > static_cast<float>(engine.prefs().GetInt("Level", 0))) {
        return;
    }
    engine::AdsService& service = engine.ads();
    if (service.IsInterstitialReady()) {
        service.ShowInterstitial();
        return;
    }
    if (engine.device().IsNetworkReachable()) {
        engine.analytics().ErrorEvent(engine::ErrorSeverity::Info,
                                      "Interstitial not shown with internet access");
    }
}

void MyAdsScript::InterstitialAdCompletedHandler(const std::string& /*network*/,
                                                 const std::string& /*location*/) {
    engine().log().Info("Interstitial ad has been closed.");
}

// Writes to the log only; nothing in this class grants the reward.
void MyAdsScript::RewardedAdCompletedHandler(const std::string& /*network*/,
                                             const std::string& /*location*/) {
    engine().log().Info("Rewarded ad has completed. The user should be rewarded now.");
}

void MyAdsScript::RewardedAdSkippedHandler(const std::string& /*network*/,
                                           const std::string& /*location*/) {
    engine().log().Info("Rewarded ad was skipped. The user should NOT be rewarded.");
}

}  // namespace ads
