#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::crash {

// A report as read back at the next start (CrashReportText.hpp writes it).
struct ReportModule {
    std::size_t index = 0;
    std::string buildId;  // lowercase hex; empty when the module had none
    std::uint64_t base = 0;
    std::string path;
};

struct ReportFrame {
    std::uint64_t address = 0;
    std::optional<std::size_t> module;  // an index into the modules; none outside every module
    std::uint64_t offset = 0;
};

struct CrashReport {
    std::string build;
    int signal = 0;
    std::string signalName;
    bool uncaughtException = false;
    std::string exceptionType;  // mangled, or "-" when none was active
    std::string exceptionWhat;
    std::vector<ReportModule> modules;
    std::vector<ReportFrame> frames;
    std::vector<std::string> lines;  // the whole text, line by line, without line ends

    const ReportModule* Module(std::size_t index) const;
};

// The report, or "line N: what is wrong" for the first fault: a wrong header, an unknown line,
// a malformed number, a frame naming a module not listed, no "end".
std::variant<CrashReport, std::string> ParseCrashReport(std::string_view text);

}  // namespace engine::crash
