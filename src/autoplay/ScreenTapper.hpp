#pragma once

#include <functional>

namespace engine {
class Button;
class GameObject;
class HeadlessRuntime;
}  // namespace engine

namespace autoplay {

// The button is on screen and takes a tap.
bool Pressable(const engine::Button* button);

// A player's finger on the screens: taps where the last layout put a control, closes the
// full-screen ads that stand in the way, and waits for what it looks for to show.
class ScreenTapper {
public:
    explicit ScreenTapper(engine::HeadlessRuntime& runtime) : runtime_(runtime) {}

    // A tap as a player makes it, at the centre of where the last layout put the object.
    void Tap(const engine::GameObject& object);
    // A full-screen ad stands the game still until its close button is pressed.
    void CloseAds();
    // Steps, closing ads as they come, until `done` holds; false when it never did.
    bool StepUntil(const std::function<bool()>& done);
    int AdsClosed() const { return adsClosed_; }

private:
    engine::HeadlessRuntime& runtime_;
    int adsClosed_ = 0;
};

}  // namespace autoplay
