// Escape as a phone's back button, pressed as a key in the real scenes: it closes what is open,
// leaves a level for the menu, and on the menu ends the game.
#include <gtest/gtest.h>

#include <memory>

#include "LevelFixture.hpp"
#include "PlayedLevel.hpp"
#include "ScenePlay.hpp"
#include "TestGame.hpp"
#include "ads/MyAdsScript.hpp"
#include "level/LevelBuilder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "ui/Menu.hpp"
#include "ui/WinScreen.hpp"

namespace {

using testing_support::FindComponent;
using testing_support::TapObject;
using testing_support::TestGame;

constexpr const char* kEnds = "back: nothing to close or leave; the game ends";
constexpr const char* kLeaves = "back: leaving the level for the menu";

// Escape down in one frame and up in the next, as a key press reaches the game.
void PressBack(TestGame& game) {
    game.PressKey(engine::Key::Escape);
    game.Step();
    game.ReleaseKey(engine::Key::Escape);
    game.Step();
}

bool InMenu(TestGame& game) {
    return game.engine().FindFirst<ui::Menu>() != nullptr &&
           game.engine().FindFirst<level::LevelBuilder>() == nullptr;
}

std::unique_ptr<TestGame> LaunchMenu(std::optional<std::filesystem::path> data = {}) {
    engine::RuntimeConfig config;
    config.dataDir = std::move(data);
    auto game = std::make_unique<TestGame>(testing_support::ShippedAssets(), config);
    EXPECT_TRUE(game->Start());
    game->Step(2);
    return game;
}

// On the menu the game ends, and what the player chose there is on disk for the next launch.
TEST(BackOnTheMenu, EndsTheGameWithItsChoicesSaved) {
    testing_support::TempFolder data;
    auto game = LaunchMenu(data.Path());
    auto* modes = FindComponent<engine::Dropdown>(*game, "Canvas/InputMode");
    modes->SetValue(1);
    PressBack(*game);
    EXPECT_TRUE(game->engine().QuitRequested());
    EXPECT_TRUE(game->Logged(kEnds));
    const auto frames = game->engine().time().FrameCount();
    game->Step(10);
    EXPECT_EQ(game->engine().time().FrameCount(), frames) << "no frame runs after the end";
    game = nullptr;

    auto again = LaunchMenu(data.Path());
    EXPECT_EQ(FindComponent<engine::Dropdown>(*again, "Canvas/InputMode")->Value(), 1);
}

// An open list of input modes closes first; the game goes on.
TEST(BackOnTheMenu, ClosesTheOpenListFirst) {
    auto game = LaunchMenu();
    TapObject(*game, "Canvas/InputMode");
    ASSERT_TRUE(FindComponent<engine::Dropdown>(*game, "Canvas/InputMode")->IsOpen());
    PressBack(*game);
    EXPECT_FALSE(FindComponent<engine::Dropdown>(*game, "Canvas/InputMode")->IsOpen());
    EXPECT_FALSE(game->engine().QuitRequested());
    PressBack(*game);
    EXPECT_TRUE(game->engine().QuitRequested());
}

class BackInALevel : public testing_support::LevelFixture {
protected:
    bool ReachesTheMenu() {
        return game->StepUntil([this] { return InMenu(*game); }, 120);
    }
};

TEST_F(BackInALevel, LeavesForTheMenu) {
    LoadLevel();
    game->prefs().SetInt("Level", 4);
    PressBack(*game);
    EXPECT_TRUE(ReachesTheMenu());
    EXPECT_TRUE(game->Logged(kLeaves));
    EXPECT_FALSE(game->engine().QuitRequested());
    EXPECT_EQ(game->prefs().GetInt("Level", 0), 4);
    game->Step(60);
    EXPECT_TRUE(InMenu(*game)) << "nothing loads the level behind the player's back";
}

// The options panel closes first, and the level stays.
TEST_F(BackInALevel, ClosesTheOptionsPanelFirst) {
    LoadLevel();
    TapObject(*game, "OptionsCanvas/LevelMenu/OptionsButton");
    StepSeconds(0.3F);
    auto* panel = FindComponent<engine::Image>(*game, "OptionsCanvas/LevelMenu");
    ASSERT_FLOAT_EQ(panel->fillAmount, 1.0F);
    PressBack(*game);
    StepSeconds(0.3F);
    EXPECT_FLOAT_EQ(panel->fillAmount, 0.0F);
    EXPECT_FALSE(game->Logged(kLeaves));
    PressBack(*game);
    EXPECT_TRUE(ReachesTheMenu());
}

// Leaving between a death and its lose screen: the screen never comes, in no scene.
TEST_F(BackInALevel, LeavingAfterADeathDropsTheComingLoseScreen) {
    LoadLevel();
    Session().Death();
    game->Step(10);
    PressBack(*game);
    EXPECT_TRUE(ReachesTheMenu());
    game->Step(90);
    EXPECT_TRUE(InMenu(*game));
    EXPECT_FALSE(Session().dead);
    EXPECT_TRUE(game->LogTexts(engine::LogLevel::Error).empty())
        << ::testing::PrintToString(game->LogTexts(engine::LogLevel::Error));
}

TEST_F(BackInALevel, OnTheLoseScreenLeavesForTheMenu) {
    LoadLevel();
    Session().Death();
    auto* overlay = FindComponent<engine::Image>(*game, "LoseCanvas/LoseScreen");
    ASSERT_TRUE(game->StepUntil([overlay] { return overlay->Enabled(); }, 60));
    PressBack(*game);
    EXPECT_TRUE(ReachesTheMenu());
}

// On the win screen the stage is won: the press carries on as the tap does.
TEST_F(BackInALevel, OnTheWinScreenCountsTheStageAndGoesOn) {
    LoadLevel();
    const engine::Ref<level::LevelBuilder> stage = testing_support::CurrentLevelScene(*game);
    game->engine().FindFirst<ui::WinScreen>()->LevelComplete();
    game->Step();
    PressBack(*game);
    EXPECT_EQ(Session().GetStageNumber(), 2);
    EXPECT_TRUE(testing_support::AwaitReplacement(*game, stage));
    EXPECT_FALSE(InMenu(*game));
}

// Over a full-screen ad the press is the ad's close button, and nothing behind it moves.
TEST_F(BackInALevel, OverAnAdClosesTheAdOnly) {
    LoadLevel();
    game->SetAdsReady(false, true);
    ads::MyAdsScript::StartRewardedVideo(game->engine());
    ASSERT_TRUE(game->ads().Showing());
    PressBack(*game);
    EXPECT_FALSE(game->ads().Showing());
    game->Step(30);
    EXPECT_FALSE(InMenu(*game));
    EXPECT_FALSE(game->Logged(kLeaves));
}

}  // namespace
