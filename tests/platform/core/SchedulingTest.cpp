/*
 * Pins down the frame in which sequences and delayed calls run, and what ends them early. Timed
 * notes its steps as "what@frame"; the tests advance the game by a known number of frames and
 * compare the notes. A step is 1/60 s, so 0.5 s from time zero falls on frame 30. A sequence runs
 * to its first co_await inside StartSequence, and the frame loop resumes it from there until it
 * finishes, is stopped or loses its active object.
 */
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "TestGame.hpp"
#include "platform/data/Reflection.hpp"

namespace {

using testing_support::TestGame;

// Records the frame number at every step of its sequences and every delayed call.
class Timed : public engine::Component {
public:
    std::vector<std::string> events;

    static void Reflect(engine::TypeBuilder<Timed>& type) {
        // Invoke, IsInvoking and CancelInvoke take these names, so a method that is not registered
        // here cannot be called with a delay.
        type.Operation("Ping", &Timed::Ping).Operation("DestroySelf", &Timed::DestroySelf);
    }

    void Ping() { Note("Ping"); }
    void DestroySelf() { engine().Destroy(&gameObject()); }

    engine::Sequence Wait(float seconds) {
        Note("begin");
        co_await engine::WaitSeconds{seconds};
        Note("end");
    }
    engine::Sequence Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Note("frame");
            co_await engine::NextFrame{};
        }
        Note("done");
    }
    engine::Sequence Outer() {
        Note("outer");
        StartSequence(Wait(0.0F));
        co_await engine::NextFrame{};
        Note("outer-end");
    }
    engine::Sequence DestroyOwnObject() {
        co_await engine::NextFrame{};
        engine().Destroy(&gameObject());
        // Note uses the component's own list and engine, so the component has to outlive the
        // Destroy call at least until this sequence suspends again.
        Note("after-destroy");
        co_await engine::NextFrame{};
        Note("never");
    }
    engine::Sequence StopItself() {
        Note("stopping");
        // This stops the sequence that is running it. The call still returns here, and the
        // sequence then suspends at the next co_await and is not resumed.
        StopAllSequences();
        co_await engine::NextFrame{};
        Note("never");
    }

    void Note(const std::string& what) {
        events.push_back(what + "@" + std::to_string(engine().time().FrameCount()));
    }
};

class Scheduling : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterComponent<Timed>("Timed"); }
    Timed& Make() { return *game.engine().CreateObject("T").AddComponent<Timed>(); }
    TestGame game;
};

TEST_F(Scheduling, FirstStepRunsInsideTheStartCall) {
    Timed& timed = Make();
    game.Step(2);
    timed.StartSequence(timed.Wait(1.0F));
    EXPECT_EQ(timed.events, (std::vector<std::string>{"begin@2"}));
}

// Waits resume in the first frame whose game time has reached the end of the wait, never in the
// frame that started them.
TEST_F(Scheduling, WaitSecondsResumesAtTheFirstFrameAtOrPastItsEnd) {
    struct Case {
        float seconds;
        std::string end;
    };
    // All waits start in frame 1, at 1/60 s. A wait of 0.02 s ends at about 0.0367 s: frame 2 is
    // at 0.0333 s, too early, so it resumes in frame 3 at 0.05 s. A wait of 1 s ends exactly 60
    // frames later, in frame 61.
    for (const Case& c : {Case{0.0F, "end@2"}, Case{0.01F, "end@2"}, Case{1.0F, "end@61"},
                          Case{0.5F, "end@31"}, Case{0.02F, "end@3"}}) {
        TestGame local;
        Timed& timed = *local.engine().CreateObject("T").AddComponent<Timed>();
        local.Step();  // frame 1, time 1/60
        timed.StartSequence(timed.Wait(c.seconds));
        // The longest wait ends in frame 61, and this runs on to frame 71.
        local.Step(70);
        ASSERT_EQ(timed.events.size(), 2U) << c.seconds;
        EXPECT_EQ(timed.events[1], c.end) << "wait of " << c.seconds << " s";
    }
}

TEST_F(Scheduling, NextFrameStepsOncePerFrame) {
    Timed& timed = Make();
    timed.StartSequence(timed.Frames(3));
    game.Step(5);
    // The first note comes from the StartSequence call in frame 0; each NextFrame then moves on by
    // one, so the third wait ends in frame 3.
    EXPECT_EQ(timed.events, (std::vector<std::string>{"frame@0", "frame@1", "frame@2", "done@3"}));
}

