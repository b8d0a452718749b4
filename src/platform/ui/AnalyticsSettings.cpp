#include "platform/ui/AnalyticsSettings.hpp"

#include "platform/core/Engine.hpp"
#include "platform/services/Analytics.hpp"

namespace engine {

void AnalyticsSettings::Awake() {
    engine().analytics().ConnectCollector(collectorUrl, buildKey);
}

}  // namespace engine
