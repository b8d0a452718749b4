#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/ui/Image.hpp"
#include "player/PlayerMovement.hpp"

namespace ui {

// The HUD's progress bar, on its fill image: one step per road block the runner leaves.
// `percent`, in whole tens, is what the lose screen reads to offer a continue.
class ProgressBar : public engine::Component {
public:
    int levelLength = 0;
    int curPercent = 0;
    engine::Ref<engine::Image> image;
    engine::Ref<player::PlayerMovement> player;
    int percent = 0;

    static void Reflect(engine::TypeBuilder<ProgressBar>& type);

    void Start() override;
    void UpdateProgressBar();
    void GetLevelLength();

    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ui
