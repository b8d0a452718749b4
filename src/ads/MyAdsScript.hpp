#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/data/Reflection.hpp"

namespace engine {
class Engine;
}

namespace ads {

// The one place the game asks the ads service for advertisements: a banner from the start,
// rewarded videos for continue and skip, and interstitials when the session asks, never in the
// first 30 s of the game and never before level 6. The engine has no global instance, so the
// static requests take the engine they run in.
class MyAdsScript : public engine::Component {
public:
    static constexpr float secondsBeforeAds = 30.0F;
    static constexpr float levelSinceInterstitialsWork = 6.0F;

    // The mediation service's application key, 8 hexadecimal characters, from the scene data.
    std::string appKey;

    static void Reflect(engine::TypeBuilder<MyAdsScript>& type);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void StartBanner(engine::Engine& engine);
    static void StartRewardedVideo(engine::Engine& engine);
    static void StartInterstitial(engine::Engine& engine);

    void InterstitialAdCompletedHandler(const std::string& network, const std::string& location);
    void RewardedAdCompletedHandler(const std::string& network, const std::string& location);
    void RewardedAdSkippedHandler(const std::string& network, const std::string& location);

private:
    // The script lives across scene loads; a copy brought by a later menu load removes itself.
    static inline engine::Ref<MyAdsScript> live_;

    engine::EventToken rewardedCompletedToken_;
    engine::EventToken rewardedSkippedToken_;
    engine::EventToken interstitialClosedToken_;
};

}  // namespace ads
