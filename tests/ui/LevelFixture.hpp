#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "ScenePlay.hpp"
#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "session/ScenesSharedInfo.hpp"
#include "ui/ProgressBar.hpp"

namespace testing_support {

// The level scene reached the way a player reaches it, with the session at hand.
class LevelFixture : public ::testing::Test {
protected:
    void LoadLevel(const std::filesystem::path& assets = ShippedAssets()) {
        game = std::make_unique<TestGame>(assets);
        ASSERT_TRUE(game->Start()) << ::testing::PrintToString(game->LogTexts());
        game->Step();
        if (beforeLevel) {
            beforeLevel();
        }
        ASSERT_TRUE(game->engine().LoadScene("level"));
        game->Step(2);
    }

    session::ScenesSharedInfo& Session() { return *session::ScenesSharedInfo::instance; }
    void StepSeconds(float seconds) { game->Step(static_cast<int>(seconds * 60.0F + 0.5F)); }

    // The share of the road passed, as the progress bar would count it.
    void SetPercent(int percent) {
        auto* bar = game->engine().FindFirst<ui::ProgressBar>(true);
        if (bar == nullptr) {
            bar = game->engine().CreateObject("Progress").AddComponent<ui::ProgressBar>();
        }
        bar->percent = percent;
    }

    std::unique_ptr<TestGame> game;
    // Session state and preferences a test sets between the menu and the level.
    std::function<void()> beforeLevel;
};

}  // namespace testing_support
