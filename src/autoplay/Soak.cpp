#include "autoplay/Soak.hpp"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/services/ProcessMemory.hpp"
#include "platform/services/SimulatedAdsService.hpp"
#include "platform/ui/AdPlaceholders.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "player/PlayerMovement.hpp"
#include "random/Random.hpp"
#include "session/InputTypes.hpp"
#include "ui/LoseScreen.hpp"
#include "ui/Menu.hpp"
#include "ui/SkipLevel.hpp"
#include "ui/WinScreen.hpp"

namespace autoplay {

namespace {

// Long enough for any screen, countdown or ad to come and go; a wait beyond it is a fault.
constexpr int kPatienceFrames = 60 * 30;
constexpr std::size_t kErrorsQuoted = 20;
constexpr int kReactionFrames = 10;

MemorySample SampleMemory(int stage) {
    const engine::ProcessMemory memory = engine::SampleProcessMemory();
    return {stage, memory.rssKb, memory.peakKb, memory.heapInUseKb};
}

bool Pressable(const engine::Button* button) {
    return button != nullptr && button->gameObject().ActiveInHierarchy() && button->Enabled() &&
           button->interactable;
}

class SoakPlayer {
public:
    SoakPlayer(engine::HeadlessRuntime& runtime, const SoakSettings& settings,
               const SearchSettings& search, std::ostream& progress)
        : runtime_(runtime),
          settings_(settings),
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
            CountLog();
            if (figures_.stages % settings_.reportEvery == 0 ||
                figures_.stages == settings_.stages) {
                Report();
            }
        }
        return figures_;
    }

private:
    engine::Engine& Engine() { return runtime_.engine(); }

    SoakFigures Fail(std::string what) {
        figures_.failure = std::move(what);
        return figures_;
    }

    void Step() { runtime_.Step(); }

    bool Chance(float share) { return random_.Value() < share; }

    // A tap as a player makes it, at the centre of where the last layout put the object.
    void Tap(const engine::GameObject& object) {
        const auto* rect = object.GetComponent<engine::RectTransform>();
        if (rect == nullptr) {
            return;
        }
        engine::Input& input = *Engine().System<engine::Input>();
        input.SetPointerPosition(rect->ScreenRect().position + rect->ScreenRect().size * 0.5F);
        input.SetButtonHeld(engine::PointerButton::Primary, true);
        Step();
        input.SetButtonHeld(engine::PointerButton::Primary, false);
        Step();
    }

    // A full-screen ad stands the game still until its close button is pressed.
    void CloseAds() {
        const auto* placeholders = Engine().System<engine::AdPlaceholders>();
        const engine::SimulatedAdsService& ads = runtime_.core().ads();
        for (int frame = 0; ads.Showing() && frame < kPatienceFrames; ++frame) {
            if (placeholders != nullptr && Pressable(placeholders->CloseButton())) {
                Tap(placeholders->CloseButton()->gameObject());
                ++figures_.adsClosed;
            } else {
                Step();
            }
        }
    }

