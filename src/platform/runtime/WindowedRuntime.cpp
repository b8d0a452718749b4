/*
 * Drives the game in a window: it opens the display and the systems in steps, then turns each pass
 * of the loop into events, game frames and at most one swap. Step() polls events first and, unless
 * paused, calls DrawFrame(), which measures the delta, passes it through the input tape and runs
 * as many frames as the replay viewer asks for. Pause() and Resume() keep the time away out of the
 * frame clock. The steps from StartSteps() must have run in order before Step(), since events and
 * drawing use the window, the backend and the systems they create.
 */
#include "platform/runtime/WindowedRuntime.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SdlAudioBackend.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/AtlasFile.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/GlyphAtlas.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/render/Window.hpp"
#include "platform/runtime/FrameLoop.hpp"
#include "platform/runtime/FramePacer.hpp"
#include "platform/runtime/HapticVibration.hpp"
#include "platform/runtime/SdlKeys.hpp"
#include "platform/runtime/WorkLaunch.hpp"
#include "platform/ui/AdPlaceholders.hpp"
#include "platform/ui/UiSystem.hpp"

namespace engine {

namespace {

// SDL's name of the running platform ("Linux", "Android", ...) in lower case, unless the
// command line chose one.
RuntimeConfig WithPlatformName(RuntimeConfig config) {
    if (config.platformName.empty()) {
        std::string name = SDL_GetPlatform();
        // The unsigned char parameter matters, as std::tolower is undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The lower-cased "mac os x" is shortened to "macos"; other names stay as they are, such
        // as "linux".
        config.platformName = name == "mac os x" ? "macos" : name;
    }
    return config;
}

}  // namespace

// May run on another thread, so it keeps its messages instead of logging them; TakeAtlas() logs
// them later. The text is copied because a string_view does not own what it points to.
WindowedRuntime::ShippedAtlas WindowedRuntime::ReadShippedAtlas(
    const std::filesystem::path& assets) {
    ShippedAtlas read;
    read.atlas = LoadAtlas(assets / "fonts/atlas.png", assets / "fonts/atlas.json",
                           [&read](DiagnosticLevel level, std::string_view text) {
                               read.messages.emplace_back(level, std::string(text));
                           });
    return read;
}

// Reading the atlas is launched here so that it can overlap with the rest of the start, if the
// launch policy allows it. std::async keeps its own copy of the path, and the result waits in the
// future until TakeAtlas().
WindowedRuntime::WindowedRuntime(const WindowedConfig& config)
    : config_(config),
      core_(WithPlatformName(config.core)),
      input_(core_.engine().System<Input>()),
      pointer_(*input_),
      shippedAtlas_(std::async(OverlappingWorkLaunch(), ReadShippedAtlas, core_.AssetsDir())) {}

// Waits for the read to end if it has not yet. It can be called once only, because get() empties
// the future. When the shipped atlas cannot be loaded one is baked, and the result is null when
// that fails too.
std::unique_ptr<GlyphAtlas> WindowedRuntime::TakeAtlas() {
    ShippedAtlas read = shippedAtlas_.get();
    const DiagnosticSink sink = LogDiagnostics(core_.log());
    for (const auto& [level, text] : read.messages) {
        sink(level, text);
    }
    if (!read.atlas) {
        sink(DiagnosticLevel::Warning, "Baking the glyph atlas at start instead");
        read.atlas = GlyphAtlas::Bake(GlyphAtlasConfig{}, sink);
    }
    return read.atlas ? std::make_unique<GlyphAtlas>(std::move(*read.atlas)) : nullptr;
}

WindowedRuntime::~WindowedRuntime() {
    if (textInput_) {
        SDL_StopTextInput();
    }
}

// The backend goes before the window it draws to.
void WindowedRuntime::CloseDisplay() {
    backend_.reset();
    window_.reset();
}

// Each step returns false to end the start, and later steps use what earlier ones made: the
// backend needs the open window, the render system needs the backend, and the scenes load once the
// systems are in place. The steps capture this object and may run long after this call returns, so
// it must outlive them.
std::vector<std::function<bool()>> WindowedRuntime::StartSteps(const std::string& scene) {
    std::vector<std::function<bool()>> steps;
    steps.emplace_back([this] {
        WindowSettings settings;
        settings.size = config_.windowSize;
        settings.vsync = config_.vsync;
        window_ = Window::Open(settings, LogDiagnostics(core_.log()));
        return window_ != nullptr;
    });
    // A missing atlas does not end the start; the backend is then created with a null pointer.
    steps.emplace_back([this] {
        atlas_ = TakeAtlas();
        return true;
    });
    steps.emplace_back([this] {
        std::optional<std::filesystem::path> programCache;
        if (config_.core.dataDir) {
            programCache = *config_.core.dataDir / GlProgramCache::kFolderName;
        }
        backend_ = GlRenderBackend::Create(atlas_.get(), LogDiagnostics(core_.log()), programCache);
        if (backend_ == nullptr) {
            return false;
        }
        // The bitmap is let go only after the backend has been created from the atlas.
        if (atlas_) {
            atlas_->ReleaseBitmap();
        }
        return true;
    });
    steps.emplace_back([this] {
        Log& log = core_.log();
        vibration_ = std::make_unique<HapticVibration>(core_.device(), log);
        viewer_.SetLength(core_.tape().ReplayLength());
        // JumpTo() takes a frame as it is, unlike the jump command, so the limit is applied here:
        // 5000 in a replay of 1200 frames becomes 1199.
        if (config_.replayFrom) {
            viewer_.JumpTo(std::min(*config_.replayFrom, core_.tape().ReplayLength() - 1));
        }
        Engine& engine = core_.engine();
        const std::filesystem::path& assets = core_.AssetsDir();
        audio_ = &engine.AddSystem(
            std::make_unique<AudioSystem>(engine, OpenAudio(LogDiagnostics(log)), assets));
        ui_ = &engine.AddSystem(std::make_unique<UiSystem>(engine));
        engine.AddSystem(std::make_unique<AdPlaceholders>(engine, core_.ads()));
        render_ = &engine.AddSystem(std::make_unique<RenderSystem>(
            engine, *backend_, assets / "icons", [this] { return frameSize_; },
            LogDiagnostics(log)));
        render_->SetResting(config_.vsync);
        // Measuring (--no-vsync) takes the frame times as they come.
        if (config_.vsync) {
            deltaSnap_.emplace(window_->RefreshRate() > 0 ? window_->RefreshRate()
                                                          : FramePacer::kUnknownRefreshHz);
        }
        return true;
    });
    steps.emplace_back([this] { return core_.OpenScenes(); });
    // The scene name is captured by value, since the caller's string may be gone when the step
    // runs.
    steps.emplace_back([this, scene] { return core_.LoadFirstScene(scene); });
    steps.emplace_back([this] {
        if (whenStarted_) {
            whenStarted_();
        }
        return true;
    });
    return steps;
}

void WindowedRuntime::StartClock() {
    lastFrame_ = SDL_GetPerformanceCounter();
    runStarted_ = std::chrono::steady_clock::now();
    cpuStarted_ = std::clock();
}

// Processor time covers the whole process, so with several busy threads it can exceed the wall
// time. Both are counted from StartClock().
void WindowedRuntime::FinishClock() {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - runStarted_).count();
    const double cpu = static_cast<double>(std::clock() - cpuStarted_) / CLOCKS_PER_SEC;
    figures_.SetRun(wall, cpu);
}

