#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/data/SceneDump.hpp"
#include "platform/runtime/WindowedRuntime.hpp"

namespace engine {
namespace {

struct BrowserLoop {
    WindowedRuntime* runtime = nullptr;
    std::optional<std::int64_t> frames;
    std::int64_t done = 0;
    std::string dump;
    // The start's steps still to run, one per animation frame, before the first game frame.
    std::vector<std::function<bool()>> startSteps;
    std::size_t started = 0;
};

BrowserLoop loop;

// Tells the page that the first frame is on screen (it drops its loading bar then).
EM_JS(void, AnnounceFirstFrame, (), {
    if (Module.onFirstFrame) {
        Module.onFirstFrame();
    }
});

// Tells the page that the game could not start (the log says why).
EM_JS(void, AnnounceFailedStart, (), {
    if (Module.onAbort) {
        Module.onAbort("start");
    }
});

int PauseWhenHidden(void*, SDL_Event* event);

// One step of the start; after the last one the game's frames begin. True while steps remain.
bool StartStep() {
    if (loop.started == loop.startSteps.size()) {
        return false;
    }
    if (!loop.startSteps[loop.started++]()) {
        loop.startSteps.clear();
        loop.started = 0;
        emscripten_cancel_main_loop();
        AnnounceFailedStart();
        return true;
    }
    if (loop.started == loop.startSteps.size()) {
        loop.startSteps.clear();
        loop.started = 0;
        SDL_AddEventWatch(PauseWhenHidden, nullptr);
    }
    return true;
}

void BrowserFrame(void*) {
    if (StartStep()) {
        return;
    }
    const bool more = !loop.frames || loop.done < *loop.frames;
    if (!more || !loop.runtime->Step()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (!loop.runtime->Paused() && ++loop.done == 1) {
        AnnounceFirstFrame();
    }
}

bool PageHidden() {
    EmscriptenVisibilityChangeEvent visibility{};
    return emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
           visibility.hidden != 0;
}

// A hidden page gets no animation frames, so its events would wait until it is shown again:
// the pause is taken the moment the browser reports the page hidden. SDL also reports the
// canvas hidden while the page is on screen (once, at start); the page's own state decides.
int PauseWhenHidden(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) {
        return 0;
    }
    const bool hidden = PageHidden();
    if (event->window.event == SDL_WINDOWEVENT_HIDDEN && hidden) {
        loop.runtime->Pause();
    } else if (event->window.event == SDL_WINDOWEVENT_SHOWN && !hidden) {
        loop.runtime->Resume();
    }
    return 0;
}

}  // namespace

// The steps wait for Run(), which hands them to the page's animation frames.
bool WindowedRuntime::Start(const std::string& scene) {
    loop.startSteps = StartSteps(scene);
    loop.started = 0;
    return true;
}

void WindowedRuntime::Run(std::optional<std::int64_t> frames) {
    loop.runtime = this;
    loop.frames = frames;
    StartClock();
    // The browser calls one start step, then one frame, per animation frame; this call unwinds
    // instead of returning, so everything main() holds lives on.
    emscripten_set_main_loop_arg(BrowserFrame, nullptr, 0, 1);
}

}  // namespace engine

// The page's view of the running game, for its tests, figures and screen reader: the scene dump,
// the screen's UI alone and the frame figures as JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_scene_dump() {
    if (engine::loop.runtime == nullptr) {
        return "null";
    }
    engine::loop.dump = engine::DumpScene(engine::loop.runtime->engine()).dump();
    return engine::loop.dump.c_str();
}

// Sets a preference as the game's own code does, for the tests of tabs sharing their saves; the
// key waits in Module.preferenceKey.
EM_JS(int, PreferenceKeySize, (), { return lengthBytesUTF8(Module.preferenceKey || "") + 1; });
EM_JS(void, CopyPreferenceKey, (char* buffer, int size),
      { stringToUTF8(Module.preferenceKey || "", buffer, size); });

extern "C" EMSCRIPTEN_KEEPALIVE void game_set_preference(int value) {
    std::string key(static_cast<std::size_t>(PreferenceKeySize()), '\0');
    CopyPreferenceKey(key.data(), static_cast<int>(key.size()));
    key.resize(key.find('\0'));
    if (engine::loop.runtime != nullptr) {
        engine::loop.runtime->core().prefs().SetInt(key, value);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* game_screen_dump() {
    if (engine::loop.runtime == nullptr) {
        return "null";
    }
    engine::loop.dump = engine::DumpScreen(engine::loop.runtime->engine()).dump();
    return engine::loop.dump.c_str();
}

// The replay viewer's buttons on the page: 0 pause or play, 1 one frame, 2 slower, 3 faster,
// 4 jump to `frame` (ahead only: the page starts over for a jump back).
extern "C" EMSCRIPTEN_KEEPALIVE void game_replay_viewer(int command, double frame) {
    if (engine::loop.runtime == nullptr || command < 0 || command > 4) {
        return;
    }
    engine::loop.runtime->CommandViewer(static_cast<engine::ViewerCommand>(command),
                                        std::to_string(static_cast<std::int64_t>(frame)));
}

extern "C" EMSCRIPTEN_KEEPALIVE double game_frames_run() {
    return engine::loop.runtime == nullptr ? 0.0
                                           : static_cast<double>(engine::loop.runtime->FramesRun());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* game_frame_figures() {
    if (engine::loop.runtime == nullptr) {
        return "null";
    }
    const engine::FrameFigures& figures = engine::loop.runtime->Figures();
    engine::loop.dump = nlohmann::json{{"frames", figures.Frames()},
                                       {"firstFrameSeconds", figures.FirstFrameSeconds()},
                                       {"meanMs", figures.MeanMilliseconds()},
                                       {"p99Ms", figures.P99Milliseconds()},
                                       {"skippedAtRest", figures.SkippedAtRest()}}
                            .dump();
    return engine::loop.dump.c_str();
}
