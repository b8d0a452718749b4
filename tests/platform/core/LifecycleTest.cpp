/*
 * Checks the order in which components get their lifecycle calls as objects are created, switched
 * on and off, and destroyed. Recorder components write each call as "label:Hook" into one journal
 * reached through a static pointer, and the tests compare that journal after stepping frames. Some
 * calls come at once, inside the function that causes them, and others wait for a frame, so where
 * a test empties the journal matters.
 */
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "TestGame.hpp"
#include "platform/data/Reflection.hpp"

namespace {

using testing_support::TempFolder;
using testing_support::TestGame;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterComponent<Recorder>("Recorder");
        Recorder::journal = &journal;
    }
    // The pointer is static and would outlive the fixture, so it is cleared before the journal is
    // destroyed.
    void TearDown() override { Recorder::journal = nullptr; }

    // The label is set after AddComponent returns. On an active object Awake and OnEnable have run
    // by then and are recorded under the default "r".
    Recorder& Add(engine::GameObject& object, const std::string& label) {
        auto* recorder = object.AddComponent<Recorder>();
        recorder->label = label;
        return *recorder;
    }
    // Returns the entries and leaves the journal empty, so each check sees only what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    TestGame game;
};

TEST_F(Lifecycle, AwakeAndEnableAtOnceThenStartBeforeTheFirstTicks) {
    engine::GameObject& object = game.engine().CreateObject("A");
    object.AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));

    // 1/60 s frames: the first physics step falls in the second frame.
    game.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:Start", "r:Update"}));
    // Physics steps are 0.02 s apart. One frame is 0.0167 s and too short for a step; two make
    // 0.0333 s, enough for one, and it runs before Update.
    game.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:FixedUpdate", "r:Update"}));
}

TEST_F(Lifecycle, ComponentEnabledLaterStartsOnceAndOnlyThenTicks) {
    engine::GameObject& object = game.engine().CreateObject("A");
    Recorder& recorder = Add(object, "r");
    Take();
    // Disabled before its first frame, the component gets no Start until it is enabled again.
    recorder.SetEnabled(false);
    game.Step(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:OnDisable"}));

    recorder.SetEnabled(true);
    game.Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update"}));
    // Off and on again between two frames records both calls but does not bring a second Start.
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    game.Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"r:OnDisable", "r:OnEnable", "r:FixedUpdate", "r:Update"}));
}

// The child's own flag stays true while its parent is inactive; only its state in the hierarchy
// changes. That is how it comes back by itself when the parent does.
TEST_F(Lifecycle, DeactivatingAParentDisablesTheWholeSubtreeAndReactivationEnablesIt) {
    engine::GameObject& parent = game.engine().CreateObject("Parent");
    engine::GameObject& child = game.engine().CreateObject("Child", &parent);
    Add(child, "child");
    game.Step();
    Take();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    game.Step(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child:OnDisable"}));

    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child:OnEnable"}));
}

// While the object is inactive, adding a component calls nothing; Awake waits for the activation.
TEST_F(Lifecycle, ObjectCreatedInactiveAwakesOnlyWhenActivated) {
    engine::GameObject& object = game.engine().CreateObject("A");
    object.SetActive(false);
    Add(object, "r");
    EXPECT_TRUE(Take().empty());
    object.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

// Destroy works in two stages. OnDisable runs through the subtree at once, parent first, and
// searches stop finding it; OnDestroy and the removal follow in the next step, when the Ref turns
// empty.
TEST_F(Lifecycle, DestroyStopsTicksAtOnceAndFinishesAtTheEndOfTheFrame) {
    engine::GameObject& parent = game.engine().CreateObject("Parent");
    engine::GameObject& child = game.engine().CreateObject("Child", &parent);
    Add(parent, "parent");
    Add(child, "child");
    game.Step();
    Take();

    const engine::Ref<engine::GameObject> childRef(&child);
    game.engine().Destroy(&parent);
    EXPECT_EQ(Take(), (std::vector<std::string>{"parent:OnDisable", "child:OnDisable"}));
    EXPECT_TRUE(childRef);  // still there until the end of the frame...
    EXPECT_EQ(game.engine().FindFirst<Recorder>(), nullptr);  // ...but no longer found

    game.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"parent:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(game.engine().AllObjects().empty());
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
    engine::GameObject& object = game.engine().CreateObject("A");
    Recorder& recorder = Add(object, "r");
    object.AddComponent<Still>();
    game.Step();
    Take();
    // Only the component is destroyed: its object lives on and keeps the Still.
    game.engine().Destroy(&recorder);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    game.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(object.Components().size(), 1U);
}

// A component's Update that destroys its own object and creates another must not disturb the
// frame: the new object starts next frame, the destroyed one never ticks again.
class SelfReplacing : public engine::Component {
public:
    void Update() override {
        // The object is not removed until the end of the frame, so the rest of this method can
        // still use the component.
        engine().Destroy(&gameObject());
        engine::GameObject& next = engine().CreateObject("Next");
        next.AddComponent<Recorder>()->label = "next";
    }
};

// The first step only wakes the new Recorder. Its Start and ticks all belong to the second step.
TEST_F(Lifecycle, ObjectsMadeDuringUpdateStartNextFrame) {
    game.engine().CreateObject("A").AddComponent<SelfReplacing>();
    game.Step();
    game.Step();
    // Its Awake ran inside AddComponent, before the label was set.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable", "next:Start",
                                                "next:FixedUpdate", "next:Update"}));
    EXPECT_EQ(game.engine().AllObjects().size(), 1U);
}

