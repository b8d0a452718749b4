#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "TestGame.hpp"
#include "app/ComponentRegistration.hpp"
#include "autoplay/Soak.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"

namespace {

// A short session on a data folder of its own: from the menu, stage after stage, with losses on
// purpose and every answer to them. It must run its course with nothing logged as an error, and
// leave the progress in the preferences a device would keep.
TEST(Soak, AShortSessionMeetsEveryOutcomeWithoutAFault) {
    RegisterGameComponents();
    const testing_support::TempFolder data;
    for (const autoplay::Mode mode : {autoplay::Mode::Swipe, autoplay::Mode::Hold}) {
        engine::RuntimeConfig config;
        config.assetsDir = testing_support::ShippedAssets();
        config.dataDir = data.Path() / std::string(autoplay::ModeName(mode));
        std::filesystem::create_directories(*config.dataDir);
        config.echoLogToStderr = false;
        engine::HeadlessRuntime runtime(config);
        autoplay::SoakSettings settings;
        settings.stages = 40;
        settings.mode = mode;
        settings.seed = 3;
        settings.blunderShare = 0.6F;
        std::ostringstream progress;
        autoplay::SearchSettings search = autoplay::SoakSearch();
        search.parallelTrials = 4;

        const autoplay::SoakFigures figures =
            autoplay::RunSoak(runtime, settings, search, progress);

        const std::string name(autoplay::ModeName(mode));
        EXPECT_EQ(figures.failure, "") << name;
        EXPECT_EQ(figures.stages, 40) << name;
        EXPECT_GT(figures.won, 0) << name;
        EXPECT_GT(figures.deaths, 0) << name;
        EXPECT_GT(figures.continues + figures.replays + figures.restarts, 0) << name;
        EXPECT_EQ(figures.errorLines, 0) << name << ": " << figures.errors.front();
        EXPECT_GT(runtime.prefs().GetInt("Level", 1), 1) << name;
        EXPECT_FALSE(progress.str().empty()) << name;
    }
}

}  // namespace