// False ends the run: the engine failed, a quit arrived, or drawing could not go on. A paused pass
// still polls events, as the one that resumes the game comes that way. The start is taken before
// polling, so the frame figures include the handling of events.
bool WindowedRuntime::Step() {
    presented_ = false;
    const std::uint64_t passStart = SDL_GetPerformanceCounter();
    if (core_.engine().Failed() || !PollEvents()) {
        return false;
    }
    return paused_ || DrawFrame(passStart);
}

namespace {

double CounterSeconds(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// Runs the game frames of one pass and presents the result if anything was drawn. A live game runs
// one frame; a replay runs none, one or many, with a single swap after the last. False means that
// the tape has no frame to give or that the deferred programs could not be built.
bool WindowedRuntime::DrawFrame(std::uint64_t passStart) {
    Engine& engine = core_.engine();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = CounterSeconds(now - lastFrame_);
    lastFrame_ = now;
    // The game's first frame has no real delta yet (start-up is not game time); it gets one of
    // the usual length.
    const bool first = engine.time().FrameCount() == 0;
    // A long stall moves the game on by no more than maxFrameDelta: if that were 0.1, a stall of 2
    // seconds would count as 0.1.
    const double clamped = std::min(seconds, static_cast<double>(config_.maxFrameDelta));
    const float delta = first        ? 1.0F / 60.0F
                        : deltaSnap_ ? deltaSnap_->Next(clamped)
                                     : static_cast<float>(clamped);
    InputTape& tape = core_.tape();
    // Placed before the frames run, because the render system reads frameSize_ through its
    // callback.
    PlaceFrame();
    const int frames = tape.Replaying() ? viewer_.FramesThisPass(tape.FramesRun()) : 1;
    // The request is taken even when no rewind handler is set, so it does not linger until a later
    // pass.
    if (const auto rewind = viewer_.TakeRewind(); rewind && config_.rewind) {
        config_.rewind(*rewind);
    }
    for (int frame = 0; frame < frames; ++frame) {
        // Checked anew for each frame. With a target of 100, the frame begun at 98 is skipped and
        // the one begun at 99 is drawn, so the frame the replay pauses on reaches the screen.
        render_->SetSkipping(viewer_.Skipping(tape.FramesRun()));
        // The game advances by the delta the tape hands back, which need not be the one measured
        // above.
        const std::optional<float> taped = tape.BeginFrame(*input_, delta);
        if (!taped) {
            return false;
        }
        RunFrame(engine, *taped);
        tape.EndFrame(*input_);
        // The gesture is updated first in the condition, so it keeps following the input during a
        // replay too, where no report is written.
        if (reportGesture_.Update(input_->Frame(), *taped) && !tape.Replaying()) {
            WriteBugReport(core_, config_.build);
        }
    }
    if (frames == 0 || !render_->DrewLastFrame()) {
        // Nothing on screen changed: the last frame stays up, and no swap waits for the display.
        figures_.AddFrameSkippedAtRest();
        // Without this the next interval would span the whole rest and look like one very slow
        // frame.
        lastPresented_.reset();
        return true;
    }
    // The hook returns the seconds it waited, and they are taken off the frame's cost below: a
    // pass of 16 ms with 10 ms of waiting counts as 6 ms. No hook means no wait.
    const double waited = beforeSwap_ ? beforeSwap_() : 0.0;
    window_->Swap();
    presented_ = true;
    const std::uint64_t swapped = SDL_GetPerformanceCounter();
    if (lastPresented_) {
        figures_.AddInterval(CounterSeconds(swapped - *lastPresented_));
    }
    lastPresented_ = swapped;
    if (first) {
        // The first frame is timed from the launch and kept out of the per-frame figures, which
        // its start-up work would distort.
        figures_.SetFirstFrameSeconds(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - config_.launched)
                .count());
        // The first frame is on screen: now the programs it did not need.
        if (!backend_->BuildDeferredPrograms()) {
            failed_ = true;
            return false;
        }
    } else {
        figures_.Add(CounterSeconds(swapped - passStart) - waited, backend_->Stats().drawCalls,
                     backend_->Stats().triangles);
    }
    return true;
}

// Handles all queued events and returns false if one of them asked to quit. The queue is still
// drained after a quit, but Step() then draws no further frame.
bool WindowedRuntime::PollEvents() {
    pointer_.BeginFrame();
    const glm::ivec2 windowSize = window_->WindowSize();
    const glm::ivec2 drawableSize = window_->DrawableSize();
    // In a replay the size is left alone, because PlaceFrame() takes it as the recorded layout.
    if (!core_.tape().Replaying()) {
        input_->SetScreenSize(drawableSize);
    }
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Whatever the player or the window did, the next frame is drawn: a resting screen
        // wakes at once, and an exposed or resized window gets its pixels back.
        render_->RequestFrame();
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                keepRunning = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Pause();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Resume();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    Pause();
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    Resume();
                }
                break;
            case SDL_TEXTINPUT:
                ui_->TypeText(event.text.text);
                break;
            case SDL_KEYDOWN:
                // Keys the viewer takes go no further, so they reach neither the text field nor
                // the game's input.
                if (core_.tape().Replaying() && ViewerKey(event.key)) {
                    break;
                }
                if (IsFullScreenToggle(event)) {
                    if (event.key.repeat == 0) {
                        window_->ToggleFullScreen();
                    }
                } else if (event.key.keysym.sym == SDLK_F8) {
                    // A replay is someone else's session: it has no report of its own to give.
                    if (event.key.repeat == 0 && !core_.tape().Replaying()) {
                        WriteBugReport(core_, config_.build);
                    }
                } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
                    ui_->Backspace();
                } else if (event.key.keysym.sym == SDLK_RETURN ||
                           event.key.keysym.sym == SDLK_KP_ENTER) {
                    ui_->Submit();
                }
                // Letters typed into a focused field are text, not steering; Escape still
                // steps back.
                if (!textInput_ || event.key.keysym.sym == SDLK_ESCAPE) {
                    HandleKeyEvent(event, *input_);
                }
                break;
            case SDL_KEYUP:
                // Releases pass even while a field has focus; otherwise a key held down as the
                // field gained focus would stay pressed for the game.
                HandleKeyEvent(event, *input_);
                break;
            default:
                pointer_.Handle(event, windowSize, drawableSize);
                break;
        }
    }
    // SDL's text input (and a phone's on-screen keyboard) is on only while a field is focused.
    const bool wantsText = ui_->FocusedField() != nullptr;
    // SDL is told only when the focus state changes, not on each pass.
    if (wantsText != textInput_) {
        textInput_ = wantsText;
        wantsText ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    return keepRunning;
}

