#include "platform/services/AnalyticsUploader.hpp"

#include <utility>

#include "platform/services/FileIo.hpp"
#include "platform/services/Gzip.hpp"

namespace engine {

namespace {

bool RefusedForGood(int status) {
    return status == 400 || status == 413;
}

std::string Answer(const PostResult& result) {
    if (result.status == 0) {
        return result.error;
    }
    return "HTTP " + std::to_string(result.status) +
           (result.error.empty() ? std::string() : " " + result.error);
}

}  // namespace

AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, AnalyticsTransport& transport,
                                     DeliveryPolicy policy, Clock clock, Jitter jitter,
                                     std::optional<std::filesystem::path> cursorFile)
    : queue_(queue),
      transport_(transport),
      clock_(std::move(clock)),
      jitter_(std::move(jitter)),
      cursorFile_(std::move(cursorFile)),
      schedule_(policy, clock_()) {}

void AnalyticsUploader::Step(const std::atomic<bool>* stop) {
    if (flushAsked_.exchange(false)) {
        schedule_.Flush();
    }
    if (quitAsked_.exchange(false)) {
        schedule_.Flush();
        schedule_.RetryNow();
    }
    while ((stop == nullptr || !*stop) && schedule_.Due(clock_(), queue_.Size())) {
        SendBatch();
    }
    if (queue_.Size() == 0) {
        schedule_.QueueEmpty();
    }
    WriteCursor();
}

std::optional<double> AnalyticsUploader::NextDue() const {
    return schedule_.NextDue(queue_.Size());
}

void AnalyticsUploader::SendBatch() {
    const std::vector<QueuedEvent> batch = queue_.Front(schedule_.Policy().batchSize);
    std::string lines;
    for (const QueuedEvent& event : batch) {
        lines += event.line;
        lines += '\n';
    }
    const PostResult result = transport_.Post(GzipCompress(lines));
    const double now = clock_();
    const std::lock_guard lock(mutex_);
    if (result.status == 200 || RefusedForGood(result.status)) {
        queue_.Remove(batch.back().ordinal);
        schedule_.Sent(now);
        if (result.status == 200) {
            ++tally_.batches;
            tally_.delivered += batch.size();
        } else {
            tally_.refused += batch.size();
            notes_.push_back("analytics: the collector refused a batch of " +
                             std::to_string(batch.size()) + " events for good (" + Answer(result) +
                             "); the batch is dropped");
        }
        if (failing_) {
            failing_ = false;
            notes_.push_back("analytics: the collector takes events again");
        }
        return;
    }
    ++tally_.failures;
    schedule_.Failed(now, jitter_(), result.retryAfter);
    if (!failing_) {
        failing_ = true;
        notes_.push_back("analytics: cannot deliver events (" + Answer(result) +
                         "); they stay queued and are retried with backoff");
    }
}

void AnalyticsUploader::WriteCursor() {
    if (!cursorFile_) {
        return;
    }
    const std::optional<std::string> cursor = queue_.TakeChangedCursor();
    if (!cursor) {
        return;
    }
    if (const FileResult written =
            WriteFileAtomically(*cursorFile_, *cursor + "\n", UniqueTemporaryPathFor(*cursorFile_));
        !written) {
        Note("analytics: cannot write the cursor file " + QuotedPath(*cursorFile_) + ": " +
             written.error + "; a restart sends the delivered events again");
    }
}

void AnalyticsUploader::Note(std::string line) {
    const std::lock_guard lock(mutex_);
    notes_.push_back(std::move(line));
}

std::vector<std::string> AnalyticsUploader::TakeNotes() {
    const std::lock_guard lock(mutex_);
    return std::exchange(notes_, {});
}

DeliveryTally AnalyticsUploader::Tally() const {
    const std::lock_guard lock(mutex_);
    return tally_;
}

}  // namespace engine
