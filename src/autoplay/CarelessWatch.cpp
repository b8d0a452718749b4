/*
 * Compares the game's state after a frame with what was remembered from the frame before and
 * reports the first rule broken. Check counts the screens that are up, then looks at the log, the
 * scene change, the progress, the lose screen and the sounds, in that order. Most of these rules
 * are about changes, so Check has to run once after every frame; a skipped frame would merge two
 * changes into one.
 */
#include "autoplay/CarelessWatch.hpp"

#include "level/LevelBuilder.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/services/SimulatedAdsService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "player/PlayerMovement.hpp"
#include "presentation/SoundController.hpp"
#include "session/ScenesSharedInfo.hpp"
#include "ui/LevelMenu.hpp"
#include "ui/LoseScreen.hpp"
#include "ui/Menu.hpp"
#include "ui/SkipLevel.hpp"
#include "ui/WinScreen.hpp"

namespace autoplay {

namespace {

// The editor answers a typed level number it cannot read with an error line, by design: the
// designer's typing, not a fault of the game.
bool ExpectedError(const std::string& text) {
    // Both ends must match, so other errors about a level number still count as faults.
    return text.starts_with("level number \"") && text.ends_with("\" is not a 32-bit integer");
}

std::string Progress(int level, int stage) {
    return "level " + std::to_string(level) + " stage " + std::to_string(stage);
}

}  // namespace

CarelessWatch::CarelessWatch(engine::HeadlessRuntime& runtime) : runtime_(runtime) {}

// A fault returns before the later checks refresh what they remember, so a call after a fault may
// compare across more than one frame.
std::optional<std::string> CarelessWatch::Check() {
    CountScreens();
    if (auto fault = CheckLog()) {
        return fault;
    }
    if (auto fault = CheckScene()) {
        return fault;
    }
    if (auto fault = CheckProgress()) {
        return fault;
    }
    if (auto fault = CheckLoseScreen()) {
        return fault;
    }
    return CheckSounds();
}

// Screens are counted independently, so one frame can add to several, such as level, lose and ad.
// A screen that was never up has no entry in the map.
void CarelessWatch::CountScreens() {
    engine::Engine& engine = runtime_.engine();
    const engine::Scene* scene = engine.ActiveScene();
    const std::string name = scene != nullptr ? scene->Name() : std::string();
    const auto seen = [this](const char* screen, bool up) {
        if (up) {
            ++screenFrames_[screen];
        }
    };
    seen("menu", name == "menu");
    seen("editor", name == "editor");
    seen("level", engine.FindFirst<level::LevelBuilder>() != nullptr);
    const auto* options = engine.FindFirst<ui::LevelMenu>();
    // The menu object can exist with its options closed, so the sound control being active is what
    // counts as open.
    seen("options",
         options != nullptr && options->sound && options->sound->gameObject().ActiveInHierarchy());
    const auto* lose = engine.FindFirst<ui::LoseScreen>();
    const auto* backdrop =
        lose != nullptr ? lose->gameObject().GetComponent<engine::Image>() : nullptr;
    seen("lose", backdrop != nullptr && backdrop->Enabled());
    seen("continue", lose != nullptr && lose->continueButton &&
                         lose->continueButton->gameObject().ActiveInHierarchy());
    seen("skip", SkipOffered());
    const auto* win = engine.FindFirst<ui::WinScreen>();
    seen("win", win != nullptr && win->tapToContinue && win->tapToContinue->ActiveInHierarchy());
    seen("ad", runtime_.ads().Showing().has_value());
}

std::optional<std::string> CarelessWatch::CheckLog() {
    const engine::Log& log = runtime_.log();
    // Written is a running total, while Lines may hold fewer lines than were written. If the total
    // goes from 40 to 43 and ten lines are held, the scan starts at index 7; if fewer are held
    // than are new, it starts at 0.
    const std::uint64_t fresh = log.Written() - logWritten_;
    logWritten_ = log.Written();
    const auto& lines = log.Lines();
    const std::size_t from = lines.size() - std::min<std::size_t>(lines.size(), fresh);
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].level == engine::LogLevel::Error && !ExpectedError(lines[i].text)) {
            return "an error line: " + lines[i].text;
        }
    }
    return std::nullopt;
}

