#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Log.hpp"
#include "platform/services/RotatingFile.hpp"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ErrorSeverity { Debug, Info, Warning, Error, Critical };
enum class AnalyticsEventType { Progression, Design, Error };

std::string_view ToString(ProgressionStatus status);
std::string_view ToString(ErrorSeverity severity);
std::string_view ToString(AnalyticsEventType type);

// One event as recorded. Only the fields of its type are meaningful: progression uses status,
// name and score; design uses name and value; error uses severity, message and, for a crash,
// the report.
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

    bool operator==(const AnalyticsEvent&) const = default;
};

// Progression, design and error events. Every event is recorded in memory and, once a file is
// open, appended to it as one JSON object per line: an offline queue a real uploader could drain.
//
// Events sent before Initialize() are still recorded and written (losing them would hide the
// very mistake), and the first of them logs a warning so the missing call is found.
class Analytics {
public:
    using Clock = std::function<double()>;

    explicit Analytics(Log& log) : log_(log) {}

    void Initialize() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }

    // The runtime supplies the game time; without a clock events carry time 0.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Appends to the file from now on, flushed per event, rotated at the size limit (the
    // previous file is kept as "analytics.jsonl.1"). A last line without its line end, left by
    // a kill in the middle of a write, is dropped first with a warning. False (and an error
    // line) when the file cannot be opened.
    bool OpenFile(const std::filesystem::path& path,
                  std::uintmax_t sizeLimit = RotatingFile::kDefaultLimit);
    void CloseFile();
    bool HasFile() const { return file_.IsOpen(); }

    void ProgressionEvent(ProgressionStatus status, std::string_view name, int score);
    void DesignEvent(std::string_view name, std::optional<float> value = {});
    void ErrorEvent(ErrorSeverity severity, std::string_view message, std::string_view report = {});

    // At least the last kKeptEvents events, oldest first; the file has them all.
    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

    static constexpr std::size_t kKeptEvents = 512;

    static constexpr std::string_view kFileName = "analytics.jsonl";

private:
    void Send(AnalyticsEvent event);
    void WriteToFile(const AnalyticsEvent& event);

    Log& log_;
    Clock clock_;
    std::vector<AnalyticsEvent> events_;
    void DropTornLastLine(const std::filesystem::path& path);

    RotatingFile file_;
    bool initialized_ = false;
    bool warnedUninitialized_ = false;
};

}  // namespace engine
