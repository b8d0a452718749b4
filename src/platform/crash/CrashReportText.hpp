#pragma once

#include <string_view>

#include "platform/crash/CrashFacts.hpp"
#include "platform/crash/FixedText.hpp"
#include "platform/crash/ModuleMap.hpp"
#include "platform/services/RecentLogLines.hpp"

namespace engine::crash {

inline constexpr std::string_view kReportHeader = "Pan Dash crash report 1";

// The report's text, one fact a line, ending in "end" so a report cut short is told apart:
//   Pan Dash crash report 1
//   build 0.1
//   time 1767552000
//   signal 11 SIGSEGV code 1 address 0x0
//   exception St13runtime_error            (an uncaught exception only)
//   what the text of what()                (when it had one)
//   module 0 BUILDID 0x55d0c0000000 ~/pan-dash/game
//   frame 0x55d0c0001234 0 0x1234          (address, module, offset in it; "- -" for none)
//   log [info] the last lines of the log
//   end
// Only the modules that frames fall in are listed. Safe in a signal handler: no allocation.
void WriteCrashReport(FixedText& out, const CrashFacts& facts, const ModuleMap& modules,
                      const RecentLogLines* log);

// "SIGSEGV", "SIGABRT", ... or "signal" for one a report does not expect.
std::string_view SignalName(int signal);

}  // namespace engine::crash
