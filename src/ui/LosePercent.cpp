/*
 * Fills the lose label from the progress bar's percent when its object is enabled, so the text
 * holds the figure of that moment and isn't updated while shown.
 */
#include "ui/LosePercent.hpp"

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"
#include "platform/ui/Text.hpp"
#include "ui/StageCompletion.hpp"

namespace ui {

void LosePercent::OnEnable() {
    if (auto* label = gameObject().GetComponent<engine::Text>()) {
        label->text = "COMPLETE " + std::to_string(StageCompletionPercent(engine())) + "%";
    } else {
        engine().log().Warning(gameObject().Path() + ": LosePercent: no Text on this object");
    }
}

}  // namespace ui
