#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsDelivery.hpp"
#include "platform/services/AnalyticsEnvelope.hpp"
#include "platform/services/AnalyticsIds.hpp"
#include "platform/services/AnalyticsQueue.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/RotatingFile.hpp"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ErrorSeverity { Debug, Info, Warning, Error, Critical };
enum class AnalyticsEventType { Progression, Design, Error, SessionStart, SessionEnd, Dropped };

std::string_view ToString(ProgressionStatus status);
std::string_view ToString(ErrorSeverity severity);
std::string_view ToString(AnalyticsEventType type);

// One event as recorded. Only the fields of its type are meaningful: progression uses status,
// name and score; design uses name and value; error uses severity, message and, for a crash,
// the report; a session's end its length and a full queue's drop its count.
struct AnalyticsEvent {
    AnalyticsEventType type = AnalyticsEventType::Design;
    double time = 0.0;  // game time in seconds when the event was sent
    ProgressionStatus status = ProgressionStatus::Start;
    std::string name;
    int score = 0;
    std::optional<float> value;
    ErrorSeverity severity = ErrorSeverity::Info;
    std::string message;
    std::string report;
    double length = 0.0;
    std::int64_t count = 0;

    bool operator==(const AnalyticsEvent&) const = default;
};

// Progression, design and error events. Every event is recorded in memory and, once a file is
// open, appended to it as one JSON object per line with the envelope a collector needs. That
// file is the queue: with a collector's address the delivery sends its events in batches from
// another thread, and what it delivered is remembered beside it, so a restart sends on from
// there. With sharing switched off nothing is written or sent and the queue is emptied.
//
// Events sent before Initialize() are still recorded and written (losing them would hide the
// very mistake), and the first of them logs a warning so the missing call is found.
class Analytics {
public:
    using Clock = std::function<double()>;
    using WallClock = std::function<std::int64_t()>;  // ms since the Unix epoch

    explicit Analytics(Log& log);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Initializing begins the session: its "session_start" event is the first in the queue.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    // The runtime supplies the game time; without a clock events carry time 0.
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    // The player's clock for clientTime; the system's unless a check sets its own.
    void SetWallClock(WallClock clock) { wallClock_ = std::move(clock); }

    // Who sends: set once at start, before the first event.
    void SetInstall(AnalyticsInstall install);
    void SetBuild(std::string build) { envelope_.build = std::move(build); }
    void SetPlatform(std::string platform) { envelope_.platform = std::move(platform); }
    // "swipe" or "hold", as the player chose; it goes with every later event.
    void SetInputMode(std::string_view mode) { envelope_.inputMode = mode; }
    const AnalyticsEnvelope& Envelope() const { return envelope_; }

    // Appends to the file from now on, flushed per event, rotated at the size limit (the
    // previous file is kept as "analytics.jsonl.1"). A last line without its line end, left by
    // a kill in the middle of a write, is dropped first with a warning. False (and an error
    // line) when the file cannot be opened.
    bool OpenFile(const std::filesystem::path& path,
                  std::uintmax_t sizeLimit = RotatingFile::kDefaultLimit);
    void CloseFile();
    bool HasFile() const { return file_.IsOpen(); }

    // A collector named on the command line, which wins over the scene's.
    void SetCollectorOverride(std::string url, std::string buildKey);
    // Starts sending to the collector at `url` (or the override's) with its build key, in
    // batches as `policy` says: the
    // events of the open file not delivered yet are queued first (past the queue's cap the
    // oldest are dropped and counted). Without an address nothing is sent and the events stay
    // in the file. False, with the reason logged, when this platform cannot send or the address
    // is not one it takes.
    bool ConnectCollector(const std::string& url, const std::string& buildKey,
                          DeliveryPolicy policy = {});
    // The delivery that takes from Queue() from now on, the events of the open file not
    // delivered yet first; ConnectCollector's, or a check's own.
    void AttachDelivery(std::unique_ptr<AnalyticsDelivery> delivery);
    std::filesystem::path CursorPath() const;
    bool Delivering() const { return delivery_ != nullptr; }
    // The game pauses: what is queued goes now, on the delivery's thread.
    void Flush();
    // The game quits: a "session_end" with the session's length, then the last batches, waited
    // for at most the quit seconds. Later events are only recorded.
    void EndSession();
    // In a forked child: the delivery's thread is the parent's; the child never touches it,
    // and sends nothing.
    void ForgetDeliveryAfterFork();

    // The player's "Analytics" switch. Off empties the queue, removes its files and stops
    // writing; on writes and sends again from the next event.
    void SetSharing(bool on);
    bool Sharing() const { return sharing_; }

    void ProgressionEvent(ProgressionStatus status, std::string_view name, int score);
    void DesignEvent(std::string_view name, std::optional<float> value = {});
    void ErrorEvent(ErrorSeverity severity, std::string_view message, std::string_view report = {});

    // At least the last kKeptEvents events of the game, oldest first; the file has them all,
    // with the session's own events.
    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }
    AnalyticsQueue& Queue() { return queue_; }

    static constexpr std::size_t kKeptEvents = 512;

    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::string_view kCursorFileName = "analytics.cursor";
    // The preference of the player's switch: 1 shares (the default), 0 does not.
    static constexpr std::string_view kSharingPref = "Analytics";

private:
    void Send(AnalyticsEvent event);
    // Stamps the event, writes it to the file and queues it for the delivery.
    void Enqueue(AnalyticsEvent event);
    void NoteDrops(std::size_t dropped);
    void ReportDrops();
    void WriteToFile(const std::string& line);
    void QueueFromFiles();
    void TakeDeliveryNotes();
    void DropTornLastLine(const std::filesystem::path& path);

    Log& log_;
    Clock clock_;
    WallClock wallClock_;
    std::vector<AnalyticsEvent> events_;
    AnalyticsEnvelope envelope_;
    std::int64_t nextSeq_ = 0;
    std::chrono::steady_clock::time_point sessionStart_;
    AnalyticsQueue queue_;
    std::unique_ptr<AnalyticsDelivery> delivery_;
    std::size_t unreportedDrops_ = 0;  // dropped from the full queue, not yet counted in an event
    std::string overrideUrl_;
    std::string overrideKey_;

    RotatingFile file_;
    std::filesystem::path filePath_;  // where the file is, also while sharing is off
    std::uintmax_t fileLimit_ = RotatingFile::kDefaultLimit;
    bool initialized_ = false;
    bool warnedUninitialized_ = false;
    bool sharing_ = true;
    bool ended_ = false;
};

}  // namespace engine
