/*
 * Runs event delivery on a thread of its own: the thread steps an uploader that posts queued
 * batches through libcurl, then sleeps until the uploader's next due time or a wake. Callers on
 * other threads set flags under the mutex and signal; they reach the uploader directly only for
 * flushes and notes. Finishing waits a bounded time for the loop to end, then raises the abort
 * flag and joins. StartDelivery turns down an unsupported address and starts libcurl before the
 * thread is made.
 */
#include "platform/services/AnalyticsDelivery.hpp"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "platform/services/AnalyticsUploader.hpp"
#include "platform/services/CurlTransport.hpp"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

double SecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// A thread that sleeps until a batch is due or it is woken, then sends what is due.
class ThreadedDelivery : public AnalyticsDelivery {
public:
    ThreadedDelivery(AnalyticsQueue& queue, DeliveryConfig config)
        : config_(std::move(config)),
          start_(SteadyClock::now()),
          jitter_(std::random_device{}()),
          transport_(config_.url, config_.buildKey, abort_),
          uploader_(
              queue, transport_, config_.policy, [this] { return SecondsSince(start_); },
              [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(jitter_); },
              config_.cursorFile),
          thread_([this] { Run(); }) {}

    ~ThreadedDelivery() override { Finish(); }

    void Wake() override {
        {
            const std::lock_guard lock(mutex_);
            woken_ = true;
        }
        wake_.notify_one();
    }

    void Flush() override {
        uploader_.Flush();
        Wake();
    }

    // A second call returns early because the thread is already joined, so the destructor has
    // nothing left to do after an explicit finish.
    void Finish() override {
        if (!thread_.joinable()) {
            return;
        }
        uploader_.FlushAtQuit();
        {
            std::unique_lock lock(mutex_);
            finishing_ = true;
            woken_ = true;
            wake_.notify_one();
            const auto deadline =
                SteadyClock::now() + std::chrono::duration<double>(config_.quitSeconds);
            if (!done_.wait_until(lock, deadline, [this] { return finished_; })) {
                // The flag ends the loop after the step in progress, and the join below waits for
                // that step to return.
                abort_ = true;
            }
        }
        thread_.join();
    }

    std::vector<std::string> TakeNotes() override { return uploader_.TakeNotes(); }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            // Cleared before the step, not after: a Wake during the step leaves the flag set, and
            // the wait below returns at once.
            woken_ = false;
            // Read before the step, so a finish that arrives mid-step still gets one whole step
            // after its flush.
            const bool last = finishing_;
            // Released for the step, or Wake would block its caller for as long as a post takes.
            lock.unlock();
            uploader_.Step(&abort_);
            lock.lock();
            if (last || abort_) {
                break;
            }
            const std::optional<double> due = uploader_.NextDue();
            const auto awake = [this] { return woken_ || finishing_; };
            if (due) {
                // Due times count seconds from start_, as the uploader's clock does: 12.5 means
                // start_ plus 12.5 s, and a time already past does not sleep.
                wake_.wait_until(lock,
                                 start_ + std::chrono::duration_cast<SteadyClock::duration>(
                                              std::chrono::duration<double>(*due)),
                                 awake);
            } else {
                wake_.wait(lock, awake);
            }
        }
        finished_ = true;
        done_.notify_all();
    }

    DeliveryConfig config_;
    SteadyClock::time_point start_;
    std::mt19937_64 jitter_;
    std::atomic<bool> abort_ = false;
    CurlTransport transport_;
    AnalyticsUploader uploader_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool woken_ = false;
    bool finishing_ = false;
    bool finished_ = false;
    std::thread thread_;  // last: it starts once everything it uses exists
};

}  // namespace

void CollectorOfPlatform(std::string&, std::string&) {}

std::unique_ptr<AnalyticsDelivery> StartDelivery(AnalyticsQueue& queue, DeliveryConfig config,
                                                 std::string& why) {
    if (!CurlTransport::Supports(config.url)) {
        why = "the collector's address must start with http:// or https://";
        return nullptr;
    }
    // The static runs this once per process; a failure is kept too, so later calls that get here
    // report it again.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) {
        why = std::string("libcurl cannot start: ") + curl_easy_strerror(initialised);
        return nullptr;
    }
    return std::make_unique<ThreadedDelivery>(queue, std::move(config));
}

}  // namespace engine
