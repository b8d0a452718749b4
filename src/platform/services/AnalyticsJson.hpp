#pragma once

#include <string>

#include "platform/services/Analytics.hpp"
#include "platform/services/AnalyticsEnvelope.hpp"

namespace engine {

// One line of the events file and of a batch, without the line end, e.g.
// {"build":"0.1.0","clientTime":1798400000000,"id":"…","inputMode":"swipe","install":"…",
//  "name":"0007","platform":"linux","score":2,"seq":4,"session":"…","sessionNumber":3,
//  "status":"complete","time":12.5,"type":"progression","v":1}
std::string AnalyticsEventToJson(const AnalyticsEnvelope& envelope, const EventStamp& stamp,
                                 const AnalyticsEvent& event);

// The platform the game was built for, as events name it.
std::string BuildPlatform();

}  // namespace engine
