#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace presentation {

// A one-shot effect: each time its object is shown, it hides itself again after `seconds`.
class BriefEffect : public engine::Component {
public:
    float seconds = 0.5F;

    static void Reflect(engine::TypeBuilder<BriefEffect>& type);

    void OnEnable() override;

private:
    engine::Sequence HideLater();
};

}  // namespace presentation
