#include "ui/ProgressBar.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "level/LevelBuilder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"

namespace ui {

void ProgressBar::Reflect(engine::TypeBuilder<ProgressBar>& type) {
    type.Field("player", &ProgressBar::player);
}

void ProgressBar::Start() {
    if (!player) {
        player = engine().FindFirst<player::PlayerMovement>();
    }
    image = gameObject().GetComponent<engine::Image>();
    if (image) {
        image->fillAmount = 0.0F;
    }
    if (!player) {
        engine().log().Error(gameObject().Path() + ": ProgressBar: no PlayerMovement to follow");
        return;
    }
    player->oneBlockGone.Subscribe(*this, [this] { UpdateProgressBar(); });
}

void ProgressBar::UpdateProgressBar() {
    // The stage is built by the first passed block; its length holds for the whole visit.
    if (curPercent == 0) {
        GetLevelLength();
    }
    ++curPercent;
    const float passed = static_cast<float>(curPercent) / static_cast<float>(levelLength);
    if (image) {
        image->fillAmount = std::clamp(passed, 0.0F, 1.0F);
    }
    percent = static_cast<int>(passed * 100.0F) / 10 * 10;
}

void ProgressBar::GetLevelLength() {
    const auto* builder = engine().FindFirst<level::LevelBuilder>();
    levelLength = builder != nullptr ? builder->GetLevelLengthInBlocks() : 0;
    if (levelLength < 1) {
        // A bar over no road would divide by zero; it fills at the first block instead.
        engine().log().Error(gameObject().Path() + ": ProgressBar: the road is " +
                             std::to_string(levelLength) + " blocks long; counting 1");
        levelLength = 1;
    }
}

void ProgressBar::DumpState(nlohmann::json& out) const {
    out["levelLength"] = levelLength;
    out["curPercent"] = curPercent;
    out["percent"] = percent;
}

}  // namespace ui