std::optional<std::string> CarelessWatch::CheckScene() {
    engine::Engine& engine = runtime_.engine();
    ui::Menu* menu = engine.FindFirst<ui::Menu>();
    // A different menu object starts a new visit, so a press on an earlier menu doesn't excuse
    // this one's departure.
    if (menu != nullptr && menu != menu_.Get()) {
        menu_ = menu;
        menuFrames_ = 0;
        playPressed_ = false;
    }
    // The menu finds its button when it starts. The button goes with the menu scene, long
    // before this watch does.
    if (engine::Button* play = menu != nullptr ? menu->button.Get() : nullptr;
        play != nullptr && play != playButton_.Get()) {
        // Remembering the button keeps the handler from being subscribed again in each frame.
        playButton_ = play;
        play->clicked.Subscribe([this] { playPressed_ = true; });
    }
    if (menu != nullptr) {
        ++menuFrames_;
        return std::nullopt;
    }
    // The game starts on the menu and replaces it at the end of the first frame when asked to.
    const bool cameBack =
        menuFrames_ > 1 && !playPressed_ && engine.FindFirst<level::LevelBuilder>() != nullptr;
    // Cleared as soon as the menu is gone, so only the first frame without it is judged. A menu up
    // for one frame may give way to the level unpressed; one up for two may not.
    menuFrames_ = 0;
    if (cameBack) {
        return std::string("the level replaced the menu with no press on Play");
    }
    return std::nullopt;
}

// The button counts as offered only when it can be both seen and pressed: its image enabled, and
// the button active, enabled and interactable.
bool CarelessWatch::SkipOffered() const {
    const auto* skip = runtime_.engine().FindFirst<ui::SkipLevel>();
    if (skip == nullptr) {
        return false;
    }
    const auto* button = skip->gameObject().GetComponent<engine::Button>();
    const auto* image = skip->gameObject().GetComponent<engine::Image>();
    return button != nullptr && image != nullptr && button->IsActiveAndEnabled() &&
           image->Enabled() && button->interactable;
}

std::optional<std::string> CarelessWatch::CheckProgress() {
    const session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get();
    if (session == nullptr) {
        return std::nullopt;
    }
    const int level = runtime_.prefs().GetInt("Level", 0);
    const int stage = session->stageNumber;
    const int deaths = session->deathCount;
    const bool died = deaths > deaths_;
    const int wasLevel = level_;
    const int wasStage = stage_;
    // Zero marks that no level has been read yet. The first reading only sets the baseline, since
    // there is nothing to compare it with.
    const bool first = level_ == 0;
    level_ = level;
    stage_ = stage;
    deaths_ = deaths;

    engine::Engine& engine = runtime_.engine();
    auto* builder = engine.FindFirst<level::LevelBuilder>();
    // A new builder, or none, begins a new visit with no advances made and none earned.
    if (builder != visit_.Get()) {
        visit_ = builder;
        advances_ = 0;
        earned_ = false;
    }
    const player::PlayerMovement* runner = engine.FindFirst<player::PlayerMovement>();
    if (first) {
        return std::nullopt;
    }
    int advanced = 0;
    // The moves allowed, with three stages to a level: level 3 stage 2 to stage 3, level 3 stage 3
    // to level 4 stage 1, and, if the death count rose in this frame, level 3 stage 3 back to
    // stage 1. Any other change is a fault.
    if (level == wasLevel && stage == wasStage) {
        advanced = 0;
    } else if (level == wasLevel && stage == wasStage + 1) {
        advanced = 1;
    } else if (level == wasLevel + 1 && stage == 1 && wasStage == session->stageCount) {
        advanced = 1;
    } else if (level == wasLevel && stage == 1 && died) {
        advanced = 0;
    } else {
        return "progress went from " + Progress(wasLevel, wasStage) + " to " +
               Progress(level, stage);
    }
    if (advanced > 0) {
        // Here earned_ still holds what earlier frames of the visit showed; a finish in this very
        // frame is asked of the runner directly.
        if (!earned_ && !(runner != nullptr && runner->Finished())) {
            return "the stage advanced to " + Progress(level, stage) +
                   " with neither a win nor a skip button shown";
        }
        // Even an earned visit may advance only once, so a win and a skip can't both count.
        if (++advances_ > 1) {
            return "one visit of the level advanced " + std::to_string(advances_) + " stages, to " +
                   Progress(level, stage);
        }
    }
    // Updated after the judgement and kept until the builder changes, because the skip button may
    // be hidden again by the time the stage advances.
    earned_ = earned_ || SkipOffered() || (runner != nullptr && runner->Finished());
    return std::nullopt;
}

