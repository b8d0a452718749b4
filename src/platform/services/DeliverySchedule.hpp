#pragma once

#include <cstddef>
#include <optional>

namespace engine {

struct DeliveryPolicy {
    std::size_t batchSize = 50;  // a full batch goes at once
    double interval = 20.0;      // seconds: a partial batch goes this long after the last
    double firstRetry = 2.0;     // seconds before the first retry; doubled per failure
    double longestRetry = 600.0;
};

// When the next batch is due, on a clock of seconds: a full batch at once, a partial one once
// the interval has passed since the last send (or the start) or when a flush asks for it (a
// pause, the quit), and nothing while a failure's backoff runs. Backoff doubles per failure up
// to the longest retry, each wait drawn between half and all of it so that many players whose
// collector came back do not retry in step.
class DeliverySchedule {
public:
    DeliverySchedule(DeliveryPolicy policy, double start) : policy_(policy), lastSend_(start) {}

    bool Due(double now, std::size_t pending) const;
    // When Due may next turn true without more events; none: only a new event or flush can.
    std::optional<double> NextDue(std::size_t pending) const;

    // Everything pending goes as soon as the backoff allows; it ends once the queue is empty.
    void Flush() { flushing_ = true; }
    bool Flushing() const { return flushing_; }
    void QueueEmpty() { flushing_ = false; }
    // The quit: one more try at once, whatever the backoff; a failure backs off as any does.
    void RetryNow() { retryAt_ = 0.0; }

    // A batch left the queue (taken, or refused for good).
    void Sent(double now);
    // A batch must be tried again; `jitter` in [0, 1) picks the wait, `retryAfter` is the
    // collector's own least wait.
    void Failed(double now, double jitter, std::optional<double> retryAfter = std::nullopt);

    int Failures() const { return failures_; }
    double RetryAt() const { return retryAt_; }
    const DeliveryPolicy& Policy() const { return policy_; }

private:
    DeliveryPolicy policy_;
    double lastSend_;
    double retryAt_ = 0.0;
    int failures_ = 0;
    bool flushing_ = false;
};

}  // namespace engine
