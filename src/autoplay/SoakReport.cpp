// What a soak reports: memory samples, the error lines logged, the progress lines and the
// figures as JSON.
#include "autoplay/SoakReport.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/services/Log.hpp"
#include "platform/services/ProcessMemory.hpp"

namespace autoplay {

namespace {

// Caps the quoted texts only; errorLines goes on counting past it.
constexpr std::size_t kErrorsQuoted = 20;

}  // namespace

MemorySample SampleMemory(int stage) {
    const engine::ProcessMemory memory = engine::SampleProcessMemory();
    return {stage, memory.rssKb, memory.peakKb, memory.heapInUseKb};
}

// figures.logLines is the mark of how far the log was read, so the same figures must be passed on
// each call or lines are counted again.
void CountErrorLines(const engine::Log& log, SoakFigures& figures) {
    const std::uint64_t fresh = log.Written() - figures.logLines;
    figures.logLines = log.Written();
    const auto& lines = log.Lines();
    // The new lines are the last ones held. With 500 lines counted before and 530 written now, 30
    // are fresh: if 200 are held, reading starts at 170. If only 10 are held, the min makes it
    // start at 0 instead of wrapping below zero.
    const std::size_t from = lines.size() - std::min<std::size_t>(lines.size(), fresh);
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].level == engine::LogLevel::Error) {
            ++figures.errorLines;
            if (figures.errors.size() < kErrorsQuoted) {
                figures.errors.push_back(lines[i].text);
            }
        }
    }
}

// Leaves out the restarts and closed ads, which are found in the JSON figures. Ending with
// std::endl flushes the line, so a long session can be followed as it runs.
void WriteProgress(std::ostream& out, const SoakFigures& figures, const MemorySample& sample) {
    out << figures.stages << " stages: " << figures.won << " won, " << figures.deaths << " deaths, "
        << figures.continues << " continues, " << figures.replays << " replays, " << figures.skips
        << " skips; level " << figures.highestLevel << "; rss " << sample.rssKb << " kB, peak "
        << sample.peakKb << " kB, heap in use " << sample.heapInUseKb << " kB; "
        << figures.errorLines << " error lines" << std::endl;
}

void to_json(nlohmann::json& out, const MemorySample& sample) {
    out = {{"stage", sample.stage},
           {"rssKb", sample.rssKb},
           {"peakKb", sample.peakKb},
           {"heapInUseKb", sample.heapInUseKb}};
}

// The memory samples are turned into objects by the overload above, which the JSON library finds
// by argument type.
void to_json(nlohmann::json& out, const SoakFigures& figures) {
    out = {{"stages", figures.stages},
           {"won", figures.won},
           {"deaths", figures.deaths},
           {"continues", figures.continues},
           {"replays", figures.replays},
           {"restarts", figures.restarts},
           {"skips", figures.skips},
           {"adsClosed", figures.adsClosed},
           {"highestLevel", figures.highestLevel},
           {"frames", figures.frames},
           {"logLines", figures.logLines},
           {"errorLines", figures.errorLines},
           {"errors", figures.errors},
           {"memory", figures.memory}};
    // The key is there only when something stopped the soak, so a reader tests for its presence,
    // not for an empty text.
    if (!figures.failure.empty()) {
        out["failure"] = figures.failure;
    }
}

}  // namespace autoplay
