#include <emscripten.h>

#include <string>

#include "platform/crash/CrashReporting.hpp"
#include "platform/services/ShortText.hpp"

namespace engine {
namespace {

// Where the page's errors go while the runtime lives.
struct PageErrorSink {
    Log* log = nullptr;
    Analytics* analytics = nullptr;
};
PageErrorSink pageErrors;

constexpr std::size_t kLongestMessage = 4096;

// The page's hooks (web/startup.js) hold the errors that came while the game could not take
// them, before it started or after its code aborted, and hand them over now.
EM_JS(void, TakePageErrors, (), {
    if (Module.takePageErrors) {
        Module.takePageErrors();
    }
});

}  // namespace

CrashReporting::CrashReporting(const CrashReportingSettings& settings, Log& log,
                               Analytics& analytics)
    : settings_(settings), log_(log), analytics_(analytics) {
    pageErrors = {&log_, &analytics_};
}

CrashReporting::~CrashReporting() {
    pageErrors = {};
}

void CrashReporting::SendPending() {
    TakePageErrors();
}

}  // namespace engine

// An error of the page, a promise rejected with no handler, or an abort of the game's code
// (critical), as the page's hooks describe it.
extern "C" EMSCRIPTEN_KEEPALIVE void game_page_error(int critical, const char* message) {
    const engine::PageErrorSink& sink = engine::pageErrors;
    if (sink.analytics == nullptr || message == nullptr) {
        return;
    }
    const std::string text = engine::CutText(message, engine::kLongestMessage);
    sink.log->Error(text);
    sink.analytics->ErrorEvent(
        critical != 0 ? engine::ErrorSeverity::Critical : engine::ErrorSeverity::Error, text);
}
