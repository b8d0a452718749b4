/*
 * Wraps the headless runtime so that tests can step frames, tap and search the log, and gives them
 * scratch folders for assets. Construction settles the configuration and registers the components;
 * Start then loads a scene, and input set between steps is read by the next frame.
 */
#include "TestGame.hpp"

#include "app/ComponentRegistration.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>

namespace testing_support {

std::filesystem::path ShippedAssets() {
    const char* dir = std::getenv("ASSETS_DIR");
    // The environment variable wins over the path compiled into the test build.
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(TEST_ASSETS_DIR);
}

TempFolder::TempFolder() {
    // The process id keeps parallel test processes apart, and the counter keeps folders within one
    // process apart.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("pandash-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder left by an earlier run could have this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path file = path_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Static because it runs while runtime_ is still being initialized; it overrides these two
// settings whatever the caller passed.
engine::RuntimeConfig TestGame::Quiet(engine::RuntimeConfig config, std::filesystem::path assets) {
    config.assetsDir = std::move(assets);
    config.echoLogToStderr = false;
    return config;
}

TestGame::TestGame(std::filesystem::path assets, engine::RuntimeConfig config)
    : runtime_(Quiet(std::move(config), std::move(assets))) {
    RegisterGameComponents();
}

bool TestGame::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        Step();
    }
    // The last step may have made the condition true, so it is tested once more: maxFrames 2 means
    // up to three tests and two steps.
    return condition();
}

void TestGame::Tap(float x, float y) {
    MovePointer(x, y);
    PressPointer();
    // Without a frame in between, the release would replace the press before it was read.
    Step();
    ReleasePointer();
    Step();
}

void TestGame::TapOn(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    // An object without a rectangle gets no tap, and no frame is run.
    if (rect == nullptr) {
        return;
    }
    const glm::vec2 centre = rect->ScreenRect().position + rect->ScreenRect().size * 0.5F;
    Tap(centre.x, centre.y);
}

std::vector<std::string> TestGame::LogTexts() const {
    return Texts(std::nullopt);
}

std::vector<std::string> TestGame::LogTexts(engine::LogLevel level) const {
    return Texts(level);
}

std::vector<std::string> TestGame::Texts(std::optional<engine::LogLevel> level) const {
    std::vector<std::string> texts;
    for (const auto& line : runtime_.log().Lines()) {
        if (!level || line.level == *level) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

bool TestGame::Logged(const std::string& text) const {
    const auto texts = LogTexts();
    // The whole text must match; a part of a line does not count.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace testing_support
