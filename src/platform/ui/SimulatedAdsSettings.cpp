/*
 * On Awake, passes the scene's ad settings to the engine's ads service, doing nothing when that
 * service is not the simulated one.
 */
#include "platform/ui/SimulatedAdsSettings.hpp"

#include "platform/core/Engine.hpp"
#include "platform/services/SimulatedAdsService.hpp"

namespace engine {

void SimulatedAdsSettings::Awake() {
    auto* simulated = dynamic_cast<SimulatedAdsService*>(&engine().ads());
    if (simulated == nullptr) {
        return;
    }
    simulated->SetAdSeconds(adSeconds);
    if (!simulated->ReadinessFixed()) {
        simulated->SetReadiness({interstitialReady, rewardedReady});
    }
}

}  // namespace engine
