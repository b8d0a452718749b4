#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/services/SimulatedAdsService.hpp"

namespace engine {
class GameObject;
}

namespace testing_support {

// The shipped assets folder (set by the test build), or the one a test made.
std::filesystem::path ShippedAssets();

// A scratch folder for one test, removed when the test ends.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes a file below the folder, creating its parent folders.
    void Write(const std::string& relativePath, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// The headless game as a test drives it: frame by frame with a fixed delta and a seeded
// generator, everything kept in memory unless a data folder is given.
class TestGame {
public:
    explicit TestGame(std::filesystem::path assets = ShippedAssets(),
                      engine::RuntimeConfig config = {});

    bool Start(const std::string& scene = "") { return runtime_.Start(scene); }
    void Step(int frames = 1) { runtime_.Run(frames); }
    // Steps until the condition holds, at most maxFrames; answers whether it came true.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);

    engine::Engine& engine() { return runtime_.engine(); }
    engine::HeadlessRuntime& runtime() { return runtime_; }
    engine::Prefs& prefs() { return runtime_.prefs(); }
    engine::Analytics& analytics() { return runtime_.analytics(); }
    void SetNetwork(bool reachable) { runtime_.device().SetNetworkReachable(reachable); }
    // The embedded ads provider; readiness set here holds over the scene's provider settings.
    engine::SimulatedAdsService& ads() { return runtime_.ads(); }
    void SetAdsReady(bool interstitial, bool rewarded) {
        runtime_.ads().FixReadiness({interstitial, rewarded});
    }

    // The pointer, in pixels from the bottom-left corner. Changes are read at the next frame's
    // input step, so a press reads as "went down" in exactly that frame.
    engine::Input& input() { return *runtime_.engine().System<engine::Input>(); }
    void MovePointer(float x, float y) { input().SetPointerPosition({x, y}); }
    void PressPointer() { input().SetButtonHeld(engine::PointerButton::Primary, true); }
    void ReleasePointer() { input().SetButtonHeld(engine::PointerButton::Primary, false); }
    // Fingers, read at the next frame's input step like the pointer.
    void PutTouch(std::int64_t finger, float x, float y) { input().SetTouch(finger, {x, y}); }
    void LiftTouch(std::int64_t finger) { input().EndTouch(finger); }
    // A press and release of the pointer at a pixel, over two frames.
    void Tap(float x, float y);
    // A tap at the centre of a UI object's rectangle as the last layout placed it.
    void TapOn(const engine::GameObject& object);
    // Keys, read at the next frame's input step like the pointer.
    void PressKey(engine::Key key) { input().SetKeyHeld(key, true); }
    void ReleaseKey(engine::Key key) { input().SetKeyHeld(key, false); }

    // Captured log texts, optionally of one level only.
    std::vector<std::string> LogTexts() const;
    std::vector<std::string> LogTexts(engine::LogLevel level) const;
    bool Logged(const std::string& text) const;

private:
    std::vector<std::string> Texts(std::optional<engine::LogLevel> level) const;
    static engine::RuntimeConfig Quiet(engine::RuntimeConfig config, std::filesystem::path assets);
    engine::HeadlessRuntime runtime_;
};

}  // namespace testing_support
