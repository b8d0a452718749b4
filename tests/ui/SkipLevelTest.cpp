#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "LevelFixture.hpp"
#include "PlayedLevel.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/SimulatedAdsService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "player/PlayerMovement.hpp"
#include "ui/SkipLevel.hpp"

namespace {

using testing_support::FindComponent;
using testing_support::FindObject;
using testing_support::PatchedAssets;
using testing_support::TapObject;

constexpr const char* kSkip = "OptionsCanvas/SkipLevel";

class Skipping : public testing_support::LevelFixture {
protected:
    void LoadWithSkip(bool skip, bool network,
                      const std::filesystem::path& assets = testing_support::ShippedAssets()) {
        beforeLevel = [this, skip, network] {
            Session().skip = skip;
            game->SetNetwork(network);
        };
        LoadLevel(assets);
    }
    bool Visible() {
        engine::GameObject* skip = FindObject(*game, kSkip);
        return skip != nullptr && skip->GetComponent<engine::Image>()->Enabled() &&
               skip->GetComponent<engine::Button>()->Enabled();
    }
    long Clicks() {
        const auto& events = game->analytics().Events();
        return std::count_if(events.begin(), events.end(), [](const engine::AnalyticsEvent& e) {
            return e.name == "ClickOnSkipLevel";
        });
    }
    player::PlayerMovement& Player() { return *game->engine().FindFirst<player::PlayerMovement>(); }
};

struct Visit {
    bool skip;
    bool network;
    bool shown;
};

void PrintTo(const Visit& visit, std::ostream* out) {
    *out << (visit.skip ? "skip allowed" : "no skip") << (visit.network ? ", online" : ", offline");
}

class SkipVisit : public Skipping, public ::testing::WithParamInterface<Visit> {};

// The button shows at the start of a visit only when enough losses allow it and the device is
// online; only a shown button can be pressed.
TEST_P(SkipVisit, ShowsOnlyWithTheFlagAndANetwork) {
    const Visit visit = GetParam();
    LoadWithSkip(visit.skip, visit.network);
    EXPECT_EQ(Visible(), visit.shown);
    TapObject(*game, kSkip);
    EXPECT_EQ(Clicks(), visit.shown ? 1 : 0);
    EXPECT_EQ(Session().stageNumber, visit.shown ? 2 : 1);
    EXPECT_EQ(game->ads().Showing() == engine::FullScreenAd::Rewarded, visit.shown);
}

// With no rewarded video ready the press still counts the stage as finished.
TEST_F(Skipping, ASkipWithNoAdReadyStillFinishesTheStage) {
    LoadWithSkip(true, true);
    game->SetAdsReady(true, false);
    ASSERT_TRUE(Visible());
    const engine::Ref<ui::SkipLevel> first = FindComponent<ui::SkipLevel>(*game, kSkip);
    TapObject(*game, kSkip);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(game->ads().Showing().has_value());
    const auto& events = game->analytics().Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const engine::AnalyticsEvent& e) {
        return e.message == "Rewarded not shown with internet access";
    }));
    EXPECT_EQ(Session().stageNumber, 2);
    EXPECT_EQ(game->prefs().GetInt("Stage", 0), 2);
    EXPECT_TRUE(game->StepUntil([&] { return !first; }, 120));
}

class SkipDoubleTap : public Skipping, public ::testing::WithParamInterface<bool> {};

// A quick second tap, and a tap once the rewarded video is closed, skip nothing more: the stage
// after the next one is never reached from one press.
TEST_P(SkipDoubleTap, SkipsOneStage) {
    const bool rewardedReady = GetParam();
    LoadWithSkip(true, true);
    game->SetAdsReady(true, rewardedReady);
    ASSERT_TRUE(Visible());
    const auto scene = testing_support::CurrentLevelScene(*game);
    const glm::vec2 at = testing_support::CentreOf(*game, kSkip);
    testing_support::Tap(*game, at);
    testing_support::Tap(*game, at);
    EXPECT_FALSE(Visible());
    if (rewardedReady) {
        ASSERT_EQ(game->ads().Showing(), engine::FullScreenAd::Rewarded);
        game->ads().Close();
        testing_support::Tap(*game, at);
    }
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(Session().stageNumber, 2);
    ASSERT_TRUE(testing_support::AwaitReplacement(*game, scene));
    EXPECT_EQ(Session().stageNumber, 2);
    EXPECT_EQ(game->prefs().GetInt("Stage", 0), 2);
}

