#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "TestGame.hpp"
#include "level/LevelBuilder.hpp"
#include "platform/core/Engine.hpp"
#include "session/ScenesSharedInfo.hpp"
#include "ui/WinScreen.hpp"

namespace testing_support {

// The shipped assets copied into a scratch folder, with the session's settings in the menu
// scene changed, so a test plays the real scenes under the settings it needs.
class SessionAssets {
public:
    explicit SessionAssets(const nlohmann::json& sessionSettings) {
        std::filesystem::copy(ShippedAssets(), folder_.Path(),
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path menu = folder_.Path() / "scenes/menu.json";
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(menu));
        for (auto& object : scene["objects"]) {
            if (!object.contains("components")) {
                continue;
            }
            for (auto& component : object["components"]) {
                if (component.value("type", std::string()) == "ScenesSharedInfo") {
                    component.update(sessionSettings);
                }
            }
        }
        std::ofstream(menu) << scene.dump(2);
    }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    TempFolder folder_;
};

inline session::ScenesSharedInfo& Session() {
    return *session::ScenesSharedInfo::instance;
}

// Steps until the level scene of `old` has been replaced by a fresh one that started.
inline bool AwaitReplacement(TestGame& game, const engine::Ref<level::LevelBuilder>& old,
                             int maxFrames = 600) {
    const bool replaced = game.StepUntil(
        [&] { return !old && game.engine().FindFirst<level::LevelBuilder>() != nullptr; },
        maxFrames);
    game.Step();
    return replaced;
}

// The same for the level scene that is loaded now.
inline bool AwaitNextLevelScene(TestGame& game) {
    return AwaitReplacement(game, game.engine().FindFirst<level::LevelBuilder>());
}

// The level scene as it is now, to wait for its replacement once a load has been asked for.
inline engine::Ref<level::LevelBuilder> CurrentLevelScene(TestGame& game) {
    return game.engine().FindFirst<level::LevelBuilder>();
}

// Lands the stage the way the runner does and taps the win screen.
inline void WinStage(TestGame& game) {
    auto* win = game.engine().FindFirst<ui::WinScreen>();
    win->LevelComplete();
    game.Step();
    game.TapOn(*win->tapToContinue);
}

}  // namespace testing_support
