#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "LevelFixture.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "ui/LoseScreen.hpp"

namespace {

using testing_support::FindComponent;
using testing_support::FindObject;
using testing_support::TapObject;
using ui::LoseScreen;

constexpr const char* kScreen = "LoseCanvas/LoseScreen";
constexpr const char* kContinue = "LoseCanvas/LoseScreen/Countdown/Continue";
constexpr const char* kReplay = "LoseCanvas/LoseScreen/Replay";
constexpr const char* kRestart = "LoseCanvas/LoseScreen/TapToRestart";
constexpr const char* kCountdown = "LoseCanvas/LoseScreen/Countdown";
constexpr const char* kPercent = "LoseCanvas/LoseScreen/Percent";

class Losing : public testing_support::LevelFixture {
protected:
    // The runner's death as the session meets it: the screen comes 0.75 s later.
    void Die() {
        const session::LoseScreenControls* registered = Session().loseScreen.Get();
        ASSERT_NE(registered, nullptr);
        ASSERT_EQ(registered, static_cast<session::LoseScreenControls*>(&Screen()));
        Session().Death();
        ASSERT_TRUE(game->StepUntil([this] { return Shown(); }, 60));
    }
    bool Active(const char* path) { return FindObject(*game, path)->ActiveSelf(); }
    bool Shown() { return FindComponent<engine::Image>(*game, kScreen)->Enabled(); }
    float CountdownFill() { return FindComponent<engine::Image>(*game, kCountdown)->fillAmount; }
    LoseScreen& Screen() { return *FindComponent<LoseScreen>(*game, kScreen); }
    long Offers() {
        const auto& events = game->analytics().Events();
        return std::count_if(events.begin(), events.end(), [](const engine::AnalyticsEvent& e) {
            return e.name == "Show continue option";
        });
    }
};

struct Death {
    int percent;
    bool offer;
};

void PrintTo(const Death& death, std::ostream* out) {
    *out << death.percent << " percent";
}

class LosingAt : public Losing, public ::testing::WithParamInterface<Death> {};

// Only more than half of the road earns the continue offer; the label shows the share passed.
TEST_P(LosingAt, OffersAContinueOnlyAboveHalfTheRoad) {
    const Death death = GetParam();
    game = nullptr;
    LoadLevel();
    EXPECT_FALSE(Shown());
    SetPercent(death.percent);
    Die();

    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Active(kPercent));
    EXPECT_EQ(FindComponent<engine::Text>(*game, kPercent)->text,
              "COMPLETE " + std::to_string(death.percent) + "%");
    EXPECT_EQ(FindComponent<engine::Text>(*game, "LoseCanvas/LoseScreen/LevelNumber")->text,
              "LEVEL 1");
    EXPECT_EQ(Active(kContinue), death.offer);
    EXPECT_EQ(Active(kCountdown), death.offer);
    EXPECT_EQ(Active(kRestart), !death.offer);
    EXPECT_EQ(Offers(), death.offer ? 1 : 0);
    EXPECT_EQ(Screen().firstDeath, !death.offer);
    EXPECT_FALSE(Active(kReplay));
}

INSTANTIATE_TEST_SUITE_P(Percents, LosingAt,
                         ::testing::Values(Death{0, false}, Death{50, false}, Death{60, true},
                                           Death{100, true}));

// The countdown empties over its time (half empty half-way) and the replay button comes after
// its delay.
TEST_F(Losing, TheCountdownEmptiesAndTheReplayButtonFollowsItsDelay) {
    LoadLevel();
    SetPercent(70);
    Die();
    const double shownAt = game->engine().time().GameTime() - 1.0 / 60.0;
    const auto waitUntil = [&](float seconds) {
        while (game->engine().time().GameTime() - shownAt < seconds - 1e-4) {
            game->Step();
        }
    };
    ASSERT_LT(Screen().timeToWaitForReplay + 0.02F, Screen().timeToWaitForContinue / 2.0F);
    waitUntil(Screen().timeToWaitForReplay - 0.02F);
    EXPECT_FALSE(Active(kReplay));
    waitUntil(Screen().timeToWaitForReplay + 0.02F);
    EXPECT_TRUE(Active(kReplay));
    waitUntil(Screen().timeToWaitForContinue / 2.0F);
    EXPECT_NEAR(CountdownFill(), 0.5F, 0.01F);
    EXPECT_TRUE(Shown());
}

