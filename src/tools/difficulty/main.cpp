/*
 * Runs one of three commands over an input file and writes the results into the output folder.
 * main parses the options, makes the folder and hands over to RunCurve, RunCheck or RunAnalytics;
 * each reads its input, shows the faults of the lines left out, stops if nothing usable remains,
 * and then writes its files. Results go to stdout and complaints to stderr. The exit code is 0 on
 * success and 2 on failure; faulty input lines alone do not make it fail.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "AgreementTable.hpp"
#include "AnalyticsQueue.hpp"
#include "CurveReport.hpp"
#include "Options.hpp"
#include "SweepReport.hpp"
#include "app/ComponentRegistration.hpp"
#include "autoplay/NoisyPlay.hpp"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the test, so that an error in writing out the buffered text is seen here too.
    out.flush();
    if (!out) {
        std::cerr << "difficulty: " << path.string() << ": cannot be written\n";
        return false;
    }
    return true;
}

void ShowFaults(const std::vector<std::string>& faults) {
    for (const std::string& fault : faults) {
        std::cerr << fault << "\n";
    }
}

int RunCurve(const difficulty::Options& options) {
    difficulty::SweepReport report = difficulty::ReadSweepReport(options.input);
    ShowFaults(report.faults);
    // Both ends of the range are kept. This comes before the report is made, so neighbours outside
    // the range have no part in the curve or its spikes.
    std::erase_if(report.stages, [&](const difficulty::StageLine& stage) {
        return stage.level < options.levelFrom || stage.level > options.levelTo;
    });
    if (report.stages.empty()) {
        std::cerr << "difficulty: " << options.input.string() << ": no stage of levels "
                  << options.levelFrom << "-" << options.levelTo << "\n";
        return 2;
    }
    const difficulty::CurveReport curve = difficulty::MakeCurveReport(report.stages);
    // && stops at the first file that fails and the later ones are not tried. The summary is
    // printed either way.
    const bool written = WriteFile(options.outputDir / "difficulty.svg", curve.svg) &&
                         WriteFile(options.outputDir / "curve.tsv", curve.table) &&
                         WriteFile(options.outputDir / "spikes.md", curve.spikes);
    std::cout << curve.summary;
    return written ? 0 : 2;
}

int RunCheck(const difficulty::Options& options) {
    const difficulty::SweepReport report = difficulty::ReadSweepReport(options.input);
    ShowFaults(report.faults);
    RegisterGameComponents();
    engine::RuntimeConfig config;
    // A folder given with --assets goes before the one compiled in.
    config.assetsDir =
        options.assets.empty() ? std::filesystem::path(DIFFICULTY_ASSETS_DIR) : options.assets;
    std::vector<difficulty::CheckedStage> checked;
    // Results follow the order of the sample, not of the report. A stage reported in both modes is
    // played in both: with three skills that makes six results for one pick.
    for (const difficulty::StagePick& pick : options.sample) {
        for (const difficulty::StageLine& stage : report.stages) {
            if (stage.level != pick.level || stage.stage != pick.stage) {
                continue;
            }
            for (const autoplay::Skill& skill : options.skills) {
                // The stage's own seed sets the tries' seed, so seeds 7 and 8 give 7000 and 8000.
                // A reported seed is at most 1'000'000'000, so the product fits 64 bits.
                const autoplay::NoisyTally tally = autoplay::PlayNoisyTries(
                    config, {stage.level, stage.stage, stage.mode}, autoplay::SearchSettings{},
                    skill, options.tries, stage.seed * 1000, options.jobs);
                checked.push_back({stage, skill, tally});
                // Flushed per result, so progress shows while the remaining stages are still being
                // played.
                std::cout << difficulty::CheckLine(checked.back()) << std::flush;
            }
        }
    }
    if (checked.empty()) {
        std::cerr << "difficulty: " << options.input.string()
                  << ": none of the sample stages is in the report\n";
        return 2;
    }
    const std::string table = difficulty::AgreementTable(checked);
    // Prints only what follows the last blank line of the table; this relies on the table having
    // one. The file gets the whole text.
    std::cout << table.substr(table.rfind("\n\n") + 2);
    return WriteFile(options.outputDir / "agreement.md", table) ? 0 : 2;
}

int RunAnalytics(const difficulty::Options& options) {
    const difficulty::AnalyticsPlays plays = difficulty::ReadAnalytics(options.input);
    ShowFaults(plays.faults);
    if (plays.levels.empty()) {
        std::cerr << "difficulty: " << options.input.string() << ": no level completion in it\n";
        return 2;
    }
    const difficulty::CurveReport curve = difficulty::MakePlayersReport(plays);
    const bool written = WriteFile(options.outputDir / "analytics.svg", curve.svg) &&
                         WriteFile(options.outputDir / "analytics.tsv", curve.table);
    std::cout << curve.summary;
    return written ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program's name, and copes with an argc of 0, where there is none to skip.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << difficulty::kUsage;
        return 0;
    }
    const auto parsed = difficulty::ParseOptions(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "difficulty: " << *error << "\n" << difficulty::kUsage;
        return 2;
    }
    // Refers into `parsed`, which lives until main returns.
    const difficulty::Options& options = std::get<difficulty::Options>(parsed);
    std::error_code error;
    // The error code keeps this from throwing. The test below decides instead, so a folder that
    // already exists is fine and a plain file of that name is refused.
    std::filesystem::create_directories(options.outputDir, error);
    if (!std::filesystem::is_directory(options.outputDir)) {
        std::cerr << "difficulty: " << options.outputDir.string() << ": not a folder\n";
        return 2;
    }
    switch (options.command) {
        case difficulty::Command::Curve:
            return RunCurve(options);
        case difficulty::Command::Check:
            return RunCheck(options);
        case difficulty::Command::Analytics:
            return RunAnalytics(options);
    }
    // Each command returns above; this is for a value outside the enum.
    return 2;
}
