/*
 * Runs whole games frame by frame and checks what the level's display shows and what its buttons
 * do. The fixture stores a level number, starts the scene and lets a few frames pass; a test then
 * acts either by raising the runner's oneBlockGone event itself or by tapping a HUD button, and
 * reads the result from components, the session or the preferences. State that a scene takes up
 * while loading, such as the level, the stage or the screen size, has to be set before that load.
 * The tests outside the first fixture build their own games from changed settings, other screen
 * sizes or small handwritten scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayedLevel.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/ui/AdPlaceholders.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "player/PlayerMovement.hpp"
#include "presentation/CameraMovement.hpp"
#include "ui/LevelUI.hpp"
#include "ui/ProgressBar.hpp"
#include "ui/Tutorial.hpp"

namespace {

using testing_support::AwaitReplacement;
using testing_support::CurrentLevelScene;
using testing_support::Session;
using testing_support::TempFolder;
using testing_support::TestGame;
using testing_support::WinStage;

// The shipped level scene, reached from the menu as a player reaches it.
class Hud : public ::testing::Test {
protected:
    // The preference is written before the start because the scene takes its level from it:
    // Play(12) ends with the label "Level 12".
    void Play(int level) {
        game.prefs().SetInt("Level", level);
        ASSERT_TRUE(game.Start("level"));
        game.Step(3);
    }
    // Dereferences the search result without a check, so it is only for components the loaded
    // scene is sure to have. Where absence is a possible answer, call FindFirst directly and
    // compare with nullptr.
    template <class T>
    T& Find() {
        return *game.engine().FindFirst<T>();
    }
    // Raises the event once per block without moving the runner, so listeners count blocks while
    // the road and the runner's position stay as they were. A count of zero or less raises
    // nothing.
    void PassBlocks(int count) {
        for (int i = 0; i < count; ++i) {
            Find<player::PlayerMovement>().oneBlockGone.Raise();
        }
    }
    // Looks the child up afresh on each call, so it still finds the right button after a restart
    // has replaced the scene. The name must exist, since the result is dereferenced.
    engine::GameObject& HudChild(const std::string& name) {
        return *Find<ui::LevelUI>().gameObject().FindChild(name);
    }
    TestGame game;
};

TEST_F(Hud, TheLabelShowsTheLevelAndTheFirstMarkerTheCurrentStage) {
    Play(12);
    const ui::LevelUI& hud = Find<ui::LevelUI>();
    EXPECT_EQ(hud.levelNumber->text, "Level 12");
    // An assertion that ends the test here, because the lines below index into the markers.
    ASSERT_EQ(hud.stageMarkers.size(), 3U);
    EXPECT_TRUE(hud.stageMarkers[0]->ActiveSelf());
    EXPECT_FALSE(hud.stageMarkers[1]->ActiveSelf());
    EXPECT_EQ(hud.button.Get(), HudChild("MenuButton").GetComponent<engine::Button>());
}

TEST_F(Hud, TheProgressBarCountsBlocksOfAThirtyBlockRoadInWholeTens) {
    Play(2);
    auto& builder = Find<level::LevelBuilder>();
    // The road's length is the last turn plus safeRoadStartEnd.y, so this value makes it 30
    // whatever the shipped level holds. It is set before the first block is raised, so that all
    // the cases below are measured against 30.
    builder.turns->back() = 30 - builder.safeRoadStartEnd.y;
    ASSERT_EQ(builder.GetLevelLengthInBlocks(), 30);
    ui::ProgressBar& bar = Find<ui::ProgressBar>();
    EXPECT_EQ(bar.percent, 0);
    EXPECT_EQ(bar.image->fillAmount, 0.0F);

    struct Case {
        int passed;
        int percent;
        float fill;
    };
    // The percent drops to the ten below while the fill stays exact: 17 of 30 is 56.7 percent,
    // giving 50 with a fill of 17/30, and 18 of 30 gives 60. Past the end the percent keeps
    // counting (33 blocks make 110) but the fill stops at 1.
    const std::vector<Case> cases = {{7, 20, 7.0F / 30.0F},   {15, 50, 0.5F},
                                     {17, 50, 17.0F / 30.0F}, {18, 60, 0.6F},
                                     {30, 100, 1.0F},         {33, 110, 1.0F}};
    for (const Case& c : cases) {
        // curPercent holds the number of blocks passed so far, not a percentage, so the difference
        // is what is still to be raised: 7, then 8, 2, 1, 12 and 3. The cases must therefore stay
        // in ascending order.
        PassBlocks(c.passed - bar.curPercent);
        EXPECT_EQ(bar.percent, c.percent) << c.passed << " blocks";
        EXPECT_FLOAT_EQ(bar.image->fillAmount, c.fill) << c.passed << " blocks";
    }
    EXPECT_EQ(bar.levelLength, 30);
}

TEST_F(Hud, HidingLeavesTheLabelAndTheBarOff) {
    Play(2);
    Find<ui::LevelUI>().HideLevelUI();
    EXPECT_FALSE(HudChild("LevelNumber").ActiveSelf());
    EXPECT_FALSE(HudChild("ProgressBar").ActiveSelf());
    EXPECT_TRUE(HudChild("MenuButton").ActiveSelf());
}

TEST_F(Hud, TheCornerButtonsZoomRestartAndGoToTheMenu) {
    Play(2);
    auto& camera =
        *Find<presentation::CameraMovement>().gameObject().GetComponent<engine::Camera>();
    const float start = camera.halfHeight;
    game.TapOn(HudChild("ZoomOutButton"));
    EXPECT_FLOAT_EQ(camera.halfHeight, start + 10.0F);
    game.TapOn(HudChild("ZoomInButton"));
    EXPECT_FLOAT_EQ(camera.halfHeight, start);

    // Taken before the tap, so that the wait below can tell the reloaded scene from this one. The
    // camera reference belongs to the old scene and is not used after this point.
    const auto scene = CurrentLevelScene(game);
    game.TapOn(HudChild("RestartButton"));
    ASSERT_TRUE(AwaitReplacement(game, scene));
    EXPECT_EQ(Session().stageNumber, 1);

    game.TapOn(HudChild("MenuButton"));
    game.Step(2);
    EXPECT_EQ(game.engine().FindFirst<level::LevelBuilder>(), nullptr);
    EXPECT_EQ(game.engine().ActiveScene()->Name(), "menu");
}

TEST_F(Hud, AFullScreenAdTakesTheTapsMeantForTheHudUnderIt) {
    Play(2);
    game.ads().ShowInterstitial();
    game.Step();
    auto& camera =
        *Find<presentation::CameraMovement>().gameObject().GetComponent<engine::Camera>();
    const float start = camera.halfHeight;
    // The same button is tapped again once the ad is closed, and works then; this shows that the
    // ad took the first tap and not that the button was dead.
    game.TapOn(HudChild("ZoomOutButton"));
    EXPECT_FLOAT_EQ(camera.halfHeight, start);
    game.TapOn(game.runtime().adPlaceholders().CloseButton()->gameObject());
    game.Step();
    game.TapOn(HudChild("ZoomOutButton"));
    EXPECT_FLOAT_EQ(camera.halfHeight, start + 10.0F);
}

TEST_F(Hud, TheWinScreenReportsTheStageOnceHoweverOftenItIsTapped) {
    Play(2);
    auto& win = Find<ui::WinScreen>();
    EXPECT_FALSE(win.winAnimation->ActiveSelf());
    EXPECT_FALSE(win.tapToContinue->ActiveSelf());
    win.LevelComplete();
    game.Step(60);
    EXPECT_TRUE(win.winAnimation->ActiveSelf());
    EXPECT_TRUE(win.tapToContinue->ActiveSelf());
    EXPECT_EQ(Session().stageNumber, 1) << "nothing is reported before the tap";
    game.TapOn(*win.tapToContinue);
    game.TapOn(*win.tapToContinue);
    // Two reports would have made it 3. The stored stage is read with a default of 0, so a value
    // that was never saved fails too.
    EXPECT_EQ(Session().stageNumber, 2);
    EXPECT_EQ(game.prefs().GetInt("Stage", 0), 2);
}

TEST_F(Hud, TheTutorialStaysThroughADeathAndGoesAtTheFirstPassedBlock) {
    Play(2);
    // A Ref turns false once its object is destroyed, which lets the test ask about the tutorial
    // after it has gone; a plain reference could not be used for that.
    const engine::Ref<ui::Tutorial> tutorial = &Find<ui::Tutorial>();
    Session().Death();
    // A second and a half at 60 frames a second, well past the 0.75 s after which the lose screen
    // comes up.
    game.Step(90);
    EXPECT_TRUE(tutorial);
    Session().Respawn();
    // Counted just before the block is raised and compared as a difference, so the number of other
    // listeners does not matter.
    const std::size_t listeners = Find<player::PlayerMovement>().oneBlockGone.ListenerCount();
    PassBlocks(1);
    game.Step();
    EXPECT_FALSE(tutorial);
    // The tutorial lets go of the event, and so does the options panel, which leaves at the
    // same block.
    EXPECT_EQ(Find<player::PlayerMovement>().oneBlockGone.ListenerCount(), listeners - 2);
}

TEST(TutorialCaption, ShowsTheRunsInputMode) {
    for (const auto& [mode, caption] : std::vector<std::pair<std::string, std::string>>{
             {"SWIPE", "Swipe to run to the turn"}, {"HOLD", "Hold to run, let go to stop"}}) {
        nlohmann::json settings = nlohmann::json::object();
        settings["inputType"] = mode;
        // Declared before the game so that it is destroyed after it: the folder outlives the game
        // that reads from it. Each mode gets a new folder and a new game.
        testing_support::SessionAssets assets(settings);
        TestGame game(assets.Path());
        ASSERT_TRUE(game.Start("level"));
        game.Step(3);
        const auto& overlay = game.engine().FindFirst<ui::Tutorial>()->gameObject();
        EXPECT_EQ(overlay.FindChild("Caption")->GetComponent<engine::Text>()->text, caption);
    }
}

// Every HUD rectangle on screens from 3:4 to 21:9: above the banner strip, clear of the side
// gesture areas and the status bar, and the HUD's parts clear of each other.
TEST(HudLayout, KeepsClearOfTheBannerTheEdgesAndItself) {
    // Margins for a screen 1080 wide. They are multiplied by the width ratio below, so at 720 wide
    // the side margin is 40 pixels and the top one about 67.
    constexpr float kSideMargin = 60.0F;
    constexpr float kTopMargin = 100.0F;
    for (const engine::Vector2Int screen :
         {engine::Vector2Int{1080, 1440}, engine::Vector2Int{1080, 1920},
          engine::Vector2Int{1080, 2340}, engine::Vector2Int{1080, 2520},
          engine::Vector2Int{720, 960}}) {
        TestGame game;
        game.input().SetScreenSize(screen);
        ASSERT_TRUE(game.Start("level"));
        game.Step(3);
        const float scale = static_cast<float>(screen.x) / 1080.0F;
        const std::string where = std::to_string(screen.x) + "x" + std::to_string(screen.y);
        auto* hud = game.engine().FindFirst<ui::LevelUI>();
        std::vector<engine::PixelRect> parts;
        for (engine::GameObject* part : hud->gameObject().Children()) {
            parts.push_back(part->GetComponent<engine::RectTransform>()->ScreenRect());
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const engine::PixelRect& rect = parts[i];
            const std::string name = where + " " + hud->gameObject().Children()[i]->Name();
            EXPECT_GE(rect.position.x, kSideMargin * scale) << name;
            EXPECT_LE(rect.Max().x, static_cast<float>(screen.x) - kSideMargin * scale) << name;
            EXPECT_GE(rect.position.y, engine::AdPlaceholders::kBannerHeight * scale) << name;
            EXPECT_LE(rect.Max().y, static_cast<float>(screen.y) - kTopMargin * scale) << name;
            // Starting at i + 1 compares each pair once. Two parts are apart when one ends before
            // the other begins on either axis; edges that just touch count as apart.
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const engine::PixelRect& other = parts[j];
                const bool apart =
                    rect.Max().x <= other.position.x || other.Max().x <= rect.position.x ||
                    rect.Max().y <= other.position.y || other.Max().y <= rect.position.y;
                EXPECT_TRUE(apart)
                    << name << " overlaps " << hud->gameObject().Children()[j]->Name();
            }
        }
    }
}

// A display of its own: five markers, and a button row shorter than the full one.
class SmallHud : public ::testing::Test {
protected:
    // The order in build.json matters: the menu is scene 0 and carries the session with its five
    // stages, and the display is scene 1, which the test loads by that index.
    void SetUp() override {
        assets.Write("scenes/build.json", R"({"scenes": ["menu", "hud"]})");
        assets.Write("scenes/menu.json", R"({"name": "menu", "objects": [{"name": "Session",
            "components": [{"type": "ScenesSharedInfo", "stageCount": 5}]}]})");
        std::string markers;
        for (int i = 1; i <= 5; ++i) {
            // Markers 1 to 4 start inactive and 5 starts active, so the test can tell a marker
            // that was switched from one that was left as the scene had it.
            markers += std::string(i > 1 ? "," : "") + R"({"name": "M)" + std::to_string(i) +
                       R"(", "active": )" + (i == 5 ? "true" : "false") + "}";
        }
        assets.Write("scenes/hud.json", R"({"name": "hud", "objects": [
            {"name": "Camera", "components": [{"type": "Camera", "halfHeight": 25},
                                              {"type": "CameraMovement"}]},
            {"name": "Markers", "children": [)" +
                                            markers + R"(]},
            {"name": "HUD", "components": [{"type": "Canvas"},
              {"type": "LevelUI", "buttonChildNumber": 0,
               "stageMarkers": ["Markers/M1", "Markers/M2", "Markers/M3", "Markers/M4",
                                "Markers/M5"]}],
             "children": [
              {"name": "In", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                 "anchorMax": [0, 0], "pivot": [0, 0], "size": [200, 200]}, {"type": "Button"}]},
              {"name": "Out", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
                 "anchorMax": [1, 0], "pivot": [1, 0], "size": [200, 200]}, {"type": "Button"}]}
             ]}]})");
    }
    TempFolder assets;
};

TEST_F(SmallHud, MarksTheStagesUpToTheCurrentAndZoomsWithTwoButtons) {
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    game.Step();
    // Set between the two loads, since the display marks its stages when its scene comes in.
    Session().stageNumber = 3;
    game.engine().LoadScene(1);
    game.Step(2);
    // Stage 3 switches on the first three. The fourth stays off and the fifth stays on, so markers
    // beyond the current stage are left untouched rather than cleared.
    const std::vector<bool> active = {true, true, true, false, true};
    const auto& markers = game.engine().FindFirst<ui::LevelUI>()->stageMarkers;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(markers[i]->ActiveSelf(), active[i]) << "marker " << i + 1;
    }
    // Checked before any button is tapped, so both lines come from loading and not from zooming.
    EXPECT_EQ(game.LogTexts(engine::LogLevel::Info), (std::vector<std::string>{"1", "1"}));

    auto& camera = *game.engine().FindFirst<engine::Camera>();
    const float start = camera.halfHeight;
    game.TapOn(*game.engine().FindFirst<ui::LevelUI>()->gameObject().FindChild("In"));
    EXPECT_FLOAT_EQ(camera.halfHeight, start - 10.0F);
    game.TapOn(*game.engine().FindFirst<ui::LevelUI>()->gameObject().FindChild("Out"));
    EXPECT_FLOAT_EQ(camera.halfHeight, start);
}

}  // namespace
