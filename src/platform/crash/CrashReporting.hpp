#pragma once

#include <filesystem>
#include <string>

#include "platform/services/Analytics.hpp"
#include "platform/services/Log.hpp"

namespace engine {

struct CrashReportingSettings {
    std::filesystem::path dataFolder;
    std::string build;
};

// The game's crash and error reports. On the desktop a crash writes "crash-report.txt" in the
// data folder and the next start sends it as an error event; in the browser the page's errors,
// rejected promises and an abort of the code become error events. One per process, for as long
// as the runtime lives.
class CrashReporting {
public:
    CrashReporting(const CrashReportingSettings& settings, Log& log, Analytics& analytics);
    ~CrashReporting();
    CrashReporting(const CrashReporting&) = delete;
    CrashReporting& operator=(const CrashReporting&) = delete;

    // Once the first scene has started analytics: sends what an earlier run left behind, and
    // notes the libraries loaded since start-up.
    void SendPending();

private:
    [[maybe_unused]] CrashReportingSettings settings_;  // the browser keeps no report file
    Log& log_;
    Analytics& analytics_;
};

}  // namespace engine
