#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace engine {

// The embedded ads provider's network as the scene sets it up: which full-screen kinds it has
// ready and how long one runs. A readiness given on the command line (--ads-ready) wins.
class SimulatedAdsSettings : public Component {
public:
    bool interstitialReady = true;
    bool rewardedReady = true;
    float adSeconds = 5.0F;

    void Awake() override;

    static void Reflect(TypeBuilder<SimulatedAdsSettings>& type) {
        type.Field("interstitialReady", &SimulatedAdsSettings::interstitialReady)
            .Field("rewardedReady", &SimulatedAdsSettings::rewardedReady)
            .Field("adSeconds", &SimulatedAdsSettings::adSeconds, AtLeast(0.0));
    }
};

}  // namespace engine
