#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "collector/Event.hpp"

namespace collector {

enum class BatchFormat { JsonArray, JsonLines };

// The first fault of a refused batch, in words a studio can act on ("events[3]: seq: expected
// an integer >= 0"); the whole batch is refused for it.
struct BatchFault {
    std::string what;
};

// Reads a batch (a JSON array of events, or one event a line) and checks every field of every
// event; either all events come back or the first fault does.
std::variant<EventBatch, BatchFault> ParseBatch(std::string_view body, BatchFormat format);

}  // namespace collector
