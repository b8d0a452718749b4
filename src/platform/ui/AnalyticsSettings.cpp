/*
 * Hands the scene's collector address, build key and batching limits to the engine's analytics
 * when the component awakes.
 */
#include "platform/ui/AnalyticsSettings.hpp"

#include "platform/core/Engine.hpp"
#include "platform/services/Analytics.hpp"

namespace engine {

void AnalyticsSettings::Awake() {
    DeliveryPolicy policy;
    policy.batchSize = static_cast<std::size_t>(batchEvents);
    policy.interval = sendEverySeconds;
    engine().analytics().ConnectCollector(collectorUrl, buildKey, policy);
}

}  // namespace engine
