/*
 * Checks the order in which an event calls its listeners and when it lets go of them. Listeners
 * may subscribe and unsubscribe while the event is being raised, and one tied to a component must
 * go when that component does.
 */
#include <gtest/gtest.h>

#include "TestGame.hpp"
#include "platform/core/Event.hpp"

#include <memory>

namespace {

TEST(Event, ListenersRunInSubscriptionOrderWithTheArguments) {
    engine::Event<int, std::string> event;
    std::vector<std::string> calls;
    event.Subscribe(
        [&](int n, const std::string& s) { calls.push_back("a" + s + std::to_string(n)); });
    event.Subscribe(
        [&](int n, const std::string& s) { calls.push_back("b" + s + std::to_string(n)); });
    event.Raise(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"ax7", "bx7"}));
    EXPECT_EQ(event.ListenerCount(), 2U);
}

TEST(Event, UnsubscribingDuringARaiseIsSafeAndTakesEffectAtOnce) {
    engine::Event<> event;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference; it gets its value before
    // the event is raised.
    engine::EventToken second;
    engine::EventToken first = event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(first);   // itself
        event.Unsubscribe(second);  // a later listener: must not run in this raise
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Subscribe([&] {
        calls.push_back("third");
        event.Subscribe([&] { calls.push_back("added"); });  // waits for the next raise
    });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    // What is left is the third listener and the one it added.
    EXPECT_EQ(event.ListenerCount(), 2U);
    calls.clear();
    // The third listener adds yet another one here, which again does not run in this raise.
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"}));
}

TEST(Event, ListenerOwnedByADestroyedComponentIsDropped) {
    testing_support::TestGame game;
    engine::Event<> event;
    int calls = 0;
    engine::GameObject& object = game.engine().CreateObject("Listener");
    auto* owner = object.AddComponent<engine::Component>();
    event.Subscribe(*owner, [&] { ++calls; });
    event.Raise();
    game.engine().Destroy(&object);
    // Destruction is finished by the end of a frame, so the step comes before the second raise.
    game.Step();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.ListenerCount(), 0U);
}

// An event that outlives its scenes and is never raised still lets go of the listeners of
// destroyed owners, and of what their handlers hold, when the next one subscribes.
TEST(Event, AListenerOfADestroyedOwnerIsReleasedAtTheNextSubscription) {
    testing_support::TestGame game;
    engine::Event<> event;
    const auto held = std::make_shared<int>(0);
    for (int scene = 0; scene < 3; ++scene) {
        engine::GameObject& object = game.engine().CreateObject("Listener");
        // The handler holds a copy of the shared pointer, so the use count shows whether the event
        // still keeps that handler.
        event.Subscribe(*object.AddComponent<engine::Component>(), [held] { ++*held; });
        game.engine().Destroy(&object);
        game.Step();
    }
    // Each subscription dropped the listener before it, but nothing has subscribed since the last
    // owner went: the local pointer and one handler make 2.
    EXPECT_EQ(held.use_count(), 2) << "only the last scene's listener is still kept";
    event.Subscribe([] {});
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(event.ListenerCount(), 1U);
}

}  // namespace
