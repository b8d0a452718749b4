#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/ComponentType.hpp"
#include "platform/core/Ref.hpp"

namespace engine {

// A call written in scene data: a control's click or change, or an animation event, bound to a
// named operation of a component: {"object": path, "component": type, "operation": name}.
struct OperationBinding {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;

    // Does nothing once the target is gone.
    void Call() const {
        if (Component* component = target.Get(); component != nullptr && operation != nullptr) {
            operation->call(*component);
        }
    }
};

}  // namespace engine
