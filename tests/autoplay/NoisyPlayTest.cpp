#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

#include "TestGame.hpp"
#include "app/ComponentRegistration.hpp"
#include "autoplay/NoisyPlay.hpp"
#include "autoplay/PlayerModel.hpp"

namespace {

using autoplay::Mode;
using autoplay::StageJob;

engine::RuntimeConfig Shipped() {
    RegisterGameComponents();
    engine::RuntimeConfig config;
    config.assetsDir = testing_support::ShippedAssets();
    return config;
}

autoplay::SearchSettings Sweeping() {
    autoplay::SearchSettings settings;
    settings.releaseReachFrames = autoplay::kSweepReleaseReach;
    return settings;
}

std::vector<autoplay::SegmentAsk> Asks(const autoplay::StageResult& result) {
    std::vector<autoplay::SegmentAsk> asks;
    for (const autoplay::SegmentWindow& window : result.windows) {
        asks.push_back(autoplay::AskOf(window));
    }
    return asks;
}

TEST(NoisyPlay, Experiment) {
    for (const StageJob job : {StageJob{12, 1, Mode::Swipe}, StageJob{12, 1, Mode::Hold},
                               StageJob{40, 2, Mode::Swipe}, StageJob{40, 2, Mode::Hold}}) {
        const autoplay::StageResult bot = autoplay::PlayJob(Shipped(), job, Sweeping());
        for (const autoplay::Skill& skill : autoplay::kSkills) {
            const auto start = std::chrono::steady_clock::now();
            const double predicted = autoplay::RunChance(Asks(bot), skill);
            const autoplay::NoisyTally tally = autoplay::PlayNoisyTries(
                Shipped(), job, autoplay::SearchSettings{}, skill, 30, 1000, 6);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::cout << job.level << "/" << job.stage << " " << autoplay::ModeName(job.mode) << " "
                      << skill.name << ": predicted " << predicted << " measured "
                      << tally.WonShare() << " (" << tally.won << "/" << tally.tries << ", stuck "
                      << tally.stuck << ") " << seconds << " s\n";
        }
    }
}

}  // namespace
