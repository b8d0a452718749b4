#pragma once

#include <string>

#include "platform/services/Analytics.hpp"

namespace engine {

// One line of the events file, without the line end, e.g.
// {"name":"0007","score":2,"status":"complete","time":12.5,"type":"progression"}
std::string AnalyticsEventToJson(const AnalyticsEvent& event);

}  // namespace engine
