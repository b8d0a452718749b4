#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "TestGame.hpp"
#include "app/ComponentRegistration.hpp"
#include "autoplay/Soak.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"

namespace autoplay {

void PrintTo(Mode mode, std::ostream* out) {
    *out << ModeName(mode);
}

}  // namespace autoplay

namespace {

class Soak : public ::testing::TestWithParam<autoplay::Mode> {};

// A short session on a data folder of its own: from the menu, stage after stage, with losses on
// purpose and every answer to them. It must run its course with nothing logged as an error, and
// leave the progress in the preferences a device would keep.
TEST_P(Soak, AShortSessionMeetsEveryOutcomeWithoutAFault) {
    RegisterGameComponents();
    const testing_support::TempFolder data;
    engine::RuntimeConfig config;
    config.assetsDir = testing_support::ShippedAssets();
    config.dataDir = data.Path();
    config.echoLogToStderr = false;
    engine::HeadlessRuntime runtime(config);
    autoplay::SoakSettings settings;
    settings.stages = 20;
    settings.mode = GetParam();
    settings.seed = 3;
    settings.blunderShare = 0.6F;
    settings.reportEvery = 10;
    std::ostringstream progress;
    autoplay::SearchSettings search = autoplay::SoakSearch();
    search.parallelTrials = 4;

    const autoplay::SoakFigures figures = autoplay::RunSoak(runtime, settings, search, progress);

    EXPECT_EQ(figures.failure, "");
    EXPECT_EQ(figures.stages, 20);
    EXPECT_GT(figures.won, 0);
    EXPECT_GT(figures.deaths, 0);
    EXPECT_GT(figures.continues + figures.replays + figures.restarts, 0);
    EXPECT_EQ(figures.errorLines, 0) << (figures.errors.empty() ? "" : figures.errors.front());
    EXPECT_GT(runtime.prefs().GetInt("Level", 1), 1);
    EXPECT_EQ(figures.memory.size(), 3U) << "a sample at the start and one per report";
    EXPECT_NE(progress.str().find("20 stages: "), std::string::npos) << progress.str();
}

INSTANTIATE_TEST_SUITE_P(Modes, Soak,
                         ::testing::Values(autoplay::Mode::Swipe, autoplay::Mode::Hold),
                         [](const ::testing::TestParamInfo<autoplay::Mode>& info) {
                             return std::string(autoplay::ModeName(info.param));
                         });

}  // namespace
