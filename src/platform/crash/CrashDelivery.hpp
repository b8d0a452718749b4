#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/crash/CrashReport.hpp"
#include "platform/crash/Symbolizer.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Log.hpp"

namespace engine::crash {

inline constexpr std::string_view kReportFileName = "crash-report.txt";
// The longest report an error event carries; a longer one loses its oldest log lines first.
inline constexpr std::size_t kLongestReport = 65536;

struct SymbolizedReport {
    std::string message;  // "crash: SIGSEGV in Foo::Bar()"
    std::string text;     // the report, each frame followed by its function and source line
};

// The report with the frames named, paths under `home` shown as "~". The message names the
// signal (or the exception's type) and the innermost frame in the program itself, else the
// innermost frame with a name.
SymbolizedReport SymbolizeReport(const CrashReport& report, Symbolizer& symbolizer,
                                 const std::string& home);

// At start-up: a report a crash left in the data folder is named, queued as a "critical" error
// event and removed once the event is in the queue file. A report that cannot be read or is not
// one (torn, oversize, not a regular file) is one log line and kept aside as
// "crash-report.txt.corrupt". Without a queue file the report waits for a later start.
void DeliverPendingCrashReport(const std::filesystem::path& dataFolder, const std::string& home,
                               Log& log, Analytics& analytics);

}  // namespace engine::crash
