#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/MathUtil.hpp"

namespace engine {

enum class PointerButton { Primary = 0, Secondary = 1 };
inline constexpr std::size_t kPointerButtonCount = 2;

// The keys the game reads: arrows and A/D steer, Space stands in for a held finger, Escape is
// the back button (a phone's back key arrives as Escape too).
enum class Key { Left = 0, Right = 1, A = 2, D = 3, Space = 4, Escape = 5 };
inline constexpr std::size_t kKeyCount = 6;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame, in pixels from the bottom-left corner.
struct Touch {
    std::int64_t fingerId = 0;
    Vector2 position{0.0F};
    TouchPhase phase = TouchPhase::Began;
    bool operator==(const Touch&) const = default;
};

// A button or key in one frame. A press and release between two frames reads as down and up
// in the same frame, not held.
struct PressState {
    bool down = false;
    bool held = false;
    bool up = false;
    bool operator==(const PressState&) const = default;
};

inline constexpr Vector2Int kDefaultScreenSize{1080, 1920};

// Everything the game reads from the devices in one frame: what a recording keeps and a replay
// gives back.
struct InputFrame {
    Vector2Int screenSize = kDefaultScreenSize;
    Vector2 pointer{0.0F};
    std::array<PressState, kPointerButtonCount> buttons{};
    std::vector<Touch> touches;
    std::array<PressState, kKeyCount> keys{};
    bool operator==(const InputFrame&) const = default;
};

// The pointer, fingers and keys as the game reads them during a frame. Whoever drives the
// devices (the windowed runtime, the test harness) sets the wanted state at any time; PollInput
// turns it into this frame's state, so a press reads as "went down" for exactly one frame.
class Input : public EngineSystem {
public:
    static constexpr Vector2Int kDefaultScreenSize = engine::kDefaultScreenSize;
    // The finger id of the touch a mouse drag makes when no real finger is down.
    static constexpr std::int64_t kMouseTouchId = -1;

    // Pixels, origin at the bottom-left corner, y up.
    Vector2 PointerPosition() const { return frame_.pointer; }
    Vector2Int ScreenSize() const { return screenSize_; }

    bool GetButtonDown(PointerButton button) const { return Button(button).down; }
    bool GetButton(PointerButton button) const { return Button(button).held; }
    bool GetButtonUp(PointerButton button) const { return Button(button).up; }
    bool AnyButtonDown() const;
    bool GetKeyDown(Key key) const { return KeyState(key).down; }
    bool GetKey(Key key) const { return KeyState(key).held; }
    bool GetKeyUp(Key key) const { return KeyState(key).up; }
    // The fingers of this frame, in the order they went down. A finger is reported Began in
    // its first frame and Ended (or Canceled) in its last, even when both came between two
    // frames. While no real finger is down, a drag with the primary button is reported as a
    // finger of its own (kMouseTouchId), so a desktop mouse swipes like a touch screen; a
    // real finger going down cancels it.
    const std::vector<Touch>& Touches() const { return frame_.touches; }
    const InputFrame& Frame() const { return frame_; }

    // Device side: applied at the next PollInput.
    void SetPointerPosition(Vector2 pixels) { wantedPointer_ = pixels; }
    void SetButtonHeld(PointerButton button, bool held) { buttonLatches_[Index(button)].Set(held); }
    void SetKeyHeld(Key key, bool held) { keyLatches_[Index(key)].Set(held); }
    void SetScreenSize(Vector2Int pixels);
    // A finger put down or moved; then lifted, or taken away by the system.
    void SetTouch(std::int64_t fingerId, Vector2 pixels);
    void EndTouch(std::int64_t fingerId, bool canceled = false);
    // A recorded frame taken at the next PollInput instead of the devices.
    void Feed(InputFrame frame) { fed_ = std::move(frame); }

    // "linux", "windows", "android", "ios", "macos", or "editor-windows" when the game runs as
    // the editor (--editor-windows).
    const std::string& PlatformName() const { return platformName_; }
    void SetPlatformName(std::string name) { platformName_ = std::move(name); }
    static std::string BuildPlatformName();

    void PollInput() override;

private:
    // The wanted state of a button or key, remembering a press that was already let go.
    struct PressLatch {
        bool wanted = false;
        bool pressedSincePoll = false;
        void Set(bool held);
        PressState Poll(const PressState& last);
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
    struct MouseTouch {
        bool active = false;
        bool ending = false;  // pressed and let go before the frame that began it
        Vector2 reportedPosition{0.0F};
    };
    InputFrame PollDevices();
    void PollTouches(std::vector<Touch>& touches);
    void PollMouseTouch(const PressState& primary, Vector2 pointer, std::vector<Touch>& touches);

    template <class E>
    static std::size_t Index(E value) {
        return static_cast<std::size_t>(value);
    }
    const PressState& Button(PointerButton button) const { return frame_.buttons[Index(button)]; }
    const PressState& KeyState(Key key) const { return frame_.keys[Index(key)]; }

    InputFrame frame_;
    Vector2 wantedPointer_{0.0F};
    Vector2Int screenSize_ = kDefaultScreenSize;
    std::array<PressLatch, kPointerButtonCount> buttonLatches_{};
    std::array<PressLatch, kKeyCount> keyLatches_{};
    std::vector<Finger> fingers_;
    MouseTouch mouseTouch_;
    std::optional<InputFrame> fed_;
    std::string platformName_ = BuildPlatformName();
};

}  // namespace engine
