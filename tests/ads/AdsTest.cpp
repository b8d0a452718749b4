/*
 * Plays a TestGame frame by frame and checks when a full-screen ad comes up, what it does to the
 * running game, and what lands in the analytics events and the log. AdPolicy calls MyAdsScript's
 * static requests directly, while SessionInterstitials reaches them through the session's replays
 * and finishes. Level and elapsed game time gate the interstitials, so tests of another rule first
 * reach level 6 and 30 s. An open ad holds game time still, so it has to be closed before the game
 * can go on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlayedLevel.hpp"
#include "ads/MyAdsScript.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/ui/AdPlaceholders.hpp"
#include "platform/ui/Button.hpp"

namespace {

using ads::MyAdsScript;
using engine::AnalyticsEvent;
using engine::AnalyticsEventType;
using engine::FullScreenAd;
using testing_support::AwaitReplacement;
using testing_support::CurrentLevelScene;
using testing_support::Session;
using testing_support::SessionAssets;
using testing_support::TestGame;
using testing_support::WinStage;

constexpr int kFramesPerSecond = 60;

// Both fields are compared as whole strings, because the tests look up design events by name and
// errors by message.
int Count(TestGame& game, AnalyticsEventType type, const std::string& text) {
    const auto& events = game.analytics().Events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
        return e.type == type && (e.name == text || e.message == text);
    }));
}

int Logged(TestGame& game, const std::string& line) {
    const auto texts = game.LogTexts();
    return static_cast<int>(std::count(texts.begin(), texts.end(), line));
}

// The menu scene alone: MyAdsScript and the session, 30 s of game time away.
class AdPolicy : public ::testing::Test {
protected:
    // The level goes into the prefs before Start so that the game comes up with it. The one Step
    // counts towards the game time that the tests measure.
    void StartAt(int level) {
        game.prefs().SetInt("Level", level);
        ASSERT_TRUE(game.Start());
        game.Step();
    }
    void StepSeconds(float seconds) {
        // The added half rounds to the nearest frame where the cast alone would cut off: 0.1 s
        // gives 6 + 0.5, cut to 6, even if the product falls a hair below 6.
        game.Step(static_cast<int>(seconds * kFramesPerSecond + 0.5F));
    }
    void CloseAd() {
        game.TapOn(game.runtime().adPlaceholders().CloseButton()->gameObject());
        game.Step();
    }
    TestGame game;
};

TEST_F(AdPolicy, InterstitialsWaitForThirtySecondsOfGameTime) {
    StartAt(6);
    // 29.9 s is 1794 frames and StartAt has already run one, which leaves 1793. The tolerance
    // below is less than a frame of 1/60 s, so a count that is off by one shows there.
    game.Step(static_cast<int>(29.9F * kFramesPerSecond) - 1);
    ASSERT_NEAR(game.engine().time().GameTime(), 29.9, 0.01);
    MyAdsScript::StartInterstitial(game.engine());
    EXPECT_FALSE(game.ads().Showing());
    // Six more frames make 1800, exactly 30 s: the limit itself already lets the ad through.
    StepSeconds(0.1F);
    MyAdsScript::StartInterstitial(game.engine());
    EXPECT_EQ(game.ads().Showing(), FullScreenAd::Interstitial);
}

TEST_F(AdPolicy, InterstitialsStartAtLevelSix) {
    StartAt(5);
    StepSeconds(30.0F);
    MyAdsScript::StartInterstitial(game.engine());
    EXPECT_FALSE(game.ads().Showing());
    // A refusal because of the level is not a missing ad, so it must not be reported as an error.
    EXPECT_EQ(Count(game, AnalyticsEventType::Error, "Interstitial not shown with internet access"),
              0);
    // The pref changes without a restart, so the request has to read the level at the moment it is
    // made.
    game.prefs().SetInt("Level", 6);
    MyAdsScript::StartInterstitial(game.engine());
    EXPECT_EQ(game.ads().Showing(), FullScreenAd::Interstitial);
}

TEST_F(AdPolicy, AMissingAdIsReportedOnlyWhileOnline) {
    game.SetAdsReady(false, false);
    StartAt(6);
    StepSeconds(30.0F);
    game.SetNetwork(false);
    // Starting the game has logged events of its own, so the checks count and index from here.
    const std::size_t before = game.analytics().Events().size();
    MyAdsScript::StartRewardedVideo(game.engine());
    MyAdsScript::StartInterstitial(game.engine());
    EXPECT_EQ(game.analytics().Events().size(), before);

    game.SetNetwork(true);
    MyAdsScript::StartRewardedVideo(game.engine());
    MyAdsScript::StartInterstitial(game.engine());
    const auto& events = game.analytics().Events();
    // An ASSERT, because the lines below index the two new events; they stand in the order of the
    // requests, rewarded first.
    ASSERT_EQ(events.size(), before + 2);
    for (std::size_t i = before; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, AnalyticsEventType::Error);
        EXPECT_EQ(events[i].severity, engine::ErrorSeverity::Info);
    }
    EXPECT_EQ(events[before].message, "Rewarded not shown with internet access");
    EXPECT_EQ(events[before + 1].message, "Interstitial not shown with internet access");
    EXPECT_FALSE(game.ads().Showing());
}

TEST_F(AdPolicy, TheBannerIsUpFromTheStartAlongTheBottom) {
    StartAt(1);
    EXPECT_TRUE(game.ads().IsBannerShown());
    EXPECT_EQ(Count(game, AnalyticsEventType::Design, "Ads:Banner:shown"), 1);
    // Leaves scene 0 and loads it again. A second MyAdsScript left over from the return would show
    // as two instances or as another banner request.
    game.engine().LoadScene(1);
    game.Step(3);
    game.engine().LoadScene(0);
    game.Step(3);
    EXPECT_EQ(Count(game, AnalyticsEventType::Design, "Ads:Banner:requested"), 1);
    EXPECT_EQ(game.engine().FindAll<MyAdsScript>().size(), 1U);
}

TEST_F(AdPolicy, AnInterstitialPausesTheGameUntilItsCloseButton) {
    StartAt(6);
    StepSeconds(30.0F);
    MyAdsScript::StartInterstitial(game.engine());
    game.Step();
    const double frozen = game.engine().time().GameTime();
    // A call due in 0.5 s is still pending after 8 s of frames, which shows that delayed calls
    // wait on the paused game time too.
    Session().Invoke("LoadMenu", 0.5F);
    StepSeconds(8.0F);
    EXPECT_EQ(game.engine().time().GameTime(), frozen);
    EXPECT_TRUE(game.engine().GamePaused());
    EXPECT_TRUE(Session().IsInvoking("LoadMenu"));
    EXPECT_EQ(Logged(game, "Interstitial ad has been closed."), 0);

    CloseAd();
    EXPECT_FALSE(game.ads().Showing());
    EXPECT_FALSE(game.engine().GamePaused());
    EXPECT_EQ(Logged(game, "Interstitial ad has been closed."), 1);
    EXPECT_EQ(Count(game, AnalyticsEventType::Design, "Ads:Interstitial:closed"), 1);
    game.Step(2);
    EXPECT_GT(game.engine().time().GameTime(), frozen);
    // 36 frames are more than the 30 that the delayed call needs, so it has run by now.
    StepSeconds(0.6F);
    EXPECT_FALSE(Session().IsInvoking("LoadMenu"));
}

TEST_F(AdPolicy, ARewardedVideoClosedEarlyIsSkippedAndOneWatchedToTheEndCompletes) {
    StartAt(1);
    MyAdsScript::StartRewardedVideo(game.engine());
    game.Step();
    StepSeconds(2.0F);
    CloseAd();
    EXPECT_EQ(Logged(game, "Rewarded ad was skipped. The user should NOT be rewarded."), 1);
    EXPECT_EQ(Logged(game, "Rewarded ad has completed. The user should be rewarded now."), 0);

    MyAdsScript::StartRewardedVideo(game.engine());
    game.Step();
    // The first video was closed after 2 s and counted as skipped. This one completes while it is
    // still on screen, and closing it afterwards must not add a second skip.
    StepSeconds(5.5F);
    EXPECT_EQ(Logged(game, "Rewarded ad has completed. The user should be rewarded now."), 1);
    EXPECT_EQ(game.ads().Showing(), FullScreenAd::Rewarded);
    CloseAd();
    EXPECT_FALSE(game.ads().Showing());
    EXPECT_EQ(Logged(game, "Rewarded ad was skipped. The user should NOT be rewarded."), 1);
    EXPECT_EQ(Count(game, AnalyticsEventType::Design, "Ads:Rewarded:requested"), 2);
}

TEST_F(AdPolicy, TheHandlersListenExactlyWhileTheScriptIsEnabled) {
    StartAt(1);
    MyAdsScript* script = game.engine().FindFirst<MyAdsScript>();
    // Raising the signals by hand tests the subscription without an ad. The counts of exactly 1
    // after enabling also show that the handlers are not attached twice.
    script->SetEnabled(false);
    game.ads().interstitialClosed.Raise("net", "place");
    game.ads().rewardedVideoCompleted.Raise("net", "place");
    game.ads().rewardedVideoSkipped.Raise("net", "place");
    EXPECT_EQ(Logged(game, "Interstitial ad has been closed."), 0);
    EXPECT_EQ(Logged(game, "Rewarded ad has completed. The user should be rewarded now."), 0);
    EXPECT_EQ(Logged(game, "Rewarded ad was skipped. The user should NOT be rewarded."), 0);
    script->SetEnabled(true);
    game.ads().interstitialClosed.Raise("net", "place");
    game.ads().rewardedVideoCompleted.Raise("net", "place");
    game.ads().rewardedVideoSkipped.Raise("net", "place");
    EXPECT_EQ(Logged(game, "Interstitial ad has been closed."), 1);
    EXPECT_EQ(Logged(game, "Rewarded ad has completed. The user should be rewarded now."), 1);
    EXPECT_EQ(Logged(game, "Rewarded ad was skipped. The user should NOT be rewarded."), 1);
}

// The key has the right length, but x, y and z are not hexadecimal digits. The bad key is logged
// and the ads still start. The folder is declared before the game, so it outlives it.
TEST(AdsAppKey, AKeyThatIsNotEightHexDigitsIsNamedInTheLog) {
    testing_support::TempFolder assets;
    assets.Write("scenes/build.json", R"({"scenes": ["menu"]})");
    assets.Write("scenes/menu.json", R"({"name": "menu", "objects": [{"name": "Ads",
        "components": [{"type": "MyAdsScript", "appKey": "12345xyz"}]}]})");
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    game.Step();
    EXPECT_TRUE(
        game.Logged("Ads: MyAdsScript: appKey \"12345xyz\" is not 8 hexadecimal characters"));
    EXPECT_TRUE(game.ads().IsInitialized());
    EXPECT_TRUE(game.ads().IsBannerShown());
}

// Interstitials the session asks for, in real level scenes after the first 30 s of the game.
class SessionInterstitials : public ::testing::Test {
protected:
    void Play(int level, const std::string& setting, int value) {
        nlohmann::json settings = nlohmann::json::object();
        settings[setting] = value;
        // With one stage per level, a single finish completes the level.
        settings["stageCount"] = 1;
        assets_ = std::make_unique<SessionAssets>(settings);
        game_ = std::make_unique<TestGame>(assets_->Path());
        game_->prefs().SetInt("Level", level);
        ASSERT_TRUE(game_->Start("level"));
        // Uses up the 30 s wait first, so that a refused ad in these tests comes from the rule
        // under test.
        game_->Step(30 * kFramesPerSecond);
    }
    TestGame& game() { return *game_; }
    // Whether the interstitial came up; it is closed again with its button.
    bool AdShownAndClosed() {
        game().Step();
        if (!game().ads().Showing()) {
            return false;
        }
        game().TapOn(game().runtime().adPlaceholders().CloseButton()->gameObject());
        return true;
    }
    bool Replay() {
        // The old scene is noted before the reload, so that the wait below can tell its
        // replacement from it.
        const auto scene = CurrentLevelScene(game());
        Session().ReloadLevel();
        const bool shown = AdShownAndClosed();
        EXPECT_TRUE(AwaitReplacement(game(), scene));
        return shown;
    }
    bool Complete(bool skipped) {
        const auto scene = CurrentLevelScene(game());
        if (skipped) {
            Session().Finish(true);
        } else {
            WinStage(game());
        }
        const bool shown = AdShownAndClosed();
        EXPECT_TRUE(AwaitReplacement(game(), scene));
        return shown;
    }

private:
    // Declared before the game, so it is destroyed after it and the assets last as long as the
    // game that was given their path.
    std::unique_ptr<SessionAssets> assets_;
    std::unique_ptr<TestGame> game_;
};

TEST_F(SessionInterstitials, AReplayAsksForOneWhenTheDeathsAreAMultiple) {
    Play(6, "losesInTheRowToShowInterstitial", 2);
    EXPECT_TRUE(Replay()) << "no death since the last finish: 0 is a multiple";
    Session().Death();
    game().Step(50);
    EXPECT_FALSE(Replay()) << "first death";
    Session().Death();
    game().Step(50);
    EXPECT_TRUE(Replay()) << "second death";
}

TEST_F(SessionInterstitials, LevelIntervalsCountFromTheRunStartAndFromEachShownOne) {
    Play(10, "levelIntervalToShowIterstitial", 3);
    // From level 10, the third completion reaches 13, and 13 - 10 = 3 brings the ad. Counting
    // restarts at 13, so the next one comes at 16.
    const bool expected[] = {false, false, true, false, false, true};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Complete(false), expected[i]) << "to level " << 11 + i;
    }
    EXPECT_EQ(game().prefs().GetInt("Level", 0), 16);
    EXPECT_EQ(Session().firstLevelInTheSession, 16);
}

TEST_F(SessionInterstitials, ASkippedCompletionAtTheIntervalStopsTheSeries) {
    Play(10, "levelIntervalToShowIterstitial", 3);
    EXPECT_FALSE(Complete(false));
    EXPECT_FALSE(Complete(false));
    // Level 13 is where the ad was due, but the skip suppresses it and the base stays at 10.
    // Levels 14 to 17 are then 4 to 7 away, and even 6 brings none: the distance has to equal the
    // interval, not be a multiple of it.
    EXPECT_FALSE(Complete(true));
    EXPECT_EQ(Session().firstLevelInTheSession, 10);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Complete(false)) << "to level " << 14 + i;
    }
}

}  // namespace
