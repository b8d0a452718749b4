#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Ref.hpp"

namespace engine {
class Button;
class HeadlessRuntime;
}  // namespace engine
namespace level {
class LevelBuilder;
}
namespace player {
class PlayerMovement;
}
namespace ui {
class Menu;
}
namespace presentation {
class SoundController;
}

namespace autoplay {

// What must hold after every frame however carelessly the game is played: one win or one skip
// advances exactly one stage; the level scene replaces the menu only when Play is pressed; Level
// and Stage move only by the session's rules and never back
// but for a death's return to stage 1; the lose screen shows only over a dead runner; a win
// sound that is due is heard and a swipe that sets the runner going is heard; no error line is
// logged.
class CarelessWatch {
public:
    explicit CarelessWatch(engine::HeadlessRuntime& runtime);

    // After a frame: the first rule broken in it, or nothing.
    std::optional<std::string> Check();

    // Frames each screen was up in: menu, options, level, lose, continue, skip, win, ad, editor.
    const std::map<std::string, std::int64_t>& ScreenFrames() const { return screenFrames_; }

private:
    std::optional<std::string> CheckLog();
    std::optional<std::string> CheckScene();
    std::optional<std::string> CheckProgress();
    std::optional<std::string> CheckLoseScreen();
    std::optional<std::string> CheckSounds();
    bool SoundOn() const;
    bool SkipOffered() const;
    void CountScreens();

    engine::HeadlessRuntime& runtime_;
    std::uint64_t logWritten_ = 0;
    int level_ = 0;
    int stage_ = 0;
    int deaths_ = 0;
    // One visit of the level scene: the stages it advanced and whether a win or a shown skip
    // button earned an advance.
    engine::Ref<level::LevelBuilder> visit_;
    int advances_ = 0;
    bool earned_ = false;
    engine::Ref<presentation::SoundController> sounds_;
    bool winDue_ = false;
    engine::Ref<player::PlayerMovement> runner_;
    float lastSwipe_ = 0.0F;
    std::map<std::string, std::int64_t> screenFrames_;
    // The menu on screen, how long it has been up and whether its Play button was pressed.
    engine::Ref<ui::Menu> menu_;
    engine::Ref<engine::Button> playButton_;
    int menuFrames_ = 0;
    bool playPressed_ = false;
};

}  // namespace autoplay
