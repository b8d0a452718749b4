/*
 * Runs a small state machine whose states move, scale, turn or fade the object. Update first looks
 * for a transition; if none is taken it advances the time in the state, poses the object for that
 * time and, once the state has ended, follows its next state. Each pose is worked out from the
 * base pose and the elapsed time, not from the previous frame, so errors do not add up. OnEnable
 * has to record that base pose before a state is entered, and each state change puts it back
 * before the new motion starts.
 */
#include "platform/animation/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/services/Log.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

namespace {

constexpr float kTwoPi = 6.2831853F;
constexpr float kHalfPi = 1.5707963F;

// Counts periods without wrapping: 2.5 s at a period of 1 gives 2.5, and the callers' sine, cosine
// or fmod wrap it. A period of zero or less holds the motion at its starting pose.
float Cycle(float t, float period) {
    return period > 0.0F ? t / period : 0.0F;
}

// A duration of zero or less counts as finished, which avoids the division and puts a one-shot
// straight at its end pose.
float Progress(float t, float duration) {
    return duration > 0.0F ? std::clamp(t / duration, 0.0F, 1.0F) : 1.0F;
}

bool IsOneShot(AnimatorMotion motion) {
    return motion == AnimatorMotion::jumpArc || motion == AnimatorMotion::scalePop ||
           motion == AnimatorMotion::fade;
}

// Grows from nothing past full size by `overshoot`, then settles at full size.
float PopScale(float u, float overshoot) {
    // Both branches meet at the peak. With an overshoot of 0.1 the scale is 0 at u = 0, 1.1 at u =
    // 0.7 and 1 at u = 1.
    constexpr float kPeak = 0.7F;
    return u < kPeak ? (1.0F + overshoot) * std::sin(kHalfPi * u / kPeak)
                     : 1.0F + overshoot * std::cos(kHalfPi * (u - kPeak) / (1.0F - kPeak));
}

}  // namespace

// A parameter that was never set reads as 0, so a transition waiting for 0 can fire before any
// SetInteger.
int Animator::GetInteger(const std::string& name) const {
    const auto found = integers_.find(name);
    return found != integers_.end() ? found->second : 0;
}

const std::string& Animator::CurrentState() const {
    static const std::string kNone;
    return current_ >= 0 ? states[static_cast<std::size_t>(current_)].name : kNone;
}

int Animator::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::Awake() {
    // Names that point nowhere are reported once here; such links are then never followed.
    const std::string where = gameObject().Path() + ": Animator: ";
    // Empty names are let through because an empty entry, next or from has a meaning of its own:
    // first state, no successor, any state.
    const auto check = [&](const std::string& name, const std::string& what) {
        if (!name.empty() && IndexOf(name) < 0) {
            engine().log().Warning(where + what + " names no state \"" + name + "\"");
        }
    };
    check(entry, "entry");
    for (const AnimatorState& state : states) {
        check(state.next, "state \"" + state.name + "\" next");
    }
    for (const AnimatorTransition& transition : transitions) {
        check(transition.from, "a transition's from");
        check(transition.to, "a transition's to");
    }
}

void Animator::OnEnable() {
    const Transform& own = transform();
    base_.position = own.LocalPosition();
    base_.rotation = own.LocalRotation();
    base_.scale = own.LocalScale();
    if (const Image* image = gameObject().GetComponent<Image>()) {
        base_.alpha = image->color.a;
    }
    // An entry that names no state falls back to the first one; -1 is left only when there are no
    // states.
    const int first = entry.empty() ? (states.empty() ? -1 : 0) : IndexOf(entry);
    Enter(first >= 0 ? first : (states.empty() ? -1 : 0));
}

void Animator::OnDisable() {
    RestorePose();
    // Cleared after RestorePose, which does nothing at -1. The next OnEnable then enters its first
    // state without writing the old base pose.
    current_ = -1;
}

void Animator::Play(std::string_view state) {
    const int index = IndexOf(state);
    if (index < 0) {
        engine().log().Warning(gameObject().Path() + ": Animator has no state \"" +
                               std::string(state) + "\"");
        return;
    }
    Enter(index);
}

void Animator::Enter(int state) {
    // Must run before current_ changes, because it looks at the motion of the state being left.
    RestorePose();
    current_ = state;
    elapsed_ = 0.0F;
    if (current_ >= 0) {
        Apply(states[static_cast<std::size_t>(current_)], 0.0F);
    }
}

