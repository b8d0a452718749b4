#include "presentation/BriefEffect.hpp"

#include "platform/core/GameObject.hpp"

namespace presentation {

void BriefEffect::Reflect(engine::TypeBuilder<BriefEffect>& type) {
    type.Field("seconds", &BriefEffect::seconds, engine::AtLeast(0));
}

// Hiding the object ends this sequence, so a restart (hide, then show) waits anew.
void BriefEffect::OnEnable() {
    StartSequence(HideLater());
}

engine::Sequence BriefEffect::HideLater() {
    co_await engine::WaitSeconds{seconds};
    gameObject().SetActive(false);
}

}  // namespace presentation
