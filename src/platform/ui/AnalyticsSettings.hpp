#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace engine {

// The studio's collector as the scene names it: its events address and this build's key there.
// Empty in the shipped scenes, so the events stay in the local queue; --analytics-url and
// --analytics-key win over both. A batch goes once it holds batchEvents events or
// sendEverySeconds after the last one.
class AnalyticsSettings : public Component {
public:
    std::string collectorUrl;
    std::string buildKey;
    int batchEvents = 50;
    float sendEverySeconds = 20.0F;

    void Awake() override;

    static void Reflect(TypeBuilder<AnalyticsSettings>& type) {
        type.Field("collectorUrl", &AnalyticsSettings::collectorUrl)
            .Field("buildKey", &AnalyticsSettings::buildKey)
            .Field("batchEvents", &AnalyticsSettings::batchEvents, Between(1, 1000))
            .Field("sendEverySeconds", &AnalyticsSettings::sendEverySeconds, Between(0.1, 3600));
    }
};

}  // namespace engine