// The wish covers Update alone: FixedUpdate still runs, once in the first two frames. The journal
// is never emptied here, so the counts add up over the whole test.
TEST_F(Lifecycle, AComponentCanLeaveTheUpdateListWhileItHasNothingToDo) {
    engine::GameObject& object = game.engine().CreateObject("A");
    Recorder& recorder = Add(object, "r");
    recorder.SetWantsUpdate(false);  // before its first frame
    game.Step(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:Update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:FixedUpdate"), 1);
    recorder.SetWantsUpdate(true);
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);  // a disable and enable keeps the wish
    game.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:Update"), 1);
    recorder.SetWantsUpdate(false);
    game.Step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:Update"), 1);
}

// The inner block destroys a second game, whose recorders write into the fixture's journal. Every
// OnDisable comes before the first OnDestroy, and the kept object comes after the plain one
// although it was created first.
TEST_F(Lifecycle, ShutdownEndsEveryObjectIncludingKeptOnes) {
    {
        TestGame local;
        engine::GameObject& kept = local.engine().CreateObject("Kept");
        Add(kept, "kept");
        local.engine().KeepAcrossLoads(kept);
        Add(local.engine().CreateObject("Plain"), "plain");
        local.Step();
        Take();
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"plain:OnDisable", "kept:OnDisable",
                                                "plain:OnDestroy", "kept:OnDestroy"}));
}

// The expected count is the whole 0.02 s steps in the time elapsed. Ten frames of 0.05 s are 0.5 s
// and give 25; seven of 0.01 s are 0.07 s and give 3, with the remainder not yet run.
TEST_F(Lifecycle, FixedStepsFollowElapsedTime) {
    struct Case {
        float delta;
        int frames;
        int steps;
    };
    for (const Case& c : {Case{1.0F / 60.0F, 60, 50}, Case{1.0F / 30.0F, 30, 50},
                          Case{0.05F, 10, 25}, Case{0.01F, 7, 3}}) {
        engine::RuntimeConfig config;
        config.fixedDeltaTime = c.delta;
        TestGame timed(testing_support::ShippedAssets(), config);
        std::vector<std::string> local;
        Recorder::journal = &local;
        timed.engine().CreateObject("A").AddComponent<Recorder>();
        timed.Step(c.frames);
        EXPECT_EQ(std::count(local.begin(), local.end(), "r:FixedUpdate"), c.steps)
            << "delta " << c.delta;
        // This must come before the end of the loop body. The local journal is destroyed before
        // the timed game, whose shutdown still calls its Recorder.
        Recorder::journal = &journal;
    }
}

}  // namespace