std::optional<std::string> CarelessWatch::CheckLoseScreen() {
    engine::Engine& engine = runtime_.engine();
    const auto* screen = engine.FindFirst<ui::LoseScreen>();
    const auto* runner = engine.FindFirst<player::PlayerMovement>();
    if (screen == nullptr || runner == nullptr) {
        return std::nullopt;
    }
    const auto* backdrop = screen->gameObject().GetComponent<engine::Image>();
    if (backdrop != nullptr && backdrop->Enabled() && !runner->dead) {
        // The session only adds detail to the message; without one it reads as alive.
        const auto* session = session::ScenesSharedInfo::instance.Get();
        return std::string("the lose screen shows over a live runner (") +
               (runner->Finished() ? "in the pan, " : "") +
               (runner->Continuing() ? "continuing, " : "") + "session " +
               (session != nullptr && session->dead ? "dead" : "alive") + ")";
    }
    return std::nullopt;
}

bool CarelessWatch::SoundOn() const {
    // A setting that was never saved reads as 0, which counts as off.
    return runtime_.prefs().GetInt("Sound", 0) == 1;
}

std::optional<std::string> CarelessWatch::CheckSounds() {
    engine::Engine& engine = runtime_.engine();
    presentation::SoundController* sounds = presentation::SoundController::instance.Get();
    const engine::AudioSource* source = sounds != nullptr ? sounds->audioSource.Get() : nullptr;
    // A call still due on the old controller says nothing about the new one, so the wait is
    // dropped.
    if (sounds != sounds_.Get()) {
        sounds_ = sounds;
        winDue_ = false;
    }
    const bool due = sounds != nullptr && sounds->IsInvoking("PlayWin");
    // The call was due last frame and no longer is, so it has run or been cancelled. The win clip
    // must be loaded by now, though the lose clip is accepted in its place.
    if (winDue_ && !due && source != nullptr && SoundOn()) {
        const std::string& playing = source->clip.path;
        if (playing != sounds->winSound.path && playing != sounds->loseSound.path) {
            return "the win sound that was due gave way to " + playing;
        }
    }
    winDue_ = due;

    player::PlayerMovement* runner = engine.FindFirst<player::PlayerMovement>();
    // A new runner's swipe value is only a baseline; comparing it with the old runner's would
    // report a swipe nobody made.
    if (runner != runner_.Get()) {
        runner_ = runner;
        lastSwipe_ = runner != nullptr ? runner->last2swipes.y : 0.0F;
        return std::nullopt;
    }
    if (runner != nullptr && runner->last2swipes.y != lastSwipe_) {
        lastSwipe_ = runner->last2swipes.y;
        // A source exists only if the controller does, so sounds can be read here. The right clip
        // isn't enough: it must also be playing.
        if (SoundOn() && source != nullptr &&
            (source->clip.path != sounds->swipeSound.path || !source->IsPlaying())) {
            return std::string("a swipe set the runner going without its sound");
        }
    }
    return std::nullopt;
}

}  // namespace autoplay