// Continue before the replay delay: the screen goes, the replay button never comes, and the
// next death of the visit offers a restart only, whatever the share passed.
TEST_F(Losing, AContinueEndsTheOfferForTheRestOfTheVisit) {
    LoadLevel();
    SetPercent(60);
    Die();
    StepSeconds(0.5F);
    ASSERT_LT(0.5F, Screen().timeToWaitForReplay);
    TapObject(*game, kContinue);

    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Active(kContinue));
    EXPECT_FALSE(Active(kCountdown));
    EXPECT_FALSE(Active(kPercent));
    EXPECT_TRUE(game->Logged("hide replay"));
    EXPECT_FALSE(Screen().IsInvoking("ShowReplayButton"));
    EXPECT_FALSE(Session().dead);
    // The rewarded video comes last, over the running game; the player closes it.
    EXPECT_EQ(game->ads().Showing(), engine::FullScreenAd::Rewarded);
    game->ads().Close();
    StepSeconds(Screen().timeToWaitForContinue + Screen().timeToWaitForReplay);
    EXPECT_FALSE(Active(kReplay));
    EXPECT_FALSE(Shown());

    SetPercent(90);
    Die();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(Active(kContinue));
    EXPECT_TRUE(Active(kRestart));
    EXPECT_EQ(Offers(), 1);
}

// When the countdown runs out before the replay delay, the stage reloads a frame after the
// countdown emptied, and the replay button never showed.
TEST_F(Losing, TheCountdownReloadsTheStageWithoutTheReplayButton) {
    const testing_support::PatchedAssets assets("level", [](nlohmann::json& scene) {
        nlohmann::json& screen =
            testing_support::PatchedAssets::Component(scene, kScreen, "LoseScreen");
        screen["timeToWaitForContinue"] = 1.0;
        screen["timeToWaitForReplay"] = 3.0;
    });
    LoadLevel(assets.Path());
    SetPercent(60);
    Die();
    const engine::Ref<LoseScreen> first = &Screen();
    ASSERT_TRUE(game->StepUntil([this] { return CountdownFill() == 0.0F; }, 120));
    EXPECT_TRUE(Session().dead);
    EXPECT_FALSE(Active(kReplay));
    game->Step();
    EXPECT_FALSE(Session().dead);
    ASSERT_TRUE(game->StepUntil([&] { return !first; }, 10));
    game->Step();
    EXPECT_NE(FindComponent<LoseScreen>(*game, kScreen), nullptr);
    EXPECT_FALSE(Active(kReplay));
    EXPECT_FALSE(Shown());
}

// The replay button and the restart both reload the stage.
TEST_F(Losing, ReplayReloadsTheStage) {
    for (const int percent : {60, 30}) {
        LoadLevel();
        SetPercent(percent);
        Die();
        const engine::Ref<LoseScreen> first = &Screen();
        if (percent > 50) {
            StepSeconds(Screen().timeToWaitForReplay + 0.05F);
            TapObject(*game, kReplay);
        } else {
            TapObject(*game, kRestart);
        }
        EXPECT_TRUE(game->StepUntil([&] { return !first; }, 10)) << percent;
    }
}

// Without a network the offer is made, but the continue button cannot be pressed.
TEST_F(Losing, WithoutNetworkTheContinueButtonCannotBePressed) {
    LoadLevel();
    game->SetNetwork(false);
    SetPercent(80);
    Die();
    EXPECT_TRUE(Active(kContinue));
    EXPECT_FALSE(FindComponent<engine::Button>(*game, kContinue)->interactable);
    TapObject(*game, kContinue);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Active(kCountdown));
}

// Turning the screen's component off stops the countdown and takes both buttons away.
TEST_F(Losing, DisablingTheScreenStopsItsCountdown) {
    LoadLevel();
    SetPercent(60);
    Die();
    Screen().SetEnabled(false);
    const float fill = CountdownFill();
    StepSeconds(1.0F);
    EXPECT_FLOAT_EQ(CountdownFill(), fill);
    EXPECT_FALSE(Active(kContinue));
    EXPECT_FALSE(Active(kReplay));
}

}  // namespace
