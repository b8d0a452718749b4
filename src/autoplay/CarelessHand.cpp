/*
 * Feeds a game random input, one frame at a time. Move plays the front pose of a queue and, when
 * the queue is empty, first has PlanGesture fill it with a whole gesture, so one gesture runs to
 * its end before the next is drawn. The draws depend on the buttons on screen as well as on the
 * seed, so a seed repeats a run only if the game behaves the same too. Move belongs once before a
 * frame.
 */
#include "autoplay/CarelessHand.hpp"

#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"

namespace autoplay {

namespace {

// A pose keeps its held keys as bits of an int, so the count must not outgrow those bits.
constexpr int kKeyCount = static_cast<int>(engine::kKeyCount);
// A careless finger lands near, not on, the middle of a button.
constexpr float kJitterPixels = 24.0F;

// PlanGesture casts an index into kWeights to this type, so the two must keep the same order and
// length.
enum class Gesture { Tap, FingerTap, DoubleTap, Swipe, Hold, TwoFingers, Key, Wait };

// Escape leaves a level and, on the menu, ends the game: a careless player reaches for it now
// and then, or few sessions would play long.
constexpr float kEscapeShare = 0.04F;
constexpr int kEscape = static_cast<int>(engine::Key::Escape);

// Shares of the gestures, in the order above.
constexpr int kWeights[] = {22, 8, 12, 18, 8, 4, 14, 14};

}  // namespace

CarelessHand::CarelessHand(std::uint64_t seed) : random_(seed) {}

void CarelessHand::Move(engine::Engine& engine) {
    // Whatever gesture is drawn plans at least one pose, so the queue has a front after this.
    if (planned_.empty()) {
        PlanGesture(engine);
    }
    Pose pose = planned_.front();
    planned_.pop_front();
    // Whole pixels, as a device reports them.
    pose.pointer = glm::round(pose.pointer);
    if (pose.finger) {
        pose.finger = glm::round(*pose.finger);
    }
    if (pose.secondFinger) {
        pose.secondFinger = glm::round(*pose.secondFinger);
    }
    engine::Input& input = *engine.System<engine::Input>();
    input.SetPointerPosition(pose.pointer);
    input.SetButtonHeld(engine::PointerButton::Primary, pose.pressed);
    // A touch is ended once, in the first frame without its finger.
    if (pose.finger) {
        input.SetTouch(fingerId_, *pose.finger);
    } else if (last_.finger) {
        input.EndTouch(fingerId_);
    }
    if (pose.secondFinger) {
        input.SetTouch(fingerId_ + 1, *pose.secondFinger);
    } else if (last_.secondFinger) {
        input.EndTouch(fingerId_ + 1);
    }
    // Keys missing from the mask are set to up here, which is how a key is released.
    for (int key = 0; key < kKeyCount; ++key) {
        input.SetKeyHeld(static_cast<engine::Key>(key), (pose.keys & (1 << key)) != 0);
    }
    // Once both fingers are up the ids move on, so a later press starts a new touch: 0 and 1, then
    // 2 and 3.
    if (!pose.finger && !pose.secondFinger && (last_.finger || last_.secondFinger)) {
        fingerId_ += 2;
    }
    last_ = pose;
}

engine::Vector2 CarelessHand::Target(engine::Engine& engine) {
    const engine::Vector2Int screen = engine.System<engine::Input>()->ScreenSize();
    std::vector<engine::Vector2> buttons;
    for (const engine::Button* button : engine.FindAll<engine::Button>()) {
        const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
        if (button->IsActiveAndEnabled() && button->interactable && rect != nullptr) {
            buttons.push_back(rect->ScreenRect().position + rect->ScreenRect().size * 0.5F);
        }
    }
    // With no button to aim at, the chance isn't drawn at all and the target falls anywhere on the
    // screen.
    if (!buttons.empty() && random_.Value() < 0.55F) {
        const engine::Vector2 centre =
            buttons[static_cast<std::size_t>(random_.Int(0, static_cast<int>(buttons.size())))];
        // Braces evaluate left to right, so x is drawn before y on every compiler.
        return centre + engine::Vector2{random_.Float(-kJitterPixels, kJitterPixels),
                                        random_.Float(-kJitterPixels, kJitterPixels)};
    }
    return {random_.Float(0.0F, static_cast<float>(screen.x)),
            random_.Float(0.0F, static_cast<float>(screen.y))};
}

int CarelessHand::DrawKey() {
    // The upper bound is exclusive, as the button index in Target needs too, so Escape comes only
    // from its own share.
    return random_.Value() < kEscapeShare ? kEscape : random_.Int(0, kEscape);
}

CarelessHand::Pose CarelessHand::Pressed(engine::Vector2 at, bool withFinger) {
    Pose pose;
    pose.pointer = at;
    if (withFinger) {
        pose.finger = at;
    } else {
        pose.pressed = true;
    }
    return pose;
}

void CarelessHand::Lift(engine::Vector2 at) {
    Pose up;
    up.pointer = at;
    planned_.push_back(up);
}

void CarelessHand::Tap(engine::Vector2 at, bool withFinger) {
    planned_.push_back(Pressed(at, withFinger));
    Lift(at);
}

void CarelessHand::Wait(int frames) {
    Pose idle;
    idle.pointer = last_.pointer;
    for (int i = 0; i < frames; ++i) {
        planned_.push_back(idle);
    }
}

void CarelessHand::PlanGesture(engine::Engine& engine) {
    int total = 0;
    for (const int weight : kWeights) {
        total += weight;
    }
    int draw = random_.Int(0, total);
    int kind = 0;
    // Walks the shares until the draw falls inside one: a draw of 35 passes 22 and 8, leaves 5 and
    // stops at 12, a double tap. The draw must stay below the total, or the walk would leave the
    // array.
    while (draw >= kWeights[kind]) {
        draw -= kWeights[kind];
        ++kind;
    }
    const engine::Vector2 at = Target(engine);
    const engine::Vector2Int screen = engine.System<engine::Input>()->ScreenSize();
    switch (static_cast<Gesture>(kind)) {
        case Gesture::Tap:
        case Gesture::FingerTap:
            Tap(at, static_cast<Gesture>(kind) == Gesture::FingerTap);
            break;
        case Gesture::DoubleTap: {
            const bool withFinger = random_.Value() < 0.3F;
            Tap(at, withFinger);
            Wait(random_.Int(0, 8));
            Tap(at, withFinger);
            break;
        }
        case Gesture::Swipe: {
            const bool withFinger = random_.Value() < 0.5F;
            // At least one frame, since the loop divides by it; four frames give five poses, at 0,
            // 0.25, 0.5, 0.75 and 1 of the way.
            const int frames = random_.Int(1, 20);
            const float reach = random_.Float(0.02F, 0.6F) * static_cast<float>(screen.x);
            const engine::Vector2 to =
                at + engine::Vector2{random_.Value() < 0.5F ? -reach : reach,
                                     random_.Float(-0.2F, 0.2F) * static_cast<float>(screen.y)};
            for (int i = 0; i <= frames; ++i) {
                const float along = static_cast<float>(i) / static_cast<float>(frames);
                planned_.push_back(Pressed(at + (to - at) * along, withFinger));
            }
            Lift(to);
            break;
        }
        case Gesture::Hold: {
            const Pose pose = Pressed(at, false);
            // About three holds in ten draw from the longer range.
            for (int i = random_.Int(5, random_.Value() < 0.3F ? 900 : 240); i > 0; --i) {
                planned_.push_back(pose);
            }
            Lift(at);
            break;
        }
        case Gesture::TwoFingers: {
            Pose pose;
            pose.pointer = at;
            pose.finger = at;
            pose.secondFinger = Target(engine);
            for (int i = random_.Int(1, 60); i > 0; --i) {
                planned_.push_back(pose);
            }
            Lift(at);
            break;
        }
        case Gesture::Key: {
            Pose pose;
            pose.pointer = last_.pointer;
            pose.keys = 1 << DrawKey();
            if (random_.Value() < 0.2F) {
                pose.keys |= 1 << DrawKey();
            }
            for (int i = random_.Int(1, 90); i > 0; --i) {
                planned_.push_back(pose);
            }
            // One idle frame lets the keys up, so the same key drawn next counts as a new press.
            Wait(1);
            break;
        }
        case Gesture::Wait:
            Wait(random_.Int(1, 150));
            break;
    }
}

}  // namespace autoplay
