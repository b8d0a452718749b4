#include "platform/services/AnalyticsDelivery.hpp"

namespace engine {

// The page has no threads for the delivery to run on; its events stay in the queue.
std::unique_ptr<AnalyticsDelivery> StartDelivery(AnalyticsQueue&, DeliveryConfig,
                                                 std::string& why) {
    why = "the browser build keeps its events in the local queue";
    return nullptr;
}

}  // namespace engine
