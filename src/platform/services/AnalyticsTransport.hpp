#pragma once

#include <optional>
#include <string>

namespace engine {

struct PostResult {
    int status = 0;                    // the HTTP status; 0 when no answer came
    std::string error;                 // why no answer came, or the start of a refusal's answer
    std::optional<double> retryAfter;  // seconds the collector asked to wait
};

// Carries one batch to the collector and waits for its answer: on the delivery's own thread, so
// it may take as long as the network does.
class AnalyticsTransport {
public:
    virtual ~AnalyticsTransport() = default;
    // `body` is the batch's JSON lines, gzip-compressed.
    virtual PostResult Post(const std::string& body) = 0;
};

}  // namespace engine
