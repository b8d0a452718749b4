#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/MathUtil.hpp"

namespace engine {

enum class PointerButton { Primary = 0, Secondary = 1 };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame, in pixels from the bottom-left corner.
struct Touch {
    std::int64_t fingerId = 0;
    Vector2 position{0.0F};
    TouchPhase phase = TouchPhase::Began;
};

// The pointer as the game reads it during a frame. Whoever drives the device (the windowed
// runtime, the test harness) sets the wanted state at any time; PollInput turns it into this
// frame's state, so a press reads as "went down" for exactly one frame.
class Input : public EngineSystem {
public:
    static constexpr Vector2Int kDefaultScreenSize{1080, 1920};

    // Pixels, origin at the bottom-left corner, y up.
    Vector2 PointerPosition() const { return pointer_; }
    Vector2Int ScreenSize() const { return screenSize_; }

    bool GetButtonDown(PointerButton button) const { return State(button).down; }
    bool GetButton(PointerButton button) const { return State(button).held; }
    bool GetButtonUp(PointerButton button) const { return State(button).up; }
    bool AnyButtonDown() const;
    // The fingers of this frame, in the order they went down. A finger is reported Began in
    // its first frame and Ended (or Canceled) in its last, even when both came between two
    // frames.
    const std::vector<Touch>& Touches() const { return touches_; }

    // Device side: applied at the next PollInput.
    void SetPointerPosition(Vector2 pixels) { wantedPointer_ = pixels; }
    void SetButtonHeld(PointerButton button, bool held) { wanted_[Index(button)] = held; }
    void SetScreenSize(Vector2Int pixels);
    // A finger put down or moved; then lifted, or taken away by the system.
    void SetTouch(std::int64_t fingerId, Vector2 pixels);
    void EndTouch(std::int64_t fingerId, bool canceled = false);

    // "linux", "windows", "android", "ios", "macos", or "editor-windows" when the game runs as
    // the editor (--editor-windows).
    const std::string& PlatformName() const { return platformName_; }
    void SetPlatformName(std::string name) { platformName_ = std::move(name); }
    static std::string BuildPlatformName();

    void PollInput() override;

private:
    struct ButtonState {
        bool down = false;
        bool held = false;
        bool up = false;
    };
    struct Finger {
        std::int64_t id;
        Vector2 position;
        Vector2 reportedPosition;
        bool reported = false;
        bool ended = false;
        bool canceled = false;
        bool gone = false;  // its last phase was reported
    };
    void PollTouches();

    static std::size_t Index(PointerButton button) { return static_cast<std::size_t>(button); }
    const ButtonState& State(PointerButton button) const { return buttons_[Index(button)]; }

    Vector2 pointer_{0.0F};
    Vector2 wantedPointer_{0.0F};
    Vector2Int screenSize_ = kDefaultScreenSize;
    std::array<ButtonState, 2> buttons_{};
    std::array<bool, 2> wanted_{};
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::string platformName_ = BuildPlatformName();
};

}  // namespace engine
