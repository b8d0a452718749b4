#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AnalyticsQueue.hpp"
#include "platform/services/AnalyticsTransport.hpp"
#include "platform/services/DeliverySchedule.hpp"

namespace engine {

// What the delivery did, for its checks and the figures.
struct DeliveryTally {
    std::size_t batches = 0;    // answered 200
    std::size_t delivered = 0;  // events in those
    std::size_t refused = 0;    // events in batches refused for good (400, 413)
    std::size_t failures = 0;   // attempts to be retried
};

// Takes batches from the queue when the schedule says and sends them: 200 removes the batch,
// 400 and 413 drop it (it would never be taken), anything else is retried with backoff. The
// cursor of what left the queue is written after each batch, when there is a file for it. Runs
// on the delivery's thread; Flush and the notes are for the game's thread.
class AnalyticsUploader {
public:
    using Clock = std::function<double()>;   // seconds, any origin, never going back
    using Jitter = std::function<double()>;  // uniform in [0, 1)

    AnalyticsUploader(AnalyticsQueue& queue, AnalyticsTransport& transport, DeliveryPolicy policy,
                      Clock clock, Jitter jitter,
                      std::optional<std::filesystem::path> cursorFile = std::nullopt);

    // Sends every batch that is due; returns when none is, or once `stop` is set.
    void Step(const std::atomic<bool>* stop = nullptr);
    // The clock's time at which Step has work again without new events; the delivery's
    // thread only.
    std::optional<double> NextDue() const;
    // Any thread: everything pending goes as soon as the backoff allows.
    void Flush() { flushAsked_ = true; }
    // Any thread, at the quit: a flush that tries once even while a backoff runs.
    void FlushAtQuit() { quitAsked_ = true; }

    // Lines for the game's log, oldest first, taken once.
    std::vector<std::string> TakeNotes();
    DeliveryTally Tally() const;

private:
    void SendBatch();
    void WriteCursor();
    void Note(std::string line);

    AnalyticsQueue& queue_;
    AnalyticsTransport& transport_;
    Clock clock_;
    Jitter jitter_;
    std::optional<std::filesystem::path> cursorFile_;
    DeliverySchedule schedule_;
    std::atomic<bool> flushAsked_ = false;
    std::atomic<bool> quitAsked_ = false;
    bool failing_ = false;      // the last attempt failed: said once, not per retry
    mutable std::mutex mutex_;  // guards the notes and the tally
    std::vector<std::string> notes_;
    DeliveryTally tally_;
};

}  // namespace engine