// Sets the size the render system draws at and the area of the window it fills. A live game, or a
// replay whose recorded size equals the window's, takes the whole drawable.
void WindowedRuntime::PlaceFrame() {
    const glm::ivec2 drawable = window_->DrawableSize();
    const Vector2Int layout = input_->ScreenSize();
    if (!core_.tape().Replaying() || (layout.x == drawable.x && layout.y == drawable.y)) {
        frameSize_ = drawable;
        backend_->SetFrameArea({0, 0}, std::nullopt);
        return;
    }
    // The recorded screen, as large as the window holds it, in the middle.
    const float scale = std::min(static_cast<float>(drawable.x) / static_cast<float>(layout.x),
                                 static_cast<float>(drawable.y) / static_cast<float>(layout.y));
    // A layout of 1000x2000 in a window of 1600x1000 gives a scale of 0.5, a frame of 500x1000 and
    // an offset of (550, 0). The lower bound of 1 keeps a tiny window from rounding a side to 0.
    frameSize_ = glm::max(glm::ivec2(glm::round(glm::vec2(layout) * scale)), glm::ivec2(1));
    backend_->SetFrameArea((drawable - frameSize_) / 2, glm::ivec2(layout));
}

// Returns true when the key belongs to the viewer, even if nothing comes of it. Digits collect in
// typedFrame_ until Enter, so 1, 2, 0 and Enter jump to frame 120; other commands in between leave
// them there.
bool WindowedRuntime::ViewerKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    std::optional<ViewerCommand> command;
    std::string digits;
    if (code >= SDLK_0 && code <= SDLK_9) {
        typedFrame_ += static_cast<char>('0' + (code - SDLK_0));
        return true;
    }
    switch (code) {
        case SDLK_p:
        case SDLK_SPACE:
            command = ViewerCommand::PauseOrPlay;
            break;
        case SDLK_PERIOD:
            command = ViewerCommand::StepOne;
            break;
        case SDLK_LEFTBRACKET:
        case SDLK_MINUS:
            command = ViewerCommand::Slower;
            break;
        case SDLK_RIGHTBRACKET:
        case SDLK_EQUALS:
            command = ViewerCommand::Faster;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            command = ViewerCommand::Jump;
            // Reads the typed number and empties it in one go, so the next entry starts afresh.
            // Enter without digits passes an empty string, which the viewer answers with a hint.
            digits = std::exchange(typedFrame_, "");
            break;
        case SDLK_HOME:
            command = ViewerCommand::Jump;
            digits = "0";
            break;
        default:
            return false;
    }
    // Holding the step key walks on frame by frame. Repeats of other commands are swallowed, or a
    // held pause key would flicker between the two states.
    if (key.repeat == 0 || *command == ViewerCommand::StepOne) {
        CommandViewer(*command, digits);
    }
    return true;
}

