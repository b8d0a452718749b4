#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace engine {

// The studio's collector as the scene names it: its events address and this build's key there.
// Empty in the shipped scenes, so the events stay in the local queue; --analytics-url and
// --analytics-key win over both.
class AnalyticsSettings : public Component {
public:
    std::string collectorUrl;
    std::string buildKey;

    void Awake() override;

    static void Reflect(TypeBuilder<AnalyticsSettings>& type) {
        type.Field("collectorUrl", &AnalyticsSettings::collectorUrl)
            .Field("buildKey", &AnalyticsSettings::buildKey);
    }
};

}  // namespace engine
