#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/data/OperationBinding.hpp"
#include "platform/data/Reflection.hpp"

namespace presentation {

// Lets scene data hang operations (sounds, effects) on what the runner does: a swipe that set the
// runner going, the landing in the pan, and a death. The runner's events are code events; this
// turns them into bindings, as buttons have in "onClick".
class RunnerEventBindings : public engine::Component {
public:
    std::vector<engine::OperationBinding> onSwipe;
    std::vector<engine::OperationBinding> onFinish;
    std::vector<engine::OperationBinding> onDeath;

    static void Reflect(engine::TypeBuilder<RunnerEventBindings>& type);

    void Start() override;
};

}  // namespace presentation