TEST_F(Scheduling, StopByHandleStopsOnlyThatSequence) {
    Timed& timed = Make();
    const engine::SequenceHandle first = timed.StartSequence(timed.Wait(0.1F));
    timed.StartSequence(timed.Frames(1));
    timed.StopSequence(first);
    // The stopped wait of 0.1 s would have ended around frame 6, so ten frames are enough to show
    // that its "end" is missing.
    game.Step(10);
    EXPECT_EQ(timed.events, (std::vector<std::string>{"begin@0", "frame@0", "done@1"}));
}

TEST_F(Scheduling, DeactivationAndDestructionEndSequencesButDisablingDoesNot) {
    Timed& kept = Make();
    kept.StartSequence(kept.Frames(2));
    kept.SetEnabled(false);  // a disabled component keeps its sequences
    Timed& deactivated = Make();
    deactivated.StartSequence(deactivated.Frames(2));
    deactivated.gameObject().SetActive(false);
    Timed& destroyed = Make();
    destroyed.StartSequence(destroyed.Frames(2));
    game.engine().Destroy(&destroyed.gameObject());
    game.Step(4);
    EXPECT_EQ(kept.events, (std::vector<std::string>{"frame@0", "frame@1", "done@2"}));
    EXPECT_EQ(deactivated.events, (std::vector<std::string>{"frame@0"}));
    // Activating the object again does not bring back the sequence that deactivation ended, so no
    // note is added.
    deactivated.gameObject().SetActive(true);
    game.Step(2);
    EXPECT_EQ(deactivated.events, (std::vector<std::string>{"frame@0"}));
}

TEST_F(Scheduling, SequenceMayStartAnotherAndStopOrDestroyItself) {
    Timed& timed = Make();
    timed.StartSequence(timed.Outer());
    Timed& quitter = Make();
    quitter.StartSequence(quitter.StopItself());
    game.Step(3);
    // The inner sequence runs to its own wait before StartSequence returns to the outer one. A
    // wait of zero seconds still takes a frame, so both finish in frame 1, the outer one first.
    EXPECT_EQ(timed.events,
              (std::vector<std::string>{"outer@0", "begin@0", "outer-end@1", "end@1"}));
    EXPECT_EQ(quitter.events, (std::vector<std::string>{"stopping@0"}));

    Timed& doomed = Make();
    const engine::Ref<Timed> ref(&doomed);
    doomed.StartSequence(doomed.DestroyOwnObject());
    game.Step(3);
    // The Ref turns false once its component is gone, so it can be tested where the plain
    // reference may no longer be used.
    EXPECT_FALSE(ref);
}

TEST_F(Scheduling, DelayedCallsRunWhenDueAndCanBeCancelled) {
    Timed& timed = Make();
    timed.Invoke("Ping", 0.5F);
    EXPECT_TRUE(timed.IsInvoking("Ping"));
    EXPECT_FALSE(timed.IsInvoking("DestroySelf"));
    // The call is due at 0.5 s, which is frame 30, so after 29 frames nothing may have run.
    game.Step(29);
    EXPECT_TRUE(timed.events.empty());
    game.Step(1);
    EXPECT_EQ(timed.events, (std::vector<std::string>{"Ping@30"}));
    EXPECT_FALSE(timed.IsInvoking("Ping"));

    timed.Invoke("Ping", 0.1F);
    timed.CancelInvoke("Ping");
    game.Step(20);
    EXPECT_EQ(timed.events.size(), 1U);
}

TEST_F(Scheduling, DelayedCallsOfADestroyedComponentNeverRun) {
    Timed& timed = Make();
    timed.Invoke("DestroySelf", 0.1F);
    Timed& other = Make();
    const engine::Ref<Timed> otherRef(&other);
    other.Invoke("Ping", 0.2F);
    game.engine().Destroy(&other.gameObject());
    // The first component destroys its object from inside its own delayed call, near frame 6. The
    // other is destroyed before its Ping falls due near frame 12. Thirty frames cover both.
    game.Step(30);
    EXPECT_FALSE(otherRef);
    EXPECT_TRUE(game.engine().AllObjects().empty());
}

TEST_F(Scheduling, UnknownOperationIsLoggedNotScheduled) {
    Timed& timed = Make();
    timed.Invoke("Nope", 0.1F);
    EXPECT_FALSE(timed.IsInvoking("Nope"));
    EXPECT_TRUE(game.Logged("T: Timed: no operation named \"Nope\" to invoke"));
}

}  // namespace
