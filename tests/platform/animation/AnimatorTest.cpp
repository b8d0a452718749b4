/*
 * Loads small scenes from JSON into a headless game and checks how an Animator component chooses
 * its state and what that state does to the object's transform and image. Scene files go into a
 * temporary folder first, then the game starts and reads them, and only then can objects be looked
 * up. The state tests set a parameter or trigger and step the game, because the change of state
 * happens on a frame and not in the setter. The data tests cover bad scene text: a name that
 * points nowhere is only logged, while a malformed state or transition stops the load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "TestGame.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"

namespace {

using testing_support::TempFolder;
using testing_support::TestGame;

// A character's animator as scene data writes it: standing, running while "MovementDirection"
// is not 0, a jump on the "Jump" trigger that lands back in standing, and a pop-in badge.
const char* const kScene = R"({"name": "anim", "objects": [
  {"name": "Tomato", "position": [0, 1, 0], "components": [{"type": "Animator",
    "states": [
      {"name": "Idle", "motion": "squashStretch", "amplitude": 0.1, "period": 1},
      {"name": "Run", "motion": "bob", "amplitude": 0.2, "period": 0.5},
      {"name": "Jump", "motion": "jumpArc", "amplitude": 2, "duration": 0.5, "next": "Idle"}],
    "transitions": [
      {"from": "Idle", "to": "Run", "parameter": "MovementDirection", "equals": 1},
      {"from": "Run", "to": "Idle", "parameter": "MovementDirection", "equals": 0},
      {"to": "Jump", "trigger": "Jump"}]}]},
  {"name": "Badge", "components": [{"type": "Image"}, {"type": "Animator", "entry": "Show",
    "states": [
      {"name": "Show", "motion": "scalePop", "amplitude": 0.2, "duration": 0.5},
      {"name": "Hide", "motion": "fade", "fromAlpha": 1, "toAlpha": 0, "duration": 0.25}],
    "transitions": [{"from": "Show", "to": "Hide", "trigger": "Hide"}]}]}
]})";

// Holds one running game for the kScene tests. The assets member is declared before game, so the
// game is destroyed before the folder it was started from. The two raw pointers own nothing and
// are good only while the game and its scene live.
class AnimatorStates : public ::testing::Test {
protected:
    void SetUp() override {
        // The name listed here matches the file scenes/anim.json, and both files must exist before
        // Start.
        assets.Write("scenes/build.json", R"({"scenes": ["anim"]})");
        assets.Write("scenes/anim.json", kScene);
        game = std::make_unique<TestGame>(assets.Path());
        // A failed assertion in SetUp returns at once and gtest skips the test body, so the
        // lookups below never run on a game without a scene.
        ASSERT_TRUE(game->Start()) << ::testing::PrintToString(game->LogTexts());
        tomato = game->engine().ActiveScene()->Find("Tomato");
        animator = tomato->GetComponent<engine::Animator>();
    }

    TempFolder assets;
    std::unique_ptr<TestGame> game;
    engine::GameObject* tomato = nullptr;
    engine::Animator* animator = nullptr;
};

// Tomato's data has no "entry", and the animator begins in Idle, the first state listed. A
// parameter transition needs the exact value it names, so 2 neither keeps Run alive nor ends it:
// the state simply stays until 0 arrives.
TEST_F(AnimatorStates, IntegerParameterSwitchesStatesBothWays) {
    EXPECT_EQ(animator->CurrentState(), "Idle");
    game->Step(3);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetInteger("MovementDirection", 1);
    game->Step();
    EXPECT_EQ(animator->CurrentState(), "Run");
    animator->SetInteger("MovementDirection", 2);  // no transition listens for 2
    game->Step();
    EXPECT_EQ(animator->CurrentState(), "Run");
    animator->SetInteger("MovementDirection", 0);
    game->Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

// The Jump transition has no "from", so it is taken here out of Run although no transition names
// that pair.
TEST_F(AnimatorStates, TriggerJumpsFromAnyStateOnceAndLandsInTheNextState) {
    animator->SetInteger("MovementDirection", 1);
    game->Step();
    animator->SetTrigger("Jump");
    // This frame takes the transition, and the frames stepped after it are the ones that play the
    // arc.
    game->Step();
    EXPECT_EQ(animator->CurrentState(), "Jump");
    // Taking the transition uses the trigger up. If it stayed set, the character would jump again
    // as soon as it landed.
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
    game->Step(15);  // a quarter of a second: the top of the arc
    // The object rests at y 1 and the arc's amplitude is 2, so the top is at 1 + 2 = 3. It comes
    // halfway through the 0.5 s duration.
    EXPECT_NEAR(tomato->transform().LocalPosition().y, 3.0F, 0.02F);
    game->Step(15);
    // Landed where it took off, and back to standing.
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_NEAR(tomato->transform().LocalPosition().y, 1.0F, 1e-4F);
}

// Motions are offsets from the pose the object had when the animator was enabled, not absolute
// positions: the bob's 0.2 on a rest height of 1 gives 1.2.
TEST_F(AnimatorStates, MotionsMoveAboutTheEnabledPoseAndDisablingRestoresIt) {
    animator->SetInteger("MovementDirection", 1);
    // The one extra frame switches Idle to Run. The other 15 make 0.25 s, half of Run's 0.5 s
    // period.
    game->Step(1 + 15);  // half a bob period: the top
    EXPECT_NEAR(tomato->transform().LocalPosition().y, 1.2F, 1e-3F);
    animator->SetEnabled(false);
    // No step comes between disabling and this check, so the pose must be put back inside
    // SetEnabled. A disabled animator also reports an empty state name.
    EXPECT_NEAR(tomato->transform().LocalPosition().y, 1.0F, 1e-6F);
    EXPECT_EQ(animator->CurrentState(), "");
}

TEST_F(AnimatorStates, ScalePopOvershootsThenSettlesAndFadeRunsTheImagesAlpha) {
    engine::GameObject* badge = game->engine().ActiveScene()->Find("Badge");
    auto* badgeAnimator = badge->GetComponent<engine::Animator>();
    // The pop holds the scale at 0 before the test has stepped a frame, so the badge is not seen
    // at full size first.
    EXPECT_FLOAT_EQ(badge->transform().LocalScale().x, 0.0F);
    float largest = 0.0F;
    // 30 frames are the 0.5 s of Show. The largest scale is sampled once a frame and may miss the
    // exact peak, hence the wider tolerance on 1 + 0.2 = 1.2.
    for (int frame = 0; frame < 30; ++frame) {
        game->Step();
        largest = std::max(largest, badge->transform().LocalScale().x);
    }
    EXPECT_NEAR(largest, 1.2F, 0.01F);
    EXPECT_NEAR(badge->transform().LocalScale().x, 1.0F, 1e-4F);

    badgeAnimator->SetTrigger("Hide");
    // One frame to take the trigger, then 15 frames for the 0.25 s fade from alpha 1 to 0.
    game->Step(1 + 15);
    auto* image = badge->GetComponent<engine::Image>();
    // Hide has no "next", so the animator stays in it after the fade has run out.
    EXPECT_EQ(badgeAnimator->CurrentState(), "Hide");
    EXPECT_NEAR(image->color.a, 0.0F, 1e-4F);
    EXPECT_FLOAT_EQ(badge->transform().LocalScale().x, 1.0F);  // the pop's pose is undone
}

// The load succeeds in spite of three dangling names, and each gets its own log line that starts
// with the object's name. With the entry unknown, the animator starts in Rest.
TEST(AnimatorData, StateNamesThatPointNowhereAreReportedAndNeverFollowed) {
    TempFolder assets;
    assets.Write("scenes/build.json", R"({"scenes": ["anim"]})");
    assets.Write("scenes/anim.json", R"({"name": "anim", "objects": [
      {"name": "Pan", "components": [{"type": "Animator", "entry": "Wobble",
        "states": [{"name": "Rest", "motion": "spin", "duration": 0.1, "next": "Gone"}],
        "transitions": [{"to": "Nowhere", "trigger": "Go"}]}]}]})");
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    auto* animator = game.engine().ActiveScene()->Find("Pan")->GetComponent<engine::Animator>();
    EXPECT_TRUE(game.Logged("Pan: Animator: entry names no state \"Wobble\""));
    EXPECT_TRUE(game.Logged("Pan: Animator: state \"Rest\" next names no state \"Gone\""));
    EXPECT_TRUE(game.Logged("Pan: Animator: a transition's to names no state \"Nowhere\""));
    animator->SetTrigger("Go");
    // Rest lasts 0.1 s, which is 6 frames, so 20 frames run past its end with "Go" set as well.
    // Neither the "next" nor the triggered transition may move the animator.
    game.Step(20);
    EXPECT_EQ(animator->CurrentState(), "Rest");
}

TEST(AnimatorData, MalformedStatesFailTheLoadWithTheFieldNamed) {
    // The component is JSON text pasted into a scene, and the error is a piece of the log line
    // expected for it.
    struct Case {
        const char* component;
        const char* error;
    };
    const Case cases[] = {
        {R"({"type": "Animator", "states": [{"motion": "bob"}]})",
         "animator state without \"name\""},
        {R"({"type": "Animator", "states": [{"name": "A", "speed": 2}]})",
         "animator state has no setting \"speed\""},
        {R"({"type": "Animator", "states": [{"name": "A", "motion": "wiggle"}]})",
         "expected one of none, bob, squashStretch, jumpArc, spin, scalePop, fade"},
        {R"({"type": "Animator", "transitions": [{"to": "A"}]})",
         "needs either \"trigger\" or \"parameter\""},
    };
    // Each case gets its own folder and game, so an error logged for one cannot satisfy the next.
    for (const Case& c : cases) {
        TempFolder assets;
        assets.Write("scenes/build.json", R"({"scenes": ["anim"]})");
        // The closing text ends, in order, the components list, the object, the objects list and
        // the scene.
        assets.Write("scenes/anim.json", std::string(R"({"name": "anim", "objects": [
          {"name": "Pan", "components": [)") +
                                             c.component + "]}]}");
        TestGame game(assets.Path());
        EXPECT_FALSE(game.Start()) << c.component;
        bool found = false;
        // One matching Error line is enough; what else the line says is left open.
        for (const std::string& line : game.LogTexts(engine::LogLevel::Error)) {
            found = found || line.find(c.error) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.error << " in " << ::testing::PrintToString(game.LogTexts());
    }
}

}  // namespace
