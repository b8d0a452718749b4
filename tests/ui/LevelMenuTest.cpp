#include <gtest/gtest.h>

#include "LevelFixture.hpp"
#include "platform/ui/Image.hpp"
#include "player/PlayerMovement.hpp"
#include "ui/LevelMenu.hpp"

namespace {

using testing_support::FindComponent;
using testing_support::FindObject;
using testing_support::TapObject;
using ui::LevelMenu;

constexpr const char* kPanel = "OptionsCanvas/LevelMenu";
constexpr const char* kOptions = "OptionsCanvas/LevelMenu/OptionsButton";
constexpr const char* kSound = "OptionsCanvas/LevelMenu/Sound";
constexpr const char* kVibration = "OptionsCanvas/LevelMenu/Vibration";
constexpr const char* kAnalytics = "OptionsCanvas/LevelMenu/Analytics";

class Options : public testing_support::LevelFixture {
protected:
    float Fill() { return FindComponent<engine::Image>(*game, kPanel)->fillAmount; }
    bool SwitchesShown() {
        return FindObject(*game, kSound)->ActiveSelf() &&
               FindObject(*game, kVibration)->ActiveSelf() &&
               FindObject(*game, kAnalytics)->ActiveSelf();
    }
    const std::string& Picture(const char* path) {
        return FindComponent<engine::Image>(*game, path)->picture;
    }
    void Open() {
        TapObject(*game, kOptions);
        StepSeconds(0.3F);
        ASSERT_TRUE(SwitchesShown());
    }
};

// A fresh install has the sound off and the vibration on, and the switches show it.
TEST_F(Options, AFreshInstallStartsWithSoundOffAndVibrationOn) {
    LoadLevel();
    EXPECT_EQ(game->prefs().GetInt("Sound", -1), 0);
    EXPECT_EQ(game->prefs().GetInt("Vibration", -1), 1);
    EXPECT_EQ(Picture(kSound), "switch-off");
    EXPECT_EQ(Picture(kVibration), "switch-on");
    EXPECT_FLOAT_EQ(Fill(), 0.0F);
    EXPECT_FALSE(FindObject(*game, kSound)->ActiveSelf());
}

// Sharing the game's events is on until the player switches it off; off stops the service at
// once, and on starts it again.
TEST_F(Options, AnalyticsIsSharedOnAFreshInstallAndItsSwitchStopsIt) {
    LoadLevel();
    EXPECT_EQ(game->prefs().GetInt("Analytics", -1), 1);
    EXPECT_EQ(Picture(kAnalytics), "switch-on");
    EXPECT_TRUE(game->analytics().Sharing());
    Open();
    TapObject(*game, kAnalytics);
    EXPECT_EQ(game->prefs().GetInt("Analytics", -1), 0);
    EXPECT_EQ(Picture(kAnalytics), "switch-off");
    EXPECT_FALSE(game->analytics().Sharing());
    TapObject(*game, kAnalytics);
    EXPECT_EQ(game->prefs().GetInt("Analytics", -1), 1);
    EXPECT_EQ(Picture(kAnalytics), "switch-on");
    EXPECT_TRUE(game->analytics().Sharing());
}

// A stored value that is neither 0 nor 1 reads as off, and a press on its switch writes 0.
TEST_F(Options, AnUnknownStoredValueShowsOffAndAPressWritesZero) {
    beforeLevel = [this] {
        game->prefs().SetInt("Sound", 2);
        game->prefs().SetInt("Vibration", 2);
    };
    LoadLevel();
    EXPECT_EQ(Picture(kSound), "switch-off");
    EXPECT_EQ(Picture(kVibration), "switch-off");
    Open();
    TapObject(*game, kSound);
    EXPECT_EQ(game->prefs().GetInt("Sound", -1), 0);
    EXPECT_EQ(Picture(kSound), "switch-off");
    TapObject(*game, kSound);
    EXPECT_EQ(game->prefs().GetInt("Sound", -1), 1);
    EXPECT_EQ(Picture(kSound), "switch-on");
    TapObject(*game, kVibration);
    EXPECT_EQ(game->prefs().GetInt("Vibration", -1), 0);
    TapObject(*game, kVibration);
    EXPECT_EQ(game->prefs().GetInt("Vibration", -1), 1);
    EXPECT_EQ(Picture(kVibration), "switch-on");
}

// A press while the panel opens closes it, starting again from a full panel; the switches show
// only once it is fully open and go as soon as it starts to close.
TEST_F(Options, APressWhileOpeningCloses) {
    LoadLevel();
    TapObject(*game, kOptions);
    game->Step(3);
    const float opening = Fill();
    EXPECT_GT(opening, 0.0F);
    EXPECT_LT(opening, 1.0F);
    EXPECT_FALSE(SwitchesShown());

    TapObject(*game, kOptions);
    EXPECT_GT(Fill(), opening);
    EXPECT_FALSE(SwitchesShown());
    StepSeconds(0.3F);
    EXPECT_FLOAT_EQ(Fill(), 0.0F);
    EXPECT_FALSE(SwitchesShown());

    TapObject(*game, kOptions);
    StepSeconds(0.3F);
    EXPECT_FLOAT_EQ(Fill(), 1.0F);
    EXPECT_TRUE(SwitchesShown());
    TapObject(*game, kOptions);
    EXPECT_FALSE(SwitchesShown());
}

// The first road block the runner passes removes the panel for the rest of the visit.
TEST_F(Options, ThePanelGoesAtTheFirstPassedBlock) {
    LoadLevel();
    Open();
    game->engine().FindFirst<player::PlayerMovement>()->oneBlockGone.Raise();
    game->Step();
    EXPECT_EQ(FindObject(*game, kPanel), nullptr);
    EXPECT_EQ(game->engine().FindFirst<LevelMenu>(true), nullptr);
    game->engine().FindFirst<player::PlayerMovement>()->oneBlockGone.Raise();
    game->Step();
    EXPECT_TRUE(game->LogTexts(engine::LogLevel::Error).empty());
}

}  // namespace
