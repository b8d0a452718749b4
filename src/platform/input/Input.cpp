/*
 * Turns device events, which may arrive at any time between frames, into one steady InputFrame per
 * poll. Setters only record what the devices want; PollInput then builds the frame from button and
 * key latches, fingers, and a touch made from the mouse. Latches and fingers remember short
 * presses, so a tap that starts and ends between two polls is still seen.
 */
#include "platform/input/Input.hpp"

#include <algorithm>

namespace engine {

bool Input::AnyButtonDown() const {
    return std::any_of(frame_.buttons.begin(), frame_.buttons.end(),
                       [](const PressState& state) { return state.down; });
}

std::string Input::BuildPlatformName() {
#if defined(__ANDROID__)
    return "android";
#elif defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "macos";
#else
    return "linux";
#endif
}

void Input::PressLatch::Set(bool held) {
    // Repeated events for a held key, such as auto-repeat, do not count as new presses.
    if (held && !wanted) {
        pressedSincePoll = true;
    }
    wanted = held;
}

PressState Input::PressLatch::Poll(const PressState& last) {
    PressState state;
    state.down = pressedSincePoll;
    state.held = wanted;
    // A tap between two polls gives down and up together with held false. A key released and
    // pressed again between polls gives down and held, but no up.
    state.up = !wanted && (last.held || pressedSincePoll);
    pressedSincePoll = false;
    return state;
}

void Input::SetScreenSize(Vector2Int pixels) {
    // A minimised window reports zero; keep one pixel so screen maths stays finite.
    screenSize_ = glm::max(pixels, Vector2Int(1));
}

void Input::SetTouch(std::int64_t fingerId, Vector2 pixels) {
    // An ended finger is skipped, so when its id is reused before the end was reported, the new
    // touch gets its own entry.
    for (Finger& finger : fingers_) {
        if (finger.id == fingerId && !finger.ended) {
            finger.position = pixels;
            return;
        }
    }
    fingers_.push_back({fingerId, pixels, pixels});
}

void Input::EndTouch(std::int64_t fingerId, bool canceled) {
    for (Finger& finger : fingers_) {
        if (finger.id == fingerId && !finger.ended) {
            finger.ended = true;
            finger.canceled = canceled;
        }
    }
}

void Input::PollTouches(std::vector<Touch>& touches) {
    for (Finger& finger : fingers_) {
        TouchPhase phase = TouchPhase::Began;
        // Began always comes first: a finger that touched and lifted between two polls reports
        // Began now and its end at the next poll, and only then is it removed.
        if (!finger.reported) {
            finger.reported = true;
        } else if (finger.ended) {
            phase = finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            finger.gone = true;
        } else {
            phase = finger.position == finger.reportedPosition ? TouchPhase::Stationary
                                                               : TouchPhase::Moved;
        }
        finger.reportedPosition = finger.position;
        touches.push_back({finger.id, finger.position, phase});
    }
    std::erase_if(fingers_, [](const Finger& finger) { return finger.gone; });
}

void Input::PollMouseTouch(const PressState& primary, Vector2 pointer,
                           std::vector<Touch>& touches) {
    // Must be read before the mouse touch is added, and after the real fingers were.
    const bool realFingers = !touches.empty();
    MouseTouch& mouse = mouseTouch_;
    if (mouse.active) {
        TouchPhase phase = TouchPhase::Stationary;
        // A real finger takes over, so the mouse touch is cancelled rather than ended.
        if (realFingers) {
            phase = TouchPhase::Canceled;
        } else if (mouse.ending || !primary.held) {
            phase = TouchPhase::Ended;
        } else if (pointer != mouse.reportedPosition) {
            phase = TouchPhase::Moved;
        }
        mouse.active = phase != TouchPhase::Canceled && phase != TouchPhase::Ended;
        mouse.reportedPosition = pointer;
        touches.push_back({kMouseTouchId, pointer, phase});
    } else if (primary.down && !realFingers) {
        // If the button is already up again, ending is set, so the next poll reports Ended even if
        // the button has been pressed anew.
        mouse = {true, !primary.held, pointer};
        touches.push_back({kMouseTouchId, pointer, TouchPhase::Began});
    }
}

InputFrame Input::PollDevices() {
    InputFrame frame;
    frame.screenSize = screenSize_;
    frame.pointer = wantedPointer_;
    for (std::size_t i = 0; i < kPointerButtonCount; ++i) {
        // frame_ still holds the previous frame here, which the latch needs to detect a release.
        frame.buttons[i] = buttonLatches_[i].Poll(frame_.buttons[i]);
    }
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        frame.keys[i] = keyLatches_[i].Poll(frame_.keys[i]);
    }
    PollTouches(frame.touches);
    PollMouseTouch(frame.buttons[Index(PointerButton::Primary)], frame.pointer, frame.touches);
    return frame;
}

void Input::PollInput() {
    // A fed frame replaces the devices for one poll. The latches are not polled, so real presses
    // made meanwhile wait for the next device frame.
    if (fed_) {
        frame_ = std::move(*fed_);
        fed_.reset();
        screenSize_ = frame_.screenSize;
        return;
    }
    frame_ = PollDevices();
}

}  // namespace engine
