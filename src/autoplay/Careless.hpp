#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathUtil.hpp"
#include "platform/input/InputRecording.hpp"
#include "platform/services/SimulatedAdsService.hpp"

namespace autoplay {

// Everything a careless session starts from besides its input, drawn from its seed: the screen
// it starts on, the device's ads and network, the window's shape and the progress and settings
// a player kept. A recording replays only from the same setup.
struct CarelessSetup {
    std::uint64_t seed = 1;
    std::string scene = "menu";
    engine::AdReadiness ads;
    bool offline = false;
    bool editorWindows = false;
    engine::Vector2Int screen{1080, 1920};
    int level = 1;
    bool sound = true;
    bool vibration = false;
    bool hold = false;
};

CarelessSetup CarelessSetupFor(std::uint64_t seed);
// One line: the seed and what it set up.
std::string Describe(const CarelessSetup& setup);

struct CarelessRun {
    std::int64_t frames = 0;
    // Empty while every rule held; else the frame and the rule broken.
    std::string fault;
    // Frames each screen was up in (see CarelessWatch).
    std::map<std::string, std::int64_t> screenFrames;
};

// Plays `frames` frames of the setup with a careless hand, headless, checking the rules after
// every frame, and writes every frame's input to `recording`. The editor plays on a scratch
// copy of the assets, so its saves never touch the shipped files.
CarelessRun PlayCareless(const CarelessSetup& setup, const std::filesystem::path& assets,
                         std::int64_t frames, std::ostream& recording);

// The same checks over a recorded run of the setup.
CarelessRun ReplayCareless(const CarelessSetup& setup, const std::filesystem::path& assets,
                           std::vector<engine::RecordedFrame> frames);

}  // namespace autoplay
