#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/GlyphAtlas.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/runtime/BugReport.hpp"
#include "platform/runtime/DeltaSnap.hpp"
#include "platform/runtime/FrameFigures.hpp"
#include "platform/runtime/ReplayViewer.hpp"
#include "platform/runtime/RuntimeCore.hpp"
#include "platform/runtime/SdlPointer.hpp"
#include "platform/services/DataFolder.hpp"

struct SDL_KeyboardEvent;

namespace engine {

class AudioSystem;
class GlRenderBackend;
class Input;
class HapticVibration;
class RenderSystem;
class UiSystem;
class Window;

struct WindowedConfig {
    RuntimeConfig core;
    glm::ivec2 windowSize{540, 960};
    // Frames kept to the display's refresh rate, and no frame drawn while nothing on screen
    // changes; off (--no-vsync): every frame drawn and presented as fast as it can be.
    bool vsync = true;
    // Real frame deltas are clamped to this, so a stall does not fire a burst of physics steps.
    float maxFrameDelta = 0.1F;
    // When main() began, for the start-up figure of --stats.
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
    // The game's version, for the bug reports F8 (or three fingers held) writes.
    std::string build;
    // A replay starts paused at this frame, played up to it without drawing.
    std::optional<std::int64_t> replayFrom;
    // Starts the replay over, paused at a frame (a jump back); none: jumps go only ahead.
    std::function<void(std::int64_t)> rewind;
};

// The game in an SDL window with OpenGL and the sound device: real frame deltas, the pointer
// from mouse and touch, typed text for input fields, and the app's pause and return (minimised
// or sent to the background: game time and sounds stop and prefs are saved).
class WindowedRuntime {
public:
    explicit WindowedRuntime(const WindowedConfig& config);
    ~WindowedRuntime();
    WindowedRuntime(const WindowedRuntime&) = delete;
    WindowedRuntime& operator=(const WindowedRuntime&) = delete;

    // Opens the window, GL and audio, then loads the scenes as the headless runtime does.
    // False, logged, when any of that fails. On the desktop it is all done on return; in the
    // browser Run() does it, a step per animation frame, so that the page answers in between.
    bool Start(const std::string& scene = "");
    // Runs once the first scene is loaded: at once in Start() on the desktop, but only after the
    // last start step in the browser, which takes the steps one animation frame at a time.
    void WhenStarted(std::function<void()> then) { whenStarted_ = std::move(then); }
    // What Start() does, in order, a part a step; a step is false when its part failed.
    std::vector<std::function<bool()>> StartSteps(const std::string& scene);
    // Runs frames until the window closes, the game fails, a replay ends, or `frames` frames
    // have run. On the desktop it returns then; in the browser it hands the loop to the page's
    // animation frames and never returns, so the caller's objects stay alive.
    void Run(std::optional<std::int64_t> frames);
    // One pass of the loop: the events, then a frame unless paused. False when the run should
    // stop (the window closed, the game failed or a replay ended).
    bool Step();
    // Whether the last pass presented a frame; one that showed nothing new presents none.
    bool Presented() const { return presented_; }
    // What the app does when sent to the background (game time and sounds stop, prefs are saved)
    // and when it returns. Each is done once however often it is asked.
    void Pause();
    void Resume();
    // Draws the current state once more and reads it back, bottom row first.
    RgbaImage ReadFrame();
    // ReadFrame written as a PNG.
    bool SaveScreenshot(const std::filesystem::path& file);

    // A viewer command for a replay (the page's buttons, or a key), `digits` the frame of a
    // jump; logged. Nothing outside a replay.
    void CommandViewer(ViewerCommand command, const std::string& digits = "");
    // Frames the game has run.
    std::int64_t FramesRun() const { return core_.tape().FramesRun(); }

    // Lets go of GL and the window: the one part of a teardown that writes to disk, as the
    // driver saves the shaders it compiled for the next launch. No frame is drawn afterwards.
    void CloseDisplay();

    // The per-user folder for the game ("PanDash studio/Pan Dash" under the XDG data home on the
    // desktop, SDL's in the browser), or none when there is no such place.
    static UserDataFolder PlatformPrefPath();

    Engine& engine() { return core_.engine(); }
    RuntimeCore& core() { return core_; }
    UiSystem& ui() { return *ui_; }
    const FrameFigures& Figures() const { return figures_; }
    bool Paused() const { return paused_; }
    // A shader program did not build after the first frame (logged); the run stopped.
    bool Failed() const { return failed_; }

private:
    // False when the run should stop.
    bool PollEvents();
    // A replay's keys: P or Space pauses, "." steps a frame, "[" and "]" (or "-" and "=") change
    // the speed, digits and Enter jump to a frame, Home to the start. False for another key.
    bool ViewerKey(const SDL_KeyboardEvent& key);
    // The frame's area in the window: all of it, or in a replay the screen it was recorded on,
    // scaled to fit and laid out as it was.
    void PlaceFrame();
    void StartClock();
    // The run's wall and CPU time, into the figures.
    void FinishClock();
    // The game's frame, presented when it shows something new. False when a replay has run out
    // of frames. passStart: when the pass began, for the frame time of --stats.
    bool DrawFrame(std::uint64_t passStart);
    // The atlas shipped in assets/fonts is read on another thread while the window opens (where
    // threads exist); its messages wait for the main thread, which owns the log.
    struct ShippedAtlas {
        std::optional<GlyphAtlas> atlas;
        std::vector<std::pair<DiagnosticLevel, std::string>> messages;
    };
    static ShippedAtlas ReadShippedAtlas(const std::filesystem::path& assets);
    std::unique_ptr<GlyphAtlas> TakeAtlas();

    WindowedConfig config_;
    RuntimeCore core_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderBackend> backend_;
    std::unique_ptr<HapticVibration> vibration_;
    UiSystem* ui_ = nullptr;
    AudioSystem* audio_ = nullptr;
    RenderSystem* render_ = nullptr;
    Input* input_;
    SdlPointer pointer_;
    ReportGesture reportGesture_;
    ReplayViewer viewer_;
    std::string typedFrame_;  // digits typed in a replay, for a jump
    glm::ivec2 frameSize_{1};
    std::optional<DeltaSnap> deltaSnap_;
    FrameFigures figures_;
    std::future<ShippedAtlas> shippedAtlas_;
    bool paused_ = false;
    bool failed_ = false;
    bool textInput_ = false;
    bool presented_ = false;
    std::uint64_t lastFrame_ = 0;
    std::optional<std::uint64_t> lastPresented_;
    // Where the desktop loop paces presented frames (answering the seconds it waited, which are
    // no part of the frame's time); the browser paces them itself.
    std::function<double()> beforeSwap_;
    std::function<void()> whenStarted_;
    std::chrono::steady_clock::time_point runStarted_;
    std::clock_t cpuStarted_ = 0;
};

}  // namespace engine
