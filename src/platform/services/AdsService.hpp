#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.hpp"

namespace engine {

// The ads mediation service as the game asks it for advertisements. One provider is embedded
// (SimulatedAdsService); a real mediation SDK can replace it behind this interface.
class AdsService {
public:
    // The ad network that served the advertisement and the placement it was shown at.
    using AdEvent = Event<const std::string& /*network*/, const std::string& /*location*/>;

    virtual ~AdsService() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::string_view appKey) = 0;

    // A banner strip along the bottom of the screen, kept until the run ends or it is hidden.
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsBannerShown() const = 0;

    virtual bool IsRewardedVideoReady() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    AdEvent rewardedVideoCompleted;
    AdEvent rewardedVideoSkipped;
    AdEvent interstitialClosed;
};

}  // namespace engine
