/*
 * Plays one headless session, by a seeded hand or from a recording, and reports how many frames
 * ran and the first fault met. A seed is drawn into a setup, and both entry points turn that setup
 * into the same config, prefs and screen size before they share one frame loop. They differ only
 * in where the input comes from: the hand moves before each step, or the tape supplies it. Prefs
 * and tape are set up before the loop starts the scene.
 */
#include "autoplay/Careless.hpp"

#include <unistd.h>
#include <chrono>
#include <functional>
#include <ostream>

#include "autoplay/CarelessHand.hpp"
#include "autoplay/CarelessWatch.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "random/Random.hpp"
#include "session/InputTypes.hpp"
#include "ui/Menu.hpp"

namespace autoplay {

namespace {

// A frame that takes longer than this on the wall clock is a hang.
constexpr double kHangSeconds = 2.0;
// The hand draws from its own stream, so the game's generator sees the same seed as a replay.
constexpr std::uint64_t kHandStream = 0x9e3779b97f4a7c15ULL;

constexpr engine::Vector2Int kScreens[] = {{1080, 1920}, {540, 960},   {1920, 1080},
                                           {1440, 3200}, {1536, 2048}, {720, 720}};

// The editor saves into the assets folder: it gets a copy of its own, gone with the session.
class ScratchAssets {
public:
    // When no copy is needed, Path() is the assets folder itself and scratch_ stays empty, which
    // tells the destructor to delete nothing.
    ScratchAssets(const std::filesystem::path& assets, bool needed) : path_(assets) {
        if (!needed) {
            return;
        }
        static int counter = 0;
        // The process id keeps sessions of parallel processes apart, and the counter those within
        // one process.
        scratch_ =
            std::filesystem::temp_directory_path() /
            ("pandash-careless-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids come round again, and the copy below throws on files that already exist, so
        // a leftover folder goes first.
        std::filesystem::remove_all(scratch_);
        std::filesystem::copy(assets, scratch_, std::filesystem::copy_options::recursive);
        path_ = scratch_;
    }
    ~ScratchAssets() {
        if (!scratch_.empty()) {
            // The overload with an error code reports a failed removal instead of throwing out of
            // a destructor.
            std::error_code ignored;
            std::filesystem::remove_all(scratch_, ignored);
        }
    }
    // A copy would own the same folder, and the first of the two destroyed would delete it under
    // the other.
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path scratch_;
};

engine::RuntimeConfig ConfigFor(const CarelessSetup& setup, const std::filesystem::path& assets) {
    engine::RuntimeConfig config;
    config.assetsDir = assets;
    config.seed = setup.seed;
    config.offline = setup.offline;
    config.adsReady = setup.ads;
    config.echoLogToStderr = false;
    if (setup.editorWindows) {
        config.platformName = "editor-windows";
    }
    return config;
}

void Prepare(engine::HeadlessRuntime& runtime, const CarelessSetup& setup) {
    engine::Prefs& prefs = runtime.prefs();
    prefs.SetInt("Level", setup.level);
    prefs.SetInt("Sound", setup.sound ? 1 : 0);
    prefs.SetInt("Vibration", setup.vibration ? 1 : 0);
    prefs.SetInt(
        ui::Menu::kInputTypeKey,
        static_cast<int>(setup.hold ? session::InputTypes::HOLD : session::InputTypes::SWIPE));
    runtime.engine().System<engine::Input>()->SetScreenSize(setup.screen);
}

// Steps until `more` says no more, checking every frame.
CarelessRun Watch(engine::HeadlessRuntime& runtime, const std::string& scene,
                  const std::function<bool()>& more) {
    CarelessRun run;
    if (!runtime.Start(scene)) {
        const auto& lines = runtime.log().Lines();
        run.fault = "the game did not start" + (lines.empty() ? "" : ": " + lines.back().text);
        return run;
    }
    CarelessWatch watch(runtime);
    // `more` runs before the step, so input it sets is in place for the frame about to run.
    while (more()) {
        const auto started = std::chrono::steady_clock::now();
        // A refused step ends the run without a fault and is not counted as a frame.
        if (!runtime.Step()) {
            break;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::optional<std::string> fault = watch.Check();
        // The watch's fault wins over a hang, and a hang over the general failure below, so the
        // most telling reason is kept.
        if (!fault && took.count() > kHangSeconds) {
            fault = "a frame took " + std::to_string(took.count()) + " s";
        }
        if (!fault && runtime.engine().Failed()) {
            fault = "the game failed";
        }
        ++run.frames;
        if (fault) {
            // The count has already gone up, so a fault in the very first step reads "frame 0".
            run.fault = "frame " + std::to_string(run.frames - 1) + ": " + *fault;
            break;
        }
    }
    run.screenFrames = watch.ScreenFrames();
    return run;
}

}  // namespace

// The order of the draws is part of what a seed means: adding, removing or moving one changes the
// setups that existing seeds give.
CarelessSetup CarelessSetupFor(std::uint64_t seed) {
    engine::Random random(seed);
    CarelessSetup setup;
    setup.seed = seed;
    const float scene = random.Value();
    // Eight in ten sessions start at the menu and one in ten each at the level and the editor; a
    // draw of 0.85 gives the level.
    setup.scene = scene < 0.8F ? "menu" : scene < 0.9F ? "level" : "editor";
    // Braces fix the order of the two draws, left to right.
    setup.ads = {random.Value() < 0.7F, random.Value() < 0.7F};
    setup.offline = random.Value() < 0.15F;
    setup.editorWindows = random.Value() < 0.15F;
    // Relies on Int leaving out its upper bound: six screens, indices 0 to 5.
    setup.screen = kScreens[random.Int(0, static_cast<int>(std::size(kScreens)))];
    // The second draw happens only when the first is 0.5 or more, so the draws after it shift
    // along the stream.
    setup.level = random.Value() < 0.5F ? 1 : random.Int(1, 201);
    setup.sound = random.Value() < 0.8F;
    setup.vibration = random.Value() < 0.5F;
    setup.hold = random.Value() < 0.5F;
    return setup;
}

// Gives, for example, "seed 7 (menu, level 1, swipe, 1080x1920, ads I-, sound)"; vibration is not
// shown.
std::string Describe(const CarelessSetup& setup) {
    return "seed " + std::to_string(setup.seed) + " (" + setup.scene + ", level " +
           std::to_string(setup.level) + ", " + (setup.hold ? "hold" : "swipe") + ", " +
           std::to_string(setup.screen.x) + "x" + std::to_string(setup.screen.y) +
           (setup.editorWindows ? " editor-windows" : "") + ", ads " +
           (setup.ads.interstitial ? "I" : "-") + (setup.ads.rewarded ? "R" : "-") +
           (setup.offline ? ", offline" : "") + (setup.sound ? ", sound" : ", silent") + ")";
}

CarelessRun PlayCareless(const CarelessSetup& setup, const std::filesystem::path& assets,
                         std::int64_t frames, std::ostream& recording) {
    // Declared before the runtime, so destroyed after it: the folder outlasts everything that may
    // read from it.
    const ScratchAssets folder(assets, setup.scene == "editor");
    engine::HeadlessRuntime runtime(ConfigFor(setup, folder.Path()));
    Prepare(runtime, setup);
    runtime.core().tape().RecordTo(recording);
    CarelessHand hand(setup.seed ^ kHandStream);
    std::int64_t played = 0;
    const CarelessRun run = Watch(runtime, setup.scene, [&] {
        // Tested before the hand moves, so no input is planned for a frame that will not run. With
        // `frames` at 3, the fourth call stops the loop.
        if (played++ >= frames) {
            return false;
        }
        hand.Move(runtime.engine());
        return true;
    });
    // Watch returns on a fault as it does at the end, so the recording is closed either way.
    runtime.core().tape().EndRecording();
    return run;
}

CarelessRun ReplayCareless(const CarelessSetup& setup, const std::filesystem::path& assets,
                           std::vector<engine::RecordedFrame> frames) {
    const ScratchAssets folder(assets, setup.scene == "editor");
    engine::HeadlessRuntime runtime(ConfigFor(setup, folder.Path()));
    Prepare(runtime, setup);
    runtime.core().tape().Replay(std::move(frames), *runtime.engine().System<engine::Input>());
    // Sets no limit of its own: the replay goes on until Step refuses a frame or a fault is found.
    return Watch(runtime, setup.scene, [] { return true; });
}

}  // namespace autoplay
