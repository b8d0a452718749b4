#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <string>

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
};

BrowserLoop loop;

// Tells the page that the first frame is on screen (it drops its loading bar then).
EM_JS(void, AnnounceFirstFrame, (), {
    if (Module.onFirstFrame) {
        Module.onFirstFrame();
    }
});

void BrowserFrame(void*) {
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

void WindowedRuntime::Run(std::optional<std::int64_t> frames) {
    loop.runtime = this;
    loop.frames = frames;
    StartClock();
    SDL_AddEventWatch(PauseWhenHidden, nullptr);
    // The browser calls one frame per animation frame; this call unwinds instead of returning,
    // so everything main() holds lives on.
    emscripten_set_main_loop_arg(BrowserFrame, nullptr, 0, 1);
}

}  // namespace engine

// The page's view of the running game, for its tests and figures: the scene dump and the frame
// figures as JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_scene_dump() {
    if (engine::loop.runtime == nullptr) {
        return "null";
    }
    engine::loop.dump = engine::DumpScene(engine::loop.runtime->engine()).dump();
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
