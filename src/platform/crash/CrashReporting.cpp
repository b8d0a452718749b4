/*
 * Ties the crash handler to this object's lifetime and, through SendPending, delivers the report
 * an earlier run left in the same data folder.
 */
#include "platform/crash/CrashReporting.hpp"

#include <cstdlib>

#include "platform/crash/CrashDelivery.hpp"
#include "platform/crash/CrashHandler.hpp"

namespace engine {
namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An unset HOME becomes an empty string, since a std::string must not be built from a null
    // pointer.
    return home != nullptr ? std::string(home) : std::string();
}

}  // namespace

CrashReporting::CrashReporting(const CrashReportingSettings& settings, Log& log,
                               Analytics& analytics)
    : settings_(settings), log_(log), analytics_(analytics) {
    crash::CrashHandlerSettings handler;
    handler.reportPath = settings.dataFolder / crash::kReportFileName;
    handler.build = settings.build;
    handler.home = HomeFolder();
    // The handler keeps this pointer until the destructor uninstalls it, so the log must outlive
    // this object.
    handler.log = &log.Recent();
    if (!crash::InstallCrashHandler(handler)) {
        log.Warning("crash reports are off: the data folder's path is too long for them");
    }
}

CrashReporting::~CrashReporting() {
    crash::UninstallCrashHandler();
}

void CrashReporting::SendPending() {
    crash::RefreshCrashModules();
    crash::DeliverPendingCrashReport(settings_.dataFolder, HomeFolder(), log_, analytics_);
}

}  // namespace engine