class AfterASkip : public Skipping, public ::testing::WithParamInterface<bool> {};

// The runner keeps running after the skip and may hit something, or reach the pan and have its
// win screen tapped, before the next stage loads: neither undoes the skip nor adds a stage to it.
TEST_P(AfterASkip, WhatTheRunnerMeetsChangesNothing) {
    const bool dies = GetParam();
    LoadWithSkip(true, true);
    game->SetAdsReady(true, false);
    const auto scene = testing_support::CurrentLevelScene(*game);
    TapObject(*game, kSkip);
    ASSERT_EQ(Session().stageNumber, 2);
    if (dies) {
        Player().Death();
    } else {
        testing_support::WinStage(*game);
    }
    ASSERT_TRUE(testing_support::AwaitReplacement(*game, scene));
    EXPECT_EQ(Session().stageNumber, 2);
    EXPECT_EQ(game->prefs().GetInt("Stage", 0), 2);
    EXPECT_FALSE(Session().dead);
    EXPECT_EQ(Session().deathCount, 0);
}

// The menu button pressed while the skipped-to stage is on its way: the menu stays, and Play
// later starts the stage the skip reached.
TEST_F(Skipping, TheMenuPressedAfterASkipStays) {
    LoadWithSkip(true, true);
    game->SetAdsReady(true, false);
    TapObject(*game, kSkip);
    TapObject(*game, "HUD/MenuButton");
    StepSeconds(2.0F);
    ASSERT_NE(game->engine().ActiveScene(), nullptr);
    EXPECT_EQ(game->engine().ActiveScene()->Name(), "menu");
    EXPECT_EQ(game->engine().FindFirst<level::LevelBuilder>(), nullptr);
    EXPECT_EQ(Session().stageNumber, 2);
}

INSTANTIATE_TEST_SUITE_P(Runner, AfterASkip, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dies" : "LandsInThePan"; });

INSTANTIATE_TEST_SUITE_P(RewardedVideo, SkipDoubleTap, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ready" : "NotReady"; });

INSTANTIATE_TEST_SUITE_P(Visits, SkipVisit,
                         ::testing::Values(Visit{true, true, true}, Visit{true, false, false},
                                           Visit{false, true, false}));

// The first finish or death of the visit hides the button for good.
TEST_F(Skipping, HidesAtTheFirstFinishOrDeath) {
    LoadWithSkip(true, true);
    ASSERT_TRUE(Visible());
    Player().deathEvent.Raise();
    EXPECT_FALSE(Visible());
    EXPECT_NE(FindObject(*game, kSkip), nullptr);
    FindComponent<ui::SkipLevel>(*game, kSkip)->ShowButton();
    Player().finishEvent.Raise();
    EXPECT_TRUE(Visible());
}

// As a jump-to-level button it is wired whatever the flag, and goes at the first finish.
TEST_F(Skipping, AJumpToLevelButtonGoesAtTheFirstFinish) {
    const PatchedAssets assets("level", [](nlohmann::json& scene) {
        PatchedAssets::Component(scene, kSkip, "SkipLevel")["levelToLoad"] = 7;
        PatchedAssets::Component(scene, kSkip, "Image")["enabled"] = true;
        PatchedAssets::Component(scene, kSkip, "Button")["enabled"] = true;
    });
    LoadWithSkip(false, true, assets.Path());
    ASSERT_TRUE(Visible());
    TapObject(*game, kSkip);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(game->prefs().GetInt("Level", 0), 7);
    EXPECT_EQ(Session().lastLevelColorChanged, 7);
    Player().finishEvent.Raise();
    game->Step();
    EXPECT_EQ(FindObject(*game, kSkip), nullptr);
}

}  // namespace
