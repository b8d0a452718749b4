#pragma once

#include <string>
#include <vector>

#include "TestGame.hpp"
#include "levelgen/Directions.hpp"
#include "platform/core/Engine.hpp"
#include "player/InputReader.hpp"
#include "player/SwipeDetector.hpp"

namespace player_testing {

using levelgen::DIRECTIONS;

// A scene of one "Input" object carrying the reader and its detector, as the level has it, on
// a headless game that reports the given platform and screen width.
class InputScene {
public:
    explicit InputScene(const std::string& inputType = "SWIPE",
                        const std::string& platform = "linux", int screenWidth = 1080)
        : game_(WriteAssets(inputType), Config(platform)) {
        game_.input().SetScreenSize({screenWidth, 1920});
        ok_ = game_.Start();
        reader_ = game_.engine().FindFirst<player::InputReader>();
        detector_ = game_.engine().FindFirst<player::SwipeDetector>();
    }

    bool Ok() const { return ok_ && reader_ != nullptr && detector_ != nullptr; }
    testing_support::TestGame& game() { return game_; }
    player::InputReader& reader() { return *reader_; }
    player::SwipeDetector& detector() { return *detector_; }

    // Every swipe raised from now on, NONE included, one entry per raise.
    std::vector<DIRECTIONS>& RecordSwipes() {
        reader_->swipe.Subscribe([this](DIRECTIONS d) { swipes_.push_back(d); });
        return swipes_;
    }
    // The tap ("tap") and untap ("untap") events in the order they were raised.
    std::vector<std::string>& RecordHolds() {
        reader_->tapEvent.Subscribe([this] { holds_.emplace_back("tap"); });
        reader_->untapEvent.Subscribe([this] { holds_.emplace_back("untap"); });
        return holds_;
    }

    // Steps one frame and answers the swipes raised in it other than NONE.
    std::vector<DIRECTIONS> StepSwipes() {
        const std::size_t before = swipes_.size();
        game_.Step();
        std::vector<DIRECTIONS> raised;
        for (std::size_t i = before; i < swipes_.size(); ++i) {
            if (swipes_[i] != DIRECTIONS::NONE) {
                raised.push_back(swipes_[i]);
            }
        }
        return raised;
    }

private:
    std::filesystem::path WriteAssets(const std::string& inputType) {
        folder_.Write("scenes/build.json", R"({"scenes": ["input"]})");
        folder_.Write("scenes/input.json", R"({"name": "input", "objects": [{"name": "Input",
            "components": [{"type": "InputReader", "inputType": ")" +
                                               inputType + R"(", "swipeDetector": "Input"},
                           {"type": "SwipeDetector"}]}]})");
        return folder_.Path();
    }
    static engine::RuntimeConfig Config(const std::string& platform) {
        engine::RuntimeConfig config;
        config.platformName = platform;
        return config;
    }

    testing_support::TempFolder folder_;
    testing_support::TestGame game_;
    bool ok_ = false;
    player::InputReader* reader_ = nullptr;
    player::SwipeDetector* detector_ = nullptr;
    std::vector<DIRECTIONS> swipes_;
    std::vector<std::string> holds_;
};

}  // namespace player_testing
