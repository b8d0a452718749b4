/*
 * Reads the text of a crash report back into a CrashReport, whole lines first and facts second.
 * ParseCrashReport splits the text, checks the header and the closing "end", then hands the lines
 * between them to ReadLine, which chooses the field by a line's first word. The lines add to one
 * shared report, so their order matters: a module has to be read before a frame that names it. The
 * first fault ends the reading, and the caller gets a message in place of a report.
 */
#include "platform/crash/CrashReport.hpp"

#include <charconv>

#include "platform/crash/CrashReportText.hpp"
#include "platform/services/ShortText.hpp"

namespace engine::crash {

// Looks for the index written in the module's line, not its place in the vector: modules 3 and 7
// may sit at positions 0 and 1. The first match wins. The pointer is good only until the vector
// grows.
const ReportModule* CrashReport::Module(std::size_t index) const {
    for (const ReportModule& module : modules) {
        if (module.index == index) {
            return &module;
        }
    }
    return nullptr;
}

namespace {

// The next space-separated word of a line, taken off its front.
std::string_view Word(std::string_view& rest) {
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    // After the last word the rest is empty, and further calls give empty words, which Number
    // refuses.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return word;
}

// True only when the whole text is a number that fits T: "12x", an empty text and an overflow all
// fail. The "0x" is taken off by hand because from_chars does not accept it.
template <class T>
bool Number(std::string_view text, T& value, int base = 10) {
    if (base == 16) {
        if (!text.starts_with("0x")) {
            return false;
        }
        text.remove_prefix(2);
    }
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value, base);
    return !text.empty() && error == std::errc() && ptr == end;
}

// True for an empty text as well, so the caller checks for that separately.
bool IsHex(std::string_view text) {
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// One line into the report; the fault when it is not a line a report holds.
std::optional<std::string> ReadLine(std::string_view line, CrashReport& report) {
    std::string_view rest = line;
    const std::string_view key = Word(rest);
    if (key == "build") {
        report.build = rest;
    } else if (key == "time" || key == "log") {
        // Accepted without a field of their own; their text stays in the report's lines.
        return std::nullopt;
    } else if (key == "signal") {
        if (!Number(Word(rest), report.signal)) {
            return "the signal is not a number";
        }
        report.signalName = Word(rest);
    } else if (key == "exception") {
        report.uncaughtException = true;
        report.exceptionType = rest;
    } else if (key == "what") {
        report.exceptionWhat = rest;
    } else if (key == "module") {
        ReportModule module;
        if (!Number(Word(rest), module.index)) {
            return "the module's index is not a number";
        }
        const std::string_view buildId = Word(rest);
        if (buildId != "-") {
            if (buildId.empty() || !IsHex(buildId)) {
                return "the module's build id is not hex digits";
            }
            module.buildId = buildId;
        }
        if (!Number(Word(rest), module.base, 16)) {
            return "the module's load address is not a hex number";
        }
        // The path comes last and takes the rest of the line, so it may hold spaces.
        module.path = rest;
        report.modules.push_back(std::move(module));
    } else if (key == "frame") {
        ReportFrame frame;
        if (!Number(Word(rest), frame.address, 16)) {
            return "the frame's address is not a hex number";
        }
        const std::string_view module = Word(rest);
        const std::string_view offset = Word(rest);
        if (module == "-" && offset == "-") {
            report.frames.push_back(frame);
            return std::nullopt;
        }
        std::size_t index = 0;
        if (!Number(module, index) || !Number(offset, frame.offset, 16)) {
            return "the frame's module or offset is not a number";
        }
        // Checked here so that Module() finds an entry for each frame that carries an index.
        if (report.Module(index) == nullptr) {
            return "the frame names module " + std::to_string(index) + ", which is not listed";
        }
        frame.module = index;
        report.frames.push_back(frame);
    } else {
        return "unknown line " + QuotedExcerpt(key);
    }
    return std::nullopt;
}

}  // namespace

std::variant<CrashReport, std::string> ParseCrashReport(std::string_view text) {
    CrashReport report;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            // A line counts only with its line end, so a final "end" without one is refused too.
            return "line " + std::to_string(report.lines.size() + 1) + ": cut short";
        }
        report.lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (report.lines.empty() || report.lines.front() != kReportHeader) {
        return std::string("line 1: not a crash report");
    }
    if (report.lines.back() != "end") {
        return "line " + std::to_string(report.lines.size()) + ": cut short, no \"end\"";
    }
    for (std::size_t i = 1; i + 1 < report.lines.size(); ++i) {
        if (const auto fault = ReadLine(report.lines[i], report)) {
            return "line " + std::to_string(i + 1) + ": " + *fault;
        }
    }
    // Also catches a signal line that has a number but no name.
    if (report.signalName.empty()) {
        return std::string("no signal line");
    }
    return report;
}

}  // namespace engine::crash
