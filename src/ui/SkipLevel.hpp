#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "player/PlayerMovement.hpp"

namespace ui {

// The skip button of the level's interface, shown after enough losses while the device is
// online: a rewarded advertisement, and the stage counts as finished. With a positive
// levelToLoad it is a jump-to-level button instead, which restarts progress at that level.
// Either way it goes at the first finish or death of the visit, and a skip goes at its own
// press: one press skips one stage, however quickly a second tap follows.
class SkipLevel : public engine::Component {
public:
    int levelToLoad = 0;

    static void Reflect(engine::TypeBuilder<SkipLevel>& type);

    void Start() override;
    void LevelSkip();
    void LoadLevel();
    void HideSkipLevel();
    void ShowButton();

private:
    void SetShown(bool shown);

    engine::Ref<player::PlayerMovement> player_;
    engine::EventToken finished_;
    engine::EventToken died_;
    bool skipped_ = false;
};

}  // namespace ui
