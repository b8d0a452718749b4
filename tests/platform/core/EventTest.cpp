#include <gtest/gtest.h>

#include "TestGame.hpp"
#include "platform/core/Event.hpp"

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
    EXPECT_EQ(event.ListenerCount(), 2U);
    calls.clear();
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
    game.Step();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.ListenerCount(), 0U);
}

}  // namespace
