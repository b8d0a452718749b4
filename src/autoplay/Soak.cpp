// The soak's session: stage after stage from the menu, and the answer to every screen a stage
// ends on.
#include "autoplay/Soak.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "autoplay/ScreenTapper.hpp"
#include "autoplay/SoakReport.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "player/PlayerMovement.hpp"
#include "random/Random.hpp"
#include "session/InputTypes.hpp"
#include "ui/LoseScreen.hpp"
#include "ui/Menu.hpp"
#include "ui/SkipLevel.hpp"
#include "ui/WinScreen.hpp"

namespace autoplay {

namespace {

// How long a player takes to react to the runner coming to rest.
constexpr int kReactionFrames = 10;

class SoakPlayer {
public:
    SoakPlayer(engine::HeadlessRuntime& runtime, const SoakSettings& settings,
               const SearchSettings& search, std::ostream& progress)
        : runtime_(runtime),
          settings_(settings),
          tapper_(runtime),
          bot_(runtime, settings.mode, search),
          random_(settings.seed),
          progress_(progress) {}

    SoakFigures Run() {
        if (!StartFromMenu()) {
            return Fail("the menu's play button did not start a level");
        }
        figures_.memory.push_back(SampleMemory(0));
        while (figures_.stages < settings_.stages && figures_.failure.empty()) {
            PlayOneStage();
            ++figures_.stages;
            figures_.frames = Engine().time().FrameCount();
            CountErrorLines(runtime_.log(), figures_);
            if (figures_.stages % settings_.reportEvery == 0 ||
                figures_.stages == settings_.stages) {
                Report();
            }
        }
        return Figures();
    }

private:
    engine::Engine& Engine() { return runtime_.engine(); }

    SoakFigures Fail(std::string what) {
        figures_.failure = std::move(what);
        return Figures();
    }

    SoakFigures Figures() {
        figures_.adsClosed = tapper_.AdsClosed();
        return figures_;
    }

    bool Chance(float share) { return random_.Value() < share; }

    player::PlayerMovement* Runner() { return Engine().FindFirst<player::PlayerMovement>(); }

    bool StartFromMenu() {
        const ui::Menu* menu = nullptr;
        const auto playShown = [&] {
            menu = Engine().FindFirst<ui::Menu>();
            return menu != nullptr && Pressable(menu->button.Get());
        };
        if (!tapper_.StepUntil(playShown)) {
            return false;
        }
        tapper_.Tap(menu->button->gameObject());
        return tapper_.StepUntil([&] { return Runner() != nullptr; });
    }

    // The runner has rested on its block for as long as a player takes to react. A level loads
    // twice in a row as it starts, so a runner seen in one frame may be gone in the next.
    bool RunnerReady() {
        player::PlayerMovement* runner = Runner();
        const bool resting = runner != nullptr && !runner->dead && runner->speed == 0.0F &&
                             !runner->turnPositions.empty();
        restingFrames_ = resting && runner == restingRunner_.Get() ? restingFrames_ + 1 : 0;
        restingRunner_ = resting ? runner : nullptr;
        return restingFrames_ >= kReactionFrames;
    }

    engine::Button* SkipButton() {
        const ui::SkipLevel* skip = Engine().FindFirst<ui::SkipLevel>();
        engine::Button* button =
            skip != nullptr ? skip->gameObject().GetComponent<engine::Button>() : nullptr;
        return Pressable(button) ? button : nullptr;
    }

    void PlayOneStage() {
        // Every stage starts on a runner of its own: after a win, a skip or a death the next one
        // loads a little later, while the last runner still stands on the road.
        if (!tapper_.StepUntil([&] { return RunnerReady() && Runner() != lastRunner_.Get(); })) {
            figures_.failure = "the runner never came to rest on a new stage";
            return;
        }
        lastRunner_ = Runner();
        const int level = runtime_.prefs().GetInt("Level", 1);
        figures_.highestLevel = std::max(figures_.highestLevel, level);
        if (engine::Button* skip = SkipButton(); skip != nullptr && Chance(settings_.skipShare)) {
            tapper_.Tap(skip->gameObject());
            // The stage counts as finished and the next one loads, without a win screen.
            ++figures_.skips;
            tapper_.CloseAds();
            return;
        }
        std::optional<int> blunderAt;
        if (Chance(settings_.blunderShare)) {
            blunderAt = random_.Int(0, 12);
        }
        for (;;) {
            const StageResult result = bot_.PlayStage(blunderAt);
            if (result.outcome == Outcome::Won) {
                ++figures_.won;
                TapThroughWinScreen();
                return;
            }
            if (result.outcome != Outcome::Died) {
                figures_.failure = "level " + std::to_string(level) + ": the bot " +
                                   std::string(OutcomeName(result.outcome)) + ": " +
                                   nlohmann::json(result).dump();
                return;
            }
            ++figures_.deaths;
            blunderAt.reset();
            if (!AnswerDeath()) {
                return;
            }
        }
    }

