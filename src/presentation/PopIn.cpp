/*
 * Start stores the object's own scale, collapses it to zero and switches off the children that are
 * active, and the Grow sequence then reverses both. They share fullScale_ and hidden_, which Start
 * must fill before Grow reads them.
 */
#include "presentation/PopIn.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Transform.hpp"

namespace presentation {

void PopIn::Reflect(engine::TypeBuilder<PopIn>& type) {
    type.Field("seconds", &PopIn::seconds, engine::AtLeast(0));
}

void PopIn::Start() {
    engine::Transform& own = transform();
    fullScale_ = own.LocalScale();
    own.SetLocalScale(engine::Vector3(0.0F));
    // Children hidden by the scene itself stay hidden.
    for (engine::GameObject* child : gameObject().Children()) {
        if (child->ActiveSelf()) {
            child->SetActive(false);
            hidden_.push_back(child);
        }
    }
    StartSequence(Grow());
}

engine::Sequence PopIn::Grow() {
    co_await engine::NextFrame();
    for (engine::GameObject* child : hidden_) {
        child->SetActive(true);
    }
    hidden_.clear();
    float elapsed = 0.0F;
    // With seconds at 0 the loop is skipped, so nothing divides by zero and the full scale is set
    // at once.
    while (elapsed < seconds) {
        transform().SetLocalScale(fullScale_ * engine::EaseOutBack(elapsed / seconds));
        co_await engine::NextFrame();
        elapsed += engine().time().DeltaTime();
    }
    transform().SetLocalScale(fullScale_);
}

}  // namespace presentation
