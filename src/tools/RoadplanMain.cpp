// roadplan: shows and checks what the level generator makes, without starting the game.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CheckRun.hpp"
#include "CommandLine.hpp"
#include "PlanReport.hpp"
#include "RoadPicture.hpp"
#include "SceneDefaults.hpp"
#include "StageRun.hpp"
#include "SvgRoad.hpp"
#include "UsageError.hpp"

namespace {

// The path fixed at build time wins while it exists on this machine. Otherwise "assets" is taken
// relative to the current folder.
std::filesystem::path DefaultAssets() {
    const std::filesystem::path shipped = ROADPLAN_SOURCE_ASSETS;
    return std::filesystem::exists(shipped) ? shipped : std::filesystem::path("assets");
}

// A mistyped command line is one line that points at the help.
roadplan::CommandLine ParseOrPointAtHelp(const std::vector<std::string>& args) {
    try {
        return roadplan::ParseCommandLine(args);
    } catch (const roadplan::UsageError& error) {
        // Thrown again as the same type so that main still reports it with status 2. Errors from
        // settings or the scene do not pass through here and so carry no hint about the help.
        throw roadplan::UsageError(std::string(error.what()) + "; try roadplan --help");
    }
}

// Settings are built in layers: the scene's values, then each --set in the order of the list, then
// one validation of the result. The return value is the exit status: 0 for success, 1 when the
// check finds violations, 2 when the SVG file cannot be written.
int Run(const std::vector<std::string>& args) {
    const roadplan::CommandLine commandLine = ParseOrPointAtHelp(args);
    if (commandLine.help) {
        std::cout << roadplan::kUsage;
        return 0;
    }
    // Only a folder named by the user has to exist. The default one may be absent, and
    // LoadSceneDefaults then falls back to built-in values.
    if (commandLine.assetsDir) {
        roadplan::CheckAssetsFolder(*commandLine.assetsDir);
    }
    roadplan::SceneDefaults defaults = roadplan::LoadSceneDefaults(
        commandLine.assetsDir ? std::filesystem::path(*commandLine.assetsDir) : DefaultAssets());
    for (const auto& [name, value] : commandLine.sets) {
        roadplan::SetFromText(defaults.settings, name, value);
    }
    if (!commandLine.sets.empty()) {
        defaults.source += ", with --set";
    }
    // Validated after the last override, so the final combination is judged, and before either the
    // check or the single stage uses it.
    roadplan::Validate(defaults.settings);

    // Check mode ends here: it takes the number of plans and the seed, and prints no picture or
    // report of a single stage.
    if (commandLine.checkPlans) {
        const int violations =
            roadplan::RunCheck(*commandLine.checkPlans, commandLine.seed, defaults.settings,
                               roadplan::SettingsArguments(commandLine), std::cout);
        return violations > 0 ? 1 : 0;
    }

    for (const std::string& warning : roadplan::SpecialCaseWarnings(commandLine)) {
        // Warnings go to the error stream so that with --json the standard output stays one
        // parsable line.
        std::cerr << "roadplan: warning: " << warning << "\n";
    }
    const roadplan::StageRun run = roadplan::RunStage(defaults.settings, commandLine.level,
                                                      commandLine.stage, commandLine.seed);
    if (commandLine.svgFile) {
        std::ofstream svg(*commandLine.svgFile);
        svg << roadplan::SvgPicture(roadplan::PictureOf(run, defaults.settings),
                                    "level " + std::to_string(run.level) + ", stage " +
                                        std::to_string(run.stage) + ", seed " +
                                        std::to_string(run.seed));
        // A file that could not be opened leaves the stream failed through the write as well, so
        // one test here covers both.
        if (!svg) {
            std::cerr << "roadplan: cannot write " << *commandLine.svgFile << "\n";
            return 2;
        }
    }
    if (commandLine.json) {
        std::cout << roadplan::RunToJson(run, defaults.settings).dump() << "\n";
    } else {
        std::cout << roadplan::RunSummary(run, defaults.settings, defaults.source);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const roadplan::UsageError& error) {
        std::cerr << "roadplan: " << error.what() << "\n";
        return 2;
    }
}
