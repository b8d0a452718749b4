#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"

namespace engine {
class GameObject;
}

namespace presentation {

// Keeps its object's children out of the screen's first frame, then grows them from nothing to
// their own size over `seconds`, with a small overshoot. The first frame then needs only the
// UI's shaders: a phone that compiles shaders on its CPU shows the screen sooner, and the 3D
// showpiece bounces in a moment later.
class PopIn : public engine::Component {
public:
    float seconds = 0.35F;

    static void Reflect(engine::TypeBuilder<PopIn>& type);

    void Start() override;

private:
    engine::Sequence Grow();

    engine::Vector3 fullScale_{1.0F};
    std::vector<engine::GameObject*> hidden_;
};

}  // namespace presentation