// Does nothing outside a replay. The viewer returns no line when a command changed nothing, such
// as Faster at the top speed, and then nothing is logged.
void WindowedRuntime::CommandViewer(ViewerCommand command, const std::string& digits) {
    if (!core_.tape().Replaying()) {
        return;
    }
    if (const auto line = viewer_.Command(command, core_.tape().FramesRun(), digits)) {
        core_.log().Info(*line);
    }
}

// A second call does nothing, so several events may report the same pause. Saves and events are
// flushed now because a system may end a background process without further notice.
void WindowedRuntime::Pause() {
    if (paused_) {
        return;
    }
    paused_ = true;
    audio_->PauseAll();
    core_.prefs().Flush();
    core_.analytics().Flush();
    core_.log().Info("paused");
}

void WindowedRuntime::Resume() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    // A full-screen ad that is still up keeps holding the sounds back.
    if (!core_.engine().GamePaused()) {
        audio_->ResumeAll();
    }
    // The time away is not game time.
    lastFrame_ = SDL_GetPerformanceCounter();
    // The interval across the pause is dropped from the figures, just as the frame clock above
    // starts anew.
    lastPresented_.reset();
    render_->RequestFrame();
    core_.log().Info("resumed");
}

// Draws outside the normal pass and does not swap, so the window keeps showing its last frame.
RgbaImage WindowedRuntime::ReadFrame() {
    // The back buffer is undefined after a swap, so the frame is drawn again before reading,
    // from the scene as it is now (a tool may have changed it since the last frame).
    render_->RequestFrame();
    render_->Render();
    return backend_->ReadPixels();
}

bool WindowedRuntime::SaveScreenshot(const std::filesystem::path& file) {
    const RgbaImage pixels = ReadFrame();
    return WritePng(file, pixels.pixels, pixels.width, pixels.height, LogDiagnostics(core_.log()));
}

}  // namespace engine
