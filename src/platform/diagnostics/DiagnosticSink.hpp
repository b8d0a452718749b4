#pragma once

#include <cstdio>
#include <functional>
#include <string_view>
#include <utility>

namespace engine {

enum class DiagnosticLevel { Info, Warning, Error };

// The backends report through this callback; the runtime points it at the game's log.
using DiagnosticSink = std::function<void(DiagnosticLevel, std::string_view)>;

inline DiagnosticSink StderrDiagnosticSink() {
    return [](DiagnosticLevel level, std::string_view text) {
        const char* prefix = level == DiagnosticLevel::Info      ? "info"
                             : level == DiagnosticLevel::Warning ? "warning"
                                                                 : "error";
        std::fprintf(stderr, "[%s] %.*s\n", prefix, static_cast<int>(text.size()), text.data());
    };
}

// Keeps a sink usable when the caller passed none.
inline DiagnosticSink OrStderr(DiagnosticSink sink) {
    return sink ? std::move(sink) : StderrDiagnosticSink();
}

}  // namespace engine
