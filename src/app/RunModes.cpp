#include "app/RunModes.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/BotRun.hpp"
#include "app/CoreConfig.hpp"
#include "app/ReplayRestart.hpp"
#include "app/ReplaySource.hpp"
#include "autoplay/Soak.hpp"
#include "platform/data/SceneDump.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputRecording.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/runtime/WindowedRuntime.hpp"

namespace {

// --record and --replay, set up before the first scene loads (the replay was read and checked
// whole before: a broken one is refused with one line and no frame runs). False, with the
// fault on stderr, when the recording cannot be written.
bool SetUpTape(const engine::RunOptions& options, engine::RuntimeCore& core,
               std::ofstream& recording, const std::optional<engine::Recording>& replay) {
    engine::Input& input = *core.engine().System<engine::Input>();
    TellRecordingHeader(core, options);
    if (replay) {
        if (replay->header) {
            PreloadRecordedPrefs(core, *replay->header);
        }
        core.tape().Replay(replay->frames, input);
    }
    if (options.record) {
        recording.open(*options.record, std::ios::binary | std::ios::trunc);
        if (!recording) {
            std::cerr << options.record->string() << ": cannot be written\n";
            return false;
        }
        core.tape().RecordTo(recording);
    }
    return true;
}

// Once the first scene started: a recorded session goes on from the stage it was on.
void RestoreSession(const std::optional<engine::Recording>& replay) {
    if (replay && replay->header) {
        RestoreRecordedSession(*replay->header);
    }
}

int Finish(engine::RuntimeCore& core, const engine::RunOptions& options, std::ofstream& recording) {
    engine::Engine& engine = core.engine();
    if (options.dumpScene && !engine::WriteSceneDump(engine, *options.dumpScene)) {
        return 2;
    }
    if (options.record) {
        core.tape().EndRecording();
        recording.flush();
        if (!recording) {
            std::cerr << options.record->string() << ": the recording could not be written\n";
            return 2;
        }
    }
    return engine.Failed() ? 2 : 0;
}

// Everything the player keeps is on disk by the end of a run: preferences are written at every
// change, the log and analytics line by line, and closing GL lets the driver save its shaders.
// Tearing down the scene and the audio device would only keep the player waiting, so the process
// ends here and the system takes back the rest.
[[noreturn]] void QuitNow(engine::WindowedRuntime& runtime, int status) {
    runtime.CloseDisplay();
    runtime.core().SaveForExit();
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

int RunHeadless(const engine::RunOptions& options, const AutoplayRequest& bot,
                const std::optional<engine::Recording>& replay) {
    engine::RuntimeConfig config = ReplayConfig(CoreConfig(options), replay);
    engine::HeadlessRuntime runtime(bot.play ? BotConfig(config) : config);
    std::ofstream recording;
    engine::RunOptions recorded = options;
    if (bot.play && recorded.scene.empty()) {
        recorded.scene = "level";
    }
    if (!SetUpTape(recorded, runtime.core(), recording, replay)) {
        return 2;
    }
    if (bot.play) {
        // The bot plays on the screen its run will be watched on, so a replay of it in a window
        // lays out the screens as they were played.
        runtime.engine().System<engine::Input>()->SetScreenSize(
            {options.windowWidth, options.windowHeight});
        if (!StartBotRun(runtime, options, bot)) {
            return 2;
        }
        PlayWithBot(runtime, *bot.play);
        return Finish(runtime.core(), options, recording);
    }
    if (options.windowGiven && !(replay && replay->header)) {
        // A dump then shows the layout of that window, without opening one; a recording brings
        // the screen it was played on.
        runtime.engine().System<engine::Input>()->SetScreenSize(
            {options.windowWidth, options.windowHeight});
    }
    if (!runtime.Start(options.scene)) {
        return 2;
    }
    RestoreSession(replay);
    // Without --frames the run goes on until the game fails or a replay ends.
    runtime.Run(options.frames.value_or(std::numeric_limits<std::int64_t>::max()));
    return Finish(runtime.core(), options, recording);
}

int RunSoak(const engine::RunOptions& options, const AutoplayRequest& bot) {
    engine::HeadlessRuntime runtime(CoreConfig(options));
    std::ofstream recording;
    if (!SetUpTape(options, runtime.core(), recording, std::nullopt)) {
        return 2;
    }
    autoplay::SoakSettings settings;
    settings.stages = *bot.soakStages;
    settings.mode = bot.play.value_or(autoplay::Mode::Swipe);
    settings.seed = options.seed.value_or(1);
    const autoplay::SoakFigures figures =
        autoplay::RunSoak(runtime, settings, autoplay::SoakSearch(), std::cout);
    std::cout << nlohmann::json(figures).dump() << std::endl;
    const int finished = Finish(runtime.core(), options, recording);
    return figures.failure.empty() ? finished : 1;
}

int RunWindowed(const engine::RunOptions& options, std::chrono::steady_clock::time_point launched,
                const AutoplayRequest& bot, const std::optional<engine::Recording>& replay) {
    engine::WindowedConfig config;
    config.launched = launched;
    config.core =
        ReplayConfig(CoreConfig(options, engine::WindowedRuntime::PlatformPrefPath()), replay);
    if (bot.play) {
        config.core = BotConfig(config.core);
    }
    config.windowSize = {options.windowWidth, options.windowHeight};
    config.vsync = options.vsync;
    config.build = GameBuild();
    config.replayFrom = options.replayFrom;
    config.rewind = ReplayRestart();
    // On the heap: where the browser drives the loop, Run() returns to the page through main()'s
    // stack, which later calls reuse, while the runtime lives on.
    const auto runtime = std::make_unique<engine::WindowedRuntime>(config);
    std::ofstream recording;
    if (!SetUpTape(options, runtime->core(), recording, replay)) {
        return 2;
    }
    // By value: in the browser the session is restored from a later animation frame, after
    // this call's stack is gone.
    runtime->WhenStarted([replay] { RestoreSession(replay); });
    if (bot.play ? !StartBotRun(*runtime, options, bot) : !runtime->Start(options.scene)) {
        return 2;
    }
    runtime->Run(options.frames);
    if (runtime->Failed()) {
        return 2;
    }
    if (options.screenshot && !runtime->SaveScreenshot(*options.screenshot)) {
        return 2;
    }
    if (options.stats) {
        std::cout << runtime->Figures().Summary() << "\n";
    }
    QuitNow(*runtime, Finish(runtime->core(), options, recording));
}

std::optional<engine::Recording> PlanBotRun(const engine::RunOptions& options,
                                            const AutoplayRequest& bot) {
    // A name of its own, made with the file, so another user of the temporary folder cannot
    // put a link there first for the run to be written through.
    std::string name = (std::filesystem::temp_directory_path() / "pan-dash-bot-XXXXXX").string();
    const int made = mkstemp(name.data());
    if (made < 0) {
        std::cerr << "cannot make the bot's plan file in " << name << "\n";
        return std::nullopt;
    }
    close(made);
    const std::filesystem::path plan = name;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        engine::RunOptions headless = options;
        headless.headless = true;
        headless.record = plan;
        headless.dumpScene.reset();
        _exit(RunHeadless(headless, bot, std::nullopt));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        // Exit status 2 is a run refused before its first frame, which said why itself.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 2) {
            std::cerr << "the bot could not play the stage\n";
        }
        std::filesystem::remove(plan);
        return std::nullopt;
    }
    auto read = engine::LoadRun(plan);
    std::filesystem::remove(plan);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        std::cerr << *refusal << "\n";
        return std::nullopt;
    }
    return std::get<engine::Recording>(std::move(read));
}
