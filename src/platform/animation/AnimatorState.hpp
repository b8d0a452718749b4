#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/MathUtil.hpp"
#include "platform/data/FieldCodec.hpp"

namespace engine {

// The procedural motions an animator state can play on its object.
enum class AnimatorMotion { none, bob, squashStretch, jumpArc, spin, scalePop, fade };

template <>
struct EnumNames<AnimatorMotion> {
    static constexpr std::array<std::pair<std::string_view, AnimatorMotion>, 7> kNames{
        {{"none", AnimatorMotion::none},
         {"bob", AnimatorMotion::bob},
         {"squashStretch", AnimatorMotion::squashStretch},
         {"jumpArc", AnimatorMotion::jumpArc},
         {"spin", AnimatorMotion::spin},
         {"scalePop", AnimatorMotion::scalePop},
         {"fade", AnimatorMotion::fade}}};
};

// One state of an Animator, written in scene data as an object with these keys; only "name" is
// required. Periodic motions (bob, squashStretch, spin) repeat every `period` seconds and run
// until a transition, or for `duration` seconds when it is positive; one-shot motions (jumpArc,
// scalePop, fade) take `duration` seconds and hold their last pose. A state that ends goes on to
// `next` when that names a state.
struct AnimatorState {
    std::string name;
    AnimatorMotion motion = AnimatorMotion::none;
    float amplitude = 0.1F;  // bob and jump: height; squash: fraction; pop: overshoot
    float period = 1.0F;
    float duration = 0.0F;
    Vector3 axis{0.0F, 1.0F, 0.0F};  // spin
    float fromAlpha = 1.0F;          // fade of the object's Image
    float toAlpha = 0.0F;
    std::string next;
};

// A switch to `to`, from the state `from` (empty: from any other state), when the trigger is
// set (the switch uses it up) or, without a trigger, when the integer parameter equals `equals`.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    std::string parameter;
    int equals = 0;
};

template <>
struct FieldCodec<AnimatorState> {
    static void Read(const nlohmann::json& in, AnimatorState& out, FieldReader& reader);
    static nlohmann::json Write(const AnimatorState& value);
};

template <>
struct FieldCodec<AnimatorTransition> {
    static void Read(const nlohmann::json& in, AnimatorTransition& out, FieldReader& reader);
    static nlohmann::json Write(const AnimatorTransition& value);
};

}  // namespace engine