// List order is priority: the first transition that holds wins, and one call takes at most one.
bool Animator::TakeTransition() {
    for (const AnimatorTransition& transition : transitions) {
        const int target = IndexOf(transition.to);
        if (target < 0 || (!transition.from.empty() && transition.from != CurrentState())) {
            continue;
        }
        if (!transition.trigger.empty()) {
            // The trigger is used up only by a transition that can be taken here; otherwise it
            // stays set for a later state or until ResetTrigger.
            if (triggers_.erase(transition.trigger) > 0) {
                Enter(target);
                return true;
            }
        } else if (target != current_ && GetInteger(transition.parameter) == transition.equals) {
            // A parameter keeps its value between frames, so without the test against the current
            // state this would restart the state at every Update.
            Enter(target);
            return true;
        }
    }
    return false;
}

void Animator::Update() {
    // A state just entered was already posed at time 0, so its clock starts with the next Update.
    if (TakeTransition() || current_ < 0) {
        return;
    }
    elapsed_ += engine().time().DeltaTime();
    const AnimatorState& state = states[static_cast<std::size_t>(current_)];
    Apply(state, elapsed_);
    const bool ends = state.duration > 0.0F || IsOneShot(state.motion);
    // Time beyond the duration is dropped: a 0.5 s state left at 0.52 s starts its successor at 0.
    // Without a usable next, the state stays current.
    if (ends && elapsed_ >= state.duration && !state.next.empty()) {
        if (const int next = IndexOf(state.next); next >= 0) {
            Enter(next);
        }
    }
}

void Animator::Apply(const AnimatorState& state, float t) {
    Transform& own = transform();
    switch (state.motion) {
        case AnimatorMotion::none:
            break;
        case AnimatorMotion::bob: {
            // Stays between 0 and the amplitude: with 0.2 and a period of 1, the lift is 0.1 at
            // 0.25 s and 0.2 at 0.5 s.
            const float lift =
                state.amplitude * 0.5F * (1.0F - std::cos(kTwoPi * Cycle(t, state.period)));
            own.SetLocalPosition(base_.position + kUp * lift);
            break;
        }
        case AnimatorMotion::squashStretch: {
            // The sides give half of what the height gains, roughly keeping the volume: s = 0.1
            // scales by 0.95, 1.1, 0.95.
            const float s = state.amplitude * std::sin(kTwoPi * Cycle(t, state.period));
            own.SetLocalScale(base_.scale * Vector3(1.0F - s * 0.5F, 1.0F + s, 1.0F - s * 0.5F));
            break;
        }
        case AnimatorMotion::jumpArc: {
            // The parabola 4u(1 - u) is 0 at both ends and 1 at u = 0.5, so the object lands at
            // its base height.
            const float u = Progress(t, state.duration);
            own.SetLocalPosition(base_.position + kUp * (state.amplitude * 4.0F * u * (1.0F - u)));
            break;
        }
        case AnimatorMotion::spin: {
            const float degrees = 360.0F * Cycle(t, state.period);
            // Normalizing a zero axis would divide by zero, so that case turns about kUp.
            const Vector3 axis = glm::length(state.axis) > 0.0F ? glm::normalize(state.axis) : kUp;
            own.SetLocalRotation(base_.rotation * AngleAxis(std::fmod(degrees, 360.0F), axis));
            break;
        }
        case AnimatorMotion::scalePop:
            own.SetLocalScale(base_.scale * PopScale(Progress(t, state.duration), state.amplitude));
            break;
        case AnimatorMotion::fade:
            if (Image* image = gameObject().GetComponent<Image>()) {
                image->color.a = Lerp(state.fromAlpha, state.toAlpha, Progress(t, state.duration));
            }
            break;
    }
}

void Animator::RestorePose() {
    if (current_ < 0) {
        return;
    }
    Transform& own = transform();
    own.SetLocalPosition(base_.position);
    own.SetLocalRotation(base_.rotation);
    own.SetLocalScale(base_.scale);
    // Alpha is put back only after a fade, so a color set elsewhere during other motions survives.
    // A faded Image therefore returns to its base alpha when the state is left.
    if (Image* image = gameObject().GetComponent<Image>();
        image != nullptr &&
        states[static_cast<std::size_t>(current_)].motion == AnimatorMotion::fade) {
        image->color.a = base_.alpha;
    }
}

void Animator::DumpState(nlohmann::json& out) const {
    out["state"] = CurrentState();
    out["timeInState"] = elapsed_;
}

}  // namespace engine
