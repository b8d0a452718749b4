#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace ui {

// The level HUD: the level number, the stage markers, the progress bar and the menu, restart
// and zoom buttons, which are consecutive children of this object from `buttonChildNumber` on.
class LevelUI : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    int buttonChildNumber = 0;
    std::vector<engine::Ref<engine::GameObject>> stageMarkers;
    engine::Ref<engine::Text> levelNumber;
    engine::Ref<engine::GameObject> progressBar;

    static void Reflect(engine::TypeBuilder<LevelUI>& type);

    void Start() override;

    void SetLevelNumber();
    // The runner hides the HUD when it lands in the pan.
    void HideLevelUI();
    void MarkCompletedStages();
    void SetOldButtonListeners();

private:
    // Adds a click listener to the button of child `index`, or logs that there is none.
    void Listen(int index, void (*call)(engine::Engine&));
    engine::Button* ButtonOfChild(int index) const;
};

}  // namespace ui
