#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorState.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"

namespace engine {

// Plays procedural motions on its object's transform (and the fade of its Image), one state at
// a time, switching on integer parameters and triggers. Motions are offsets from the pose the
// object had when the animator was enabled; disabling it puts that pose back. It starts in
// `entry` (the first state when empty).
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string entry;

    void SetInteger(const std::string& name, int value) { integers_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_.insert(name); }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return triggers_.contains(name); }

    // Jumps to a state by name; an unknown name is logged and ignored.
    void Play(std::string_view state);
    // Empty when there are no states.
    const std::string& CurrentState() const;
    float TimeInState() const { return elapsed_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void DumpState(nlohmann::json& out) const override;

    static void Reflect(TypeBuilder<Animator>& type) {
        type.Field("states", &Animator::states)
            .Field("transitions", &Animator::transitions)
            .Field("entry", &Animator::entry);
    }

private:
    struct BasePose {
        Vector3 position{0.0F};
        Quaternion rotation{1.0F, 0.0F, 0.0F, 0.0F};
        Vector3 scale{1.0F};
        float alpha = 1.0F;
    };

    int IndexOf(std::string_view name) const;
    void Enter(int state);
    bool TakeTransition();
    void Apply(const AnimatorState& state, float t);
    void RestorePose();

    std::map<std::string, int, std::less<>> integers_;
    std::set<std::string, std::less<>> triggers_;
    BasePose base_;
    int current_ = -1;
    float elapsed_ = 0.0F;
};

}  // namespace engine
