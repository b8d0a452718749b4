#pragma once

#include <filesystem>
#include <string>

#include "platform/services/RecentLogLines.hpp"

namespace engine::crash {

struct CrashHandlerSettings {
    std::filesystem::path reportPath;  // written as "<name>.tmp" first, then renamed
    std::string build;
    std::string home;  // paths under it are written as "~/..."; may be empty
    const RecentLogLines* log = nullptr;
};

// Watches the process for SIGSEGV, SIGABRT, SIGFPE, SIGBUS and SIGILL, and for an exception no
// one caught (std::terminate). On one it writes the report with code safe in a signal handler,
// on a stack of its own so a stack overflow is reported too, then puts the system's default
// handling back and raises the signal again: the exit status and the core dump stay the
// system's. One handler per process; installing again replaces the settings. False when the
// report's path does not fit its buffer.
bool InstallCrashHandler(const CrashHandlerSettings& settings);

// Reads the module list again, for libraries loaded since (the GL driver, say).
void RefreshCrashModules();

// Puts back the handlers that were there before and forgets the log.
void UninstallCrashHandler();

}  // namespace engine::crash