    void TapThroughWinScreen() {
        const ui::WinScreen* screen = nullptr;
        const auto shown = [&] {
            screen = Engine().FindFirst<ui::WinScreen>();
            return screen != nullptr && screen->tapToContinue &&
                   screen->tapToContinue->ActiveInHierarchy();
        };
        if (!tapper_.StepUntil(shown)) {
            figures_.failure = "the win screen never offered to go on";
            return;
        }
        tapper_.Tap(*screen->tapToContinue);
    }

    // After a death: continue when offered, or wait for the replay button, or restart. True
    // when the same stage goes on (a continue), false when it reloads.
    bool AnswerDeath() {
        ui::LoseScreen* screen = nullptr;
        const auto shown = [&] {
            screen = Engine().FindFirst<ui::LoseScreen>();
            const auto* backdrop =
                screen != nullptr ? screen->gameObject().GetComponent<engine::Image>() : nullptr;
            return backdrop != nullptr && backdrop->Enabled();
        };
        if (!tapper_.StepUntil(shown)) {
            figures_.failure = "the lose screen never showed";
            return false;
        }
        const engine::Ref<ui::LoseScreen> shownScreen = screen;
        if (Pressable(screen->continueButton.Get()) && Chance(settings_.continueShare)) {
            tapper_.Tap(screen->continueButton->gameObject());
            ++figures_.continues;
            if (!tapper_.StepUntil([&] { return RunnerReady(); })) {
                figures_.failure = "the runner did not come back after a continue";
                return false;
            }
            return true;
        }
        if (screen->continueButton && screen->continueButton->gameObject().ActiveInHierarchy() &&
            Chance(settings_.replayShare)) {
            // The replay button comes after a while, or the countdown reloads the stage first.
            const bool replay = tapper_.StepUntil(
                [&] { return !shownScreen || Pressable(shownScreen->replayButton.Get()); });
            if (replay && shownScreen) {
                tapper_.Tap(shownScreen->replayButton->gameObject());
                ++figures_.replays;
            }
        } else if (Pressable(screen->tapToRestart.Get())) {
            tapper_.Tap(screen->tapToRestart->gameObject());
            ++figures_.restarts;
        }
        if (!tapper_.StepUntil([&] { return !shownScreen || RunnerReady(); })) {
            figures_.failure = "the stage did not reload after a death";
        }
        return false;
    }

    void Report() {
        const MemorySample sample = SampleMemory(figures_.stages);
        figures_.memory.push_back(sample);
        WriteProgress(progress_, figures_, sample);
    }

    engine::HeadlessRuntime& runtime_;
    SoakSettings settings_;
    ScreenTapper tapper_;
    Bot bot_;
    engine::Random random_;
    std::ostream& progress_;
    SoakFigures figures_;
    engine::Ref<player::PlayerMovement> restingRunner_;
    engine::Ref<player::PlayerMovement> lastRunner_;
    int restingFrames_ = 0;
};

}  // namespace

SearchSettings SoakSearch() {
    SearchSettings search;
    search.waitStep = 6;
    search.maxWaitFrames = 120;
    search.parallelTrials = AllCores();
    return search;
}

SoakFigures RunSoak(engine::HeadlessRuntime& runtime, const SoakSettings& settings,
                    const SearchSettings& search, std::ostream& progress) {
    // The mode a player chose at an earlier launch, which the menu puts back.
    runtime.prefs().SetInt(
        ui::Menu::kInputTypeKey,
        static_cast<int>(settings.mode == Mode::Hold ? session::InputTypes::HOLD
                                                     : session::InputTypes::SWIPE));
    if (!runtime.Start("menu")) {
        SoakFigures figures;
        figures.failure = "the menu scene did not start";
        return figures;
    }
    return SoakPlayer(runtime, settings, search, progress).Run();
}

}  // namespace autoplay