    // Steps, closing ads as they come, until `done` holds; false when it never did.
    bool StepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < kPatienceFrames; ++frame) {
            CloseAds();
            if (done()) {
                return true;
            }
            Step();
        }
        return false;
    }

    player::PlayerMovement* Runner() { return Engine().FindFirst<player::PlayerMovement>(); }

    bool StartFromMenu() {
        const ui::Menu* menu = nullptr;
        const auto playShown = [&] {
            menu = Engine().FindFirst<ui::Menu>();
            return menu != nullptr && Pressable(menu->button.Get());
        };
        if (!StepUntil(playShown)) {
            return false;
        }
        Tap(menu->button->gameObject());
        return StepUntil([&] { return Runner() != nullptr; });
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
        if (!StepUntil([&] { return RunnerReady() && Runner() != lastRunner_.Get(); })) {
            figures_.failure = "the runner never came to rest on a new stage";
            return;
        }
        lastRunner_ = Runner();
        const int level = runtime_.prefs().GetInt("Level", 1);
        figures_.highestLevel = std::max(figures_.highestLevel, level);
        if (engine::Button* skip = SkipButton(); skip != nullptr && Chance(settings_.skipShare)) {
            Tap(skip->gameObject());
            // The stage counts as finished and the next one loads, without a win screen.
            ++figures_.skips;
            CloseAds();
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
        if (!StepUntil(shown)) {
            figures_.failure = "the win screen never offered to go on";
            return;
        }
        Tap(*screen->tapToContinue);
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
        if (!StepUntil(shown)) {
            figures_.failure = "the lose screen never showed";
            return false;
        }
        const engine::Ref<ui::LoseScreen> shownScreen = screen;
        if (Pressable(screen->continueButton.Get()) && Chance(settings_.continueShare)) {
            Tap(screen->continueButton->gameObject());
            ++figures_.continues;
            if (!StepUntil([&] { return RunnerReady(); })) {
                figures_.failure = "the runner did not come back after a continue";
                return false;
            }
            return true;
        }
        if (screen->continueButton && screen->continueButton->gameObject().ActiveInHierarchy() &&
            Chance(settings_.replayShare)) {
            // The replay button comes after a while, or the countdown reloads the stage first.
            const bool replay = StepUntil(
                [&] { return !shownScreen || Pressable(shownScreen->replayButton.Get()); });
            if (replay && shownScreen) {
                Tap(shownScreen->replayButton->gameObject());
                ++figures_.replays;
            }
        } else if (Pressable(screen->tapToRestart.Get())) {
            Tap(screen->tapToRestart->gameObject());
            ++figures_.restarts;
        }
        if (!StepUntil([&] { return !shownScreen || RunnerReady(); })) {
            figures_.failure = "the stage did not reload after a death";
        }
        return false;
    }

    void CountLog() {
        const engine::Log& log = runtime_.log();
        const std::uint64_t fresh = log.Written() - figures_.logLines;
        figures_.logLines = log.Written();
        const auto& lines = log.Lines();
        const std::size_t from = lines.size() - std::min<std::size_t>(lines.size(), fresh);
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].level == engine::LogLevel::Error) {
                ++figures_.errorLines;
                if (figures_.errors.size() < kErrorsQuoted) {
                    figures_.errors.push_back(lines[i].text);
                }
            }
        }
    }

    void Report() {
        const MemorySample sample = SampleMemory(figures_.stages);
        figures_.memory.push_back(sample);
        progress_ << figures_.stages << " stages: " << figures_.won << " won, " << figures_.deaths
                  << " deaths, " << figures_.continues << " continues, " << figures_.replays
                  << " replays, " << figures_.skips << " skips; level " << figures_.highestLevel
                  << "; rss " << sample.rssKb << " kB, peak " << sample.peakKb
                  << " kB, heap in use " << sample.heapInUseKb << " kB; " << figures_.errorLines
                  << " error lines" << std::endl;
    }

    engine::HeadlessRuntime& runtime_;
    SoakSettings settings_;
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

void to_json(nlohmann::json& out, const MemorySample& sample) {
    out = {{"stage", sample.stage},
           {"rssKb", sample.rssKb},
           {"peakKb", sample.peakKb},
           {"heapInUseKb", sample.heapInUseKb}};
}

void to_json(nlohmann::json& out, const SoakFigures& figures) {
    out = {{"stages", figures.stages},
           {"won", figures.won},
           {"deaths", figures.deaths},
           {"continues", figures.continues},
           {"replays", figures.replays},
           {"restarts", figures.restarts},
           {"skips", figures.skips},
           {"adsClosed", figures.adsClosed},
           {"highestLevel", figures.highestLevel},
           {"frames", figures.frames},
           {"logLines", figures.logLines},
           {"errorLines", figures.errorLines},
           {"errors", figures.errors},
           {"memory", figures.memory}};
    if (!figures.failure.empty()) {
        out["failure"] = figures.failure;
    }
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
