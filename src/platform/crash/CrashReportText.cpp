/*
 * Turns the facts of a crash into the report's lines, appended to the caller's fixed buffer. The
 * single facts come first, then the modules, the frames, the log lines and the closing "end".
 * Modules go before frames because the parser refuses a frame whose module it has not read yet.
 * Both lists look the frames up in the same ModuleMap, so the indices they write agree.
 */
#include "platform/crash/CrashReportText.hpp"

#include <csignal>

namespace engine::crash {

// The fallback is a word, not an empty text, because the parser takes an empty name for a missing
// signal line.
std::string_view SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGFPE:
            return "SIGFPE";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        default:
            return "signal";
    }
}

namespace {

void WriteModules(FixedText& out, std::span<void* const> frames, const ModuleMap& modules) {
    // Each module once, in the order frames first meet it; the list is short, so a scan of the
    // frames before each one is cheap enough.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::size_t index = modules.Find(reinterpret_cast<std::uintptr_t>(frames[i]));
        // Find answers Count() for an address in no module, which leaves nothing to list.
        if (index == modules.Count()) {
            continue;
        }
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) {
            // For frames in modules 2, 0 and 2, the third finds its match at j = 0 and is skipped.
            seen = modules.Find(reinterpret_cast<std::uintptr_t>(frames[j])) == index;
        }
        if (seen) {
            continue;
        }
        const LoadedModule& module = modules.Module(index);
        out.Append("module ").Decimal(static_cast<std::int64_t>(index)).Append(' ');
        if (module.buildIdLength == 0) {
            // The dash holds the build id's place, so the parser still finds the base as the next
            // word.
            out.Append('-');
        }
        out.HexBytes(module.BuildId()).Append(' ').Hex(module.base).Append(' ');
        out.OneLine(module.Path()).Append('\n');
    }
}

void WriteFrames(FixedText& out, std::span<void* const> frames, const ModuleMap& modules) {
    for (void* const frame : frames) {
        const auto address = reinterpret_cast<std::uintptr_t>(frame);
        const std::size_t index = modules.Find(address);
        out.Append("frame ").Hex(address);
        if (index == modules.Count()) {
            out.Append(" - -\n");
            continue;
        }
        out.Append(' ').Decimal(static_cast<std::int64_t>(index)).Append(' ');
        // The offset does not depend on where the module was loaded: 0x7f0000002a10 with base
        // 0x7f0000000000 gives 0x2a10.
        out.Hex(address - modules.Module(index).base).Append('\n');
    }
}

}  // namespace

void WriteCrashReport(FixedText& out, const CrashFacts& facts, const ModuleMap& modules,
                      const RecentLogLines* log) {
    out.Append(kReportHeader).Append('\n');
    out.Append("build ").OneLine(facts.build).Append('\n');
    out.Append("time ").Decimal(facts.unixTime).Append('\n');
    out.Append("signal ").Decimal(facts.signal).Append(' ').Append(SignalName(facts.signal));
    out.Append(" code ").Decimal(facts.code);
    if (facts.hasFaultAddress) {
        out.Append(" address ").Hex(facts.faultAddress);
    }
    out.Append('\n');
    if (facts.uncaughtException) {
        out.Append("exception ");
        out.OneLine(facts.exceptionType.empty() ? "-" : facts.exceptionType).Append('\n');
        if (!facts.exceptionWhat.empty()) {
            // The cut at 1024 bytes keeps a long message from using up the room of the frames
            // after it.
            out.Append("what ").OneLine(facts.exceptionWhat.substr(0, 1024)).Append('\n');
        }
    }
    WriteModules(out, facts.frames, modules);
    WriteFrames(out, facts.frames, modules);
    if (log != nullptr) {
        for (std::size_t i = 0; i < log->Count(); ++i) {
            out.Append("log ").OneLine(log->Line(i)).Append('\n');
        }
    }
    // Has to stay last: when the buffer fills up earlier, this line is lost or incomplete, and the
    // parser then refuses the report.
    out.Append("end\n");
}

}  // namespace engine::crash
