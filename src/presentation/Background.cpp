/*
 * Chooses the camera's clear colour when a scene starts. Start compares the stored "Level" with
 * the level of the last colour change, kept in the session, and decides whether the next colour is
 * due. SetColor then advances the stored colour number if asked, brings it into the list's range
 * and applies that colour to the camera on the same object. Without a session nothing is changed.
 */
#include "presentation/Background.hpp"

#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace presentation {

using session::ScenesSharedInfo;

void Background::Reflect(engine::TypeBuilder<Background>& type) {
    type.Field("backgroundColors", &Background::backgroundColors)
        .Field("levelsToChangeColorMinMax", &Background::levelsToChangeColorMinMax);
}

void Background::Start() {
    ScenesSharedInfo* session = ScenesSharedInfo::instance.Get();
    if (session == nullptr) {
        engine().log().Warning(gameObject().Path() +
                               ": Background: no session; the scene's clear colour stays");
        return;
    }
    const int sinceChange = engine().prefs().GetInt("Level", 0) - session->LastLevelColorChanged();
    // At the upper bound a change is certain; below it, only a draw that equals the levels passed
    // brings one. With bounds 2 and 5, one level passed keeps the colour and five always change
    // it.
    if (sinceChange < levelsToChangeColorMinMax.y) {
        const int due =
            engine().random().Int(levelsToChangeColorMinMax.x, levelsToChangeColorMinMax.y);
        if (sinceChange != due) {
            // The current colour still has to be applied to this scene's camera.
            SetColor(false);
            return;
        }
    }
    SetColor(true);
}

void Background::SetColor(bool isNewColor) {
    ScenesSharedInfo* session = ScenesSharedInfo::instance.Get();
    if (session == nullptr) {
        return;
    }
    if (backgroundColors.empty()) {
        engine().log().Error("No background colors");
        return;
    }
    const int count = static_cast<int>(backgroundColors.size());
    int number = session->LastColorNumber();
    if (isNewColor) {
        session->LastLevelColorChanged(engine().prefs().GetInt("Level", 0));
        // Steps through the list and wraps: with 4 colours, 2 becomes 3 and 3 becomes 0.
        number = number <= count - 2 ? number + 1 : 0;
        session->LastColorNumber(number);
    }
    // A list shortened since the number was stored (another scene's list) starts over.
    if (number < 0 || number >= count) {
        number = 0;
        session->LastColorNumber(number);
    }
    if (auto* camera = gameObject().GetComponent<engine::Camera>()) {
        camera->clearColor = backgroundColors[static_cast<std::size_t>(number)];
    } else {
        engine().log().Error(gameObject().Path() + ": Background: no Camera on this object");
    }
}

}  // namespace presentation
