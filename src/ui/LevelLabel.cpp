/*
 * Writes the saved "Level" number into the Text beside it, taking 1 when none is saved, and logs a
 * warning if there is no Text.
 */
#include "ui/LevelLabel.hpp"

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/ui/Text.hpp"

namespace ui {

void LevelLabel::OnEnable() {
    if (auto* label = gameObject().GetComponent<engine::Text>()) {
        label->text = "LEVEL " + std::to_string(engine().prefs().GetInt("Level", 1));
    } else {
        engine().log().Warning(gameObject().Path() + ": LevelLabel: no Text on this object");
    }
}

}  // namespace ui
