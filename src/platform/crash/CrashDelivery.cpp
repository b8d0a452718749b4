/*
 * Turns a crash report file found in the data folder into one critical analytics event, then
 * deletes the file. DeliverPendingCrashReport drives it: the file is read, parsed, given function
 * names and source lines by SymbolizeReport, and recorded. A file that cannot be read or parsed is
 * renamed out of the way, while a good one that the events file cannot take stays for another
 * start. Both the short message and the full text have the home folder replaced by "~" before they
 * leave SymbolizeReport.
 */
#include "platform/crash/CrashDelivery.hpp"

#include <array>
#include <cctype>
#include <system_error>

#include "platform/crash/FixedText.hpp"
#include "platform/services/FileIo.hpp"
#include "platform/services/ShortText.hpp"
#include "platform/services/StaleTemporary.hpp"

namespace engine::crash {
namespace {

constexpr ReadLimit kReportLimit{"a crash report", kLongestReport};
// Applied separately to the function name, the exception type and the exception text, so a long
// one cannot crowd out the others.
constexpr std::size_t kLongestName = 120;

// A home of "" or "/" is left alone: the first matches everywhere, and the second would turn each
// path separator into "~".
std::string WithoutHome(std::string text, const std::string& home) {
    if (home.size() < 2) {
        return text;
    }
    // Only the whole folder: "/home/ann" is not the start of "/home/anna".
    const auto endsName = [&](std::size_t at) {
        if (at == text.size()) {
            return true;
        }
        // std::isalnum needs a non-negative value, hence the cast. Bytes from 0x80 up belong to
        // multi-byte characters, so they continue a name too.
        const auto c = static_cast<unsigned char>(text[at]);
        return !(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c >= 0x80);
    };
    for (std::size_t at = text.find(home); at != std::string::npos; at = text.find(home, at + 1)) {
        if (endsName(at + home.size())) {
            text.replace(at, home.size(), "~");
        }
    }
    return text;
}

// A function's name without its parameter list, which the report's frame line still has: the
// message stays short even for a template's member.
std::string WithoutParameters(std::string name) {
    if (name.ends_with(" const")) {
        name.resize(name.size() - 6);
    }
    if (!name.ends_with(')')) {
        return name;
    }
    // Walks back from the last ")" to the "(" that matches it, so nested parentheses stay inside
    // the list: "A::Run(void (*)(int))" goes 1, 2, 1, 2, 1, 0 and gives "A::Run".
    int depth = 0;
    for (std::size_t at = name.size(); at-- > 0;) {
        depth += name[at] == ')' ? 1 : name[at] == '(' ? -1 : 0;
        if (depth == 0) {
            // A list opening at index 0 would leave an empty name, so such a name is kept whole.
            return at > 0 ? name.substr(0, at) : name;
        }
    }
    return name;
}

std::string FileAndOffset(const ReportModule& module, std::uint64_t offset) {
    std::array<char, 24> hex{};
    FixedText text(hex);
    text.Hex(offset);
    return std::filesystem::path(module.path).filename().string() + "+" + std::string(text.View());
}

std::string Described(const FrameSymbol& symbol) {
    std::string text;
    if (!symbol.function.empty()) {
        text += " in " + symbol.function;
    }
    if (!symbol.file.empty()) {
        text += " at " + symbol.file + ":" + std::to_string(symbol.line);
    }
    return text;
}

// Joins the lines, leaving out the oldest log lines until the text fits.
std::string Joined(std::vector<std::string>& lines) {
    // Each line counts one extra character for its newline, as in the loop that writes them.
    std::size_t total = 0;
    for (const std::string& line : lines) {
        total += line.size() + 1;
    }
    for (auto line = lines.begin(); total > kLongestReport && line != lines.end();) {
        if (line->starts_with("log ")) {
            total -= line->size() + 1;
            line = lines.erase(line);
        } else {
            ++line;
        }
    }
    std::string text;
    text.reserve(total);
    for (const std::string& line : lines) {
        // Without log lines the rest may still be too long; the text then ends after the last
        // whole line that fits.
        if (text.size() + line.size() + 1 > kLongestReport) {
            break;
        }
        text += line;
        text += '\n';
    }
    return text;
}

// Moves the file to the same name plus ".corrupt", replacing an earlier one, so the next start
// does not meet it again. If the rename fails, the file stays where it is and is tried again.
void SetAside(const std::filesystem::path& path, const std::string& why, Log& log) {
    std::filesystem::path aside = path;
    aside += ".corrupt";
    std::error_code error;
    std::filesystem::remove(aside, error);
    std::filesystem::rename(path, aside, error);
    if (error) {
        log.Error("crash report " + QuotedPath(path) + ": " + why +
                  "; it cannot be kept aside: " + error.message());
        return;
    }
    log.Error("crash report " + QuotedPath(path) + ": " + why + "; kept aside as " +
              QuotedPath(aside.filename()));
}

}  // namespace

// The nth "frame " line is paired with report.frames[n], so the two must agree in number and
// order. A message can read "crash: uncaught std::bad_alloc in Level::Load".
SymbolizedReport SymbolizeReport(const CrashReport& report, Symbolizer& symbolizer,
                                 const std::string& home) {
    std::vector<std::string> lines;
    std::string topInProgram;
    std::string topNamed;
    std::size_t frame = 0;
    for (const std::string& line : report.lines) {
        if (line.starts_with("exception ") && report.exceptionType != "-") {
            lines.push_back(line + " (" + Demangled(report.exceptionType.c_str()) + ")");
            continue;
        }
        if (!line.starts_with("frame ")) {
            lines.push_back(line);
            continue;
        }
        const ReportFrame& at = report.frames[frame];
        // Only the innermost frame of a signal is the interrupted instruction itself.
        const bool returnAddress = frame > 0 || report.uncaughtException;
        ++frame;
        std::optional<FrameSymbol> symbol;
        if (at.module) {
            // A return address points past its call, possibly into the next source line, so the
            // lookup is told which kind of address it gets.
            symbol = symbolizer.Lookup(*report.Module(*at.module), at.offset, returnAddress);
        }
        lines.push_back(symbol ? line + Described(*symbol) : line);
        const bool named = symbol && !symbol->function.empty();
        if (named && topNamed.empty()) {
            topNamed = CutText(WithoutParameters(symbol->function), kLongestName);
        }
        // A stripped program names few functions; its frame is then its file and offset.
        if (topInProgram.empty() && at.module == 0u) {
            // Module 0 is taken as the program itself. A frame without a module never compares
            // equal to 0, so it cannot be chosen here.
            topInProgram = named ? CutText(WithoutParameters(symbol->function), kLongestName)
                                 : FileAndOffset(*report.Module(0), at.offset);
        }
    }
    SymbolizedReport symbolized;
    symbolized.message = "crash: ";
    if (report.uncaughtException) {
        symbolized.message +=
            "uncaught " + (report.exceptionType == "-"
                               ? std::string("terminate")
                               : CutText(Demangled(report.exceptionType.c_str()), kLongestName));
        if (!report.exceptionWhat.empty()) {
            symbolized.message += " (" + CutText(report.exceptionWhat, kLongestName) + ")";
        }
    } else {
        symbolized.message += report.signalName;
    }
    // The innermost frame in the program wins over a named one in a library, such as abort, which
    // says little about the cause.
    const std::string& top = topInProgram.empty() ? topNamed : topInProgram;
    if (!top.empty()) {
        symbolized.message += " in " + top;
    }
    symbolized.message = WithoutHome(symbolized.message, home);
    // The home folder has at least two characters when replaced, so this only shortens the text
    // and the length limit still holds.
    symbolized.text = WithoutHome(Joined(lines), home);
    return symbolized;
}

void DeliverPendingCrashReport(const std::filesystem::path& dataFolder, const std::string& home,
                               Log& log, Analytics& analytics) {
    const std::filesystem::path path = dataFolder / kReportFileName;
    RemoveStaleTemporary(path, log);
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return;
    }
    const FileBytes file = ReadFileBytes(path, kReportLimit);
    if (!file.bytes) {
        SetAside(path, "cannot read it: " + file.error, log);
        return;
    }
    auto parsed = ParseCrashReport(*file.bytes);
    if (const auto* fault = std::get_if<std::string>(&parsed)) {
        SetAside(path, *fault, log);
        return;
    }
    // Checked before the symbol lookups, so no work is spent on an event that cannot be recorded.
    if (!analytics.HasFile()) {
        log.Warning("crash report " + QuotedPath(path) +
                    " waits for a later start: the events file is not open");
        return;
    }
    Symbolizer symbolizer(home);
    const SymbolizedReport report =
        SymbolizeReport(std::get<CrashReport>(parsed), symbolizer, home);
    analytics.ErrorEvent(ErrorSeverity::Critical, report.message, report.text);
    // Asked again because the event call itself may have lost the file; the report must not be
    // removed then.
    if (!analytics.HasFile()) {
        log.Warning("crash report " + QuotedPath(path) +
                    " is kept for a later start: the events file could not take it");
        return;
    }
    // Removal comes last: an interruption before it means the report is sent twice rather than
    // lost.
    std::filesystem::remove(path, error);
    if (error) {
        log.Error("crash report " + QuotedPath(path) +
                  " was sent but cannot be removed: " + error.message());
        return;
    }
    log.Info("crash report sent: " + report.message);
}

}  // namespace engine::crash
