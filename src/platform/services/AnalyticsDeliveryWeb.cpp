#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <array>
#include <chrono>
#include <random>
#include <utility>

#include "platform/services/AnalyticsDelivery.hpp"
#include "platform/services/FileIo.hpp"
#include "platform/services/StorageSync.hpp"

namespace engine {

namespace {

// fetch with keepalive, so a batch posted as the page goes still arrives. The answer is kept by
// the handle until TakeAnswer asks for it: -1 while in the air, 0 for no answer, else the status.
EM_JS(void, PostBatch, (const char* url, const char* key, const char* body, int handle), {
    const answers = (Module.analyticsAnswers = Module.analyticsAnswers || {});
    answers[handle] = {status : -1, retryAfter : -1};
    fetch(UTF8ToString(url), {
        method : "POST",
        keepalive : true,
        headers : {"Content-Type" : "application/x-ndjson", "X-Build-Key" : UTF8ToString(key)},
        body : UTF8ToString(body)
    })
        .then(function(response) {
            const wait = parseInt(response.headers.get("Retry-After"), 10);
            answers[handle] = {status : response.status, retryAfter : isNaN(wait) ? -1 : wait};
        })
        .catch(function() { answers[handle] = {status : 0, retryAfter : -1}; });
});

EM_JS(int, TakeAnswer, (int handle, int* retryAfter), {
    const answer = (Module.analyticsAnswers || {})[handle];
    if (!answer || answer.status == -1) {
        return -1;
    }
    delete Module.analyticsAnswers[handle];
    HEAP32[retryAfter >> 2] = answer.retryAfter;
    return answer.status;
});

// A hidden page may never run again: a beacon is what the browser promises to send. It carries no
// header, so its key rides in the address; true when the browser took it.
EM_JS(int, SendBeacon, (const char* url, const char* key, const char* body), {
    if (!navigator.sendBeacon) {
        return 0;
    }
    const address = UTF8ToString(url) + "?key=" + encodeURIComponent(UTF8ToString(key));
    return navigator.sendBeacon(address, new Blob([UTF8ToString(body)],
                                                  {
                                                      type:
                                                          "text/plain"
                                                  }))
               ? 1
               : 0;
});

// Copies the page's setting into `out` (at most `size` bytes with its end); its length, 0 when
// the page sets none.
EM_JS(int, PageSetting, (const char* name, char* out, int size), {
    const settings = (typeof window != "undefined" && window.panDashAnalytics) || {};
    const value = settings[UTF8ToString(name)];
    if (typeof value != "string") {
        return 0;
    }
    stringToUTF8(value, out, size);
    return lengthBytesUTF8(value);
});

bool PageHidden() {
    EmscriptenVisibilityChangeEvent visibility{};
    return emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
           visibility.hidden != 0;
}

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The page has no thread for the delivery: its frames and a timer of the page step it, one batch
// in the air at a time, and the browser does the waiting.
class PageDelivery : public AnalyticsDelivery {
public:
    PageDelivery(AnalyticsQueue& queue, DeliveryConfig config)
        : queue_(queue),
          config_(std::move(config)),
          schedule_(config_.policy, Seconds()),
          jitter_(std::random_device{}()) {
        timer_ = emscripten_set_interval(
            [](void* self) { static_cast<PageDelivery*>(self)->Step(); }, 500.0, this);
    }
    ~PageDelivery() override { emscripten_clear_interval(timer_); }

    void Wake() override { Step(); }

    void Flush() override {
        schedule_.Flush();
        if (PageHidden()) {
            Beacon();
        }
        Step();
    }

    void Finish() override {
        schedule_.Flush();
        schedule_.RetryNow();
        Beacon();
    }

    std::vector<std::string> TakeNotes() override { return std::exchange(notes_, {}); }

private:
    void Step() {
        if (inFlight_ && !Answered()) {
            return;
        }
        if (schedule_.Due(Seconds(), queue_.Size())) {
            const std::vector<QueuedEvent> batch = queue_.Front(config_.policy.batchSize);
            lastOrdinal_ = batch.back().ordinal;
            count_ = batch.size();
            inFlight_ = true;
            PostBatch(config_.url.c_str(), config_.buildKey.c_str(), Lines(batch).c_str(),
                      ++handle_);
        } else if (queue_.Size() == 0) {
            schedule_.QueueEmpty();
        }
    }

    // Takes the answer of the batch in the air; false while it is still on its way.
    bool Answered() {
        int retryAfter = -1;
        const int status = TakeAnswer(handle_, &retryAfter);
        if (status < 0) {
            return false;
        }
        inFlight_ = false;
        const double now = Seconds();
        if (status == 200 || status == 400 || status == 413) {
            if (status != 200) {
                notes_.push_back("analytics: the collector refused a batch of " +
                                 std::to_string(count_) + " events for good (HTTP " +
                                 std::to_string(status) + "); the batch is dropped");
            }
            queue_.Remove(lastOrdinal_);
            schedule_.Sent(now);
            WriteCursor();
        } else {
            schedule_.Failed(now, std::uniform_real_distribution<double>(0.0, 1.0)(jitter_),
                             retryAfter >= 0 ? std::optional<double>(retryAfter) : std::nullopt);
        }
        return true;
    }

    // What is queued, as one beacon; it stays queued, so a lost beacon is sent again later (the
    // store takes each event once).
    void Beacon() {
        const std::vector<QueuedEvent> batch = queue_.Front(config_.policy.batchSize);
        if (!batch.empty()) {
            SendBeacon(config_.url.c_str(), config_.buildKey.c_str(), Lines(batch).c_str());
        }
    }

    void WriteCursor() {
        const std::optional<std::string> cursor = queue_.TakeChangedCursor();
        if (cursor && config_.cursorFile &&
            WriteFileAtomically(*config_.cursorFile, *cursor + "\n")) {
            PersistDataWrites();
        }
    }

    static std::string Lines(const std::vector<QueuedEvent>& batch) {
        std::string lines;
        for (const QueuedEvent& event : batch) {
            lines += event.line;
            lines += '\n';
        }
        return lines;
    }

    AnalyticsQueue& queue_;
    DeliveryConfig config_;
    DeliverySchedule schedule_;
    std::mt19937_64 jitter_;
    long timer_ = 0;
    int handle_ = 0;
    bool inFlight_ = false;
    std::uint64_t lastOrdinal_ = 0;
    std::size_t count_ = 0;
    std::vector<std::string> notes_;
};

std::string TakeSetting(const char* name) {
    std::array<char, 2048> value{};
    const int length = PageSetting(name, value.data(), static_cast<int>(value.size()));
    return length > 0 && length < static_cast<int>(value.size()) ? std::string(value.data())
                                                                 : std::string();
}

}  // namespace

void CollectorOfPlatform(std::string& url, std::string& buildKey) {
    if (std::string page = TakeSetting("url"); !page.empty()) {
        url = std::move(page);
        buildKey = TakeSetting("key");
    }
}

std::unique_ptr<AnalyticsDelivery> StartDelivery(AnalyticsQueue& queue, DeliveryConfig config,
                                                 std::string& why) {
    if (!config.url.starts_with("http://") && !config.url.starts_with("https://")) {
        why = "the collector's address must start with http:// or https://";
        return nullptr;
    }
    return std::make_unique<PageDelivery>(queue, std::move(config));
}

}  // namespace engine
