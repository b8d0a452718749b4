/*
 * Launches the game into its menu and checks that the play button, the input-mode drop-down and
 * the saved choice do their work. The tests start through LaunchMenu and pick modes through
 * Choose, which works by taps, then compare what the menu, the preferences and the session hold.
 * The session is reached through the static ScenesSharedInfo::instance, so a read of it concerns
 * the game launched last.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ScenePlay.hpp"
#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Text.hpp"
#include "player/InputReader.hpp"
#include "player/PlayerMovement.hpp"
#include "session/ScenesSharedInfo.hpp"
#include "ui/Menu.hpp"

namespace {

using session::InputTypes;
using session::ScenesSharedInfo;
using testing_support::FindComponent;
using testing_support::PatchedAssets;
using testing_support::TapObject;
using testing_support::TempFolder;
using testing_support::TestGame;

constexpr const char* kModes = "Canvas/InputMode";

// Without a data folder the config's dataDir stays empty; the relaunch test passes one to carry
// preferences over. The start is checked with EXPECT because ASSERT needs a function returning
// void, so a failed start is recorded and the game is still returned.
std::unique_ptr<TestGame> LaunchMenu(const std::filesystem::path& assets,
                                     std::optional<std::filesystem::path> data = {}) {
    engine::RuntimeConfig config;
    config.dataDir = std::move(data);
    auto game = std::make_unique<TestGame>(assets, config);
    EXPECT_TRUE(game->Start());
    game->Step(2);
    return game;
}

// Picks an option of the drop-down the way a player does: open it, tap the row.
void Choose(TestGame& game, int option) {
    TapObject(game, kModes);
    auto* dropdown = FindComponent<engine::Dropdown>(game, kModes);
    // A failed ASSERT here leaves only Choose; the calling test goes on with its own checks.
    ASSERT_TRUE(dropdown->IsOpen());
    const engine::PixelRect row = dropdown->OptionRect(option);
    // Position plus half the size is the middle of the row: a row at (100, 200) sized 300 by 40 is
    // tapped at (250, 220).
    testing_support::Tap(game, row.position + row.size * 0.5F);
}

// The play button is the root's child the menu names, and the menu hands it to the session.
TEST(Menu, ThePlayButtonIsTheNamedChildOfTheRoot) {
    auto game = LaunchMenu(testing_support::ShippedAssets());
    const ui::Menu* menu = FindComponent<ui::Menu>(*game, "Canvas");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->button.Get(), FindComponent<engine::Button>(*game, "Canvas/Play"));
    EXPECT_EQ(menu->sharedInfo.Get(), ScenesSharedInfo::instance.Get());
    EXPECT_EQ(FindComponent<engine::Text>(*game, "Canvas/LevelReached")->text, "LEVEL 1");
    EXPECT_TRUE(game->LogTexts(engine::LogLevel::Error).empty());
}

// Only the exact texts "Swipe" and "Hold" name a mode; anything else is a swipe.
TEST(Menu, OptionTextsMapToInputModesExactly) {
    const PatchedAssets assets("menu", [](nlohmann::json& scene) {
        PatchedAssets::Component(scene, "Canvas/InputMode", "Dropdown")["options"] = {
            "Swipe", "Hold", "hold", "Tap"};
    });
    auto game = LaunchMenu(assets.Path());
    // Indexed by option number, not by the order in which the loop picks them.
    const InputTypes expected[] = {InputTypes::SWIPE, InputTypes::HOLD, InputTypes::SWIPE,
                                   InputTypes::SWIPE};
    // Hold is picked first, so the later move to Swipe is a real change and not just the starting
    // state.
    for (int option : {1, 0, 2, 3}) {
        Choose(*game, option);
        const auto* menu = FindComponent<ui::Menu>(*game, "Canvas");
        EXPECT_EQ(menu->GetInputType(), expected[option]) << "option " << option;
        EXPECT_EQ(ScenesSharedInfo::instance->inputType, expected[option]) << "option " << option;
    }
}

// The chosen mode goes to the session at once and on Play, and the next launch starts in it.
TEST(Menu, TheChosenModeReachesTheSessionAndSurvivesARelaunch) {
    // Declared outside the inner block so that the folder outlives the first game, which is
    // destroyed before the second one starts on the same data.
    const TempFolder data;
    {
        auto game = LaunchMenu(testing_support::ShippedAssets(), data.Path());
        EXPECT_EQ(ScenesSharedInfo::instance->inputType, InputTypes::SWIPE);
        Choose(*game, 1);
        EXPECT_EQ(ScenesSharedInfo::instance->inputType, InputTypes::HOLD);
        // The fallback of -1 keeps a missing key apart from a stored 0.
        EXPECT_EQ(game->prefs().GetInt(ui::Menu::kInputTypeKey, -1), 1);
        // Overwrites the mode the drop-down has just set. Without this the check after the tap on
        // Play would pass even if Play handed nothing over.
        ScenesSharedInfo::instance->inputType = InputTypes::SWIPE;
        TapObject(*game, "Canvas/Play");
        EXPECT_EQ(ScenesSharedInfo::instance->inputType, InputTypes::HOLD);
        ASSERT_TRUE(game->StepUntil(
            [&] { return game->engine().FindFirst<player::PlayerMovement>() != nullptr; }, 10));
        game->Step(2);
        EXPECT_EQ(game->engine().ActiveScene()->Name(), "level");
        EXPECT_EQ(game->engine().FindFirst<player::PlayerMovement>()->inputType, InputTypes::HOLD);
        EXPECT_EQ(game->engine().FindFirst<player::InputReader>()->inputType, InputTypes::HOLD);
    }
    auto relaunched = LaunchMenu(testing_support::ShippedAssets(), data.Path());
    EXPECT_EQ(ScenesSharedInfo::instance->inputType, InputTypes::HOLD);
    EXPECT_EQ(FindComponent<engine::Text>(*relaunched, "Canvas/InputMode/Caption")->text, "Hold");
}

}  // namespace
