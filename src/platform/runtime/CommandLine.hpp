#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/SimulatedAdsService.hpp"

namespace engine {

// The switches every runtime shares.
struct RunOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::string scene;                   // name or build index; empty: the first scene
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::filesystem::path> dumpScene;
    float fixedDeltaTime = 1.0F / 60.0F;  // headless frame delta
    bool offline = false;
    std::optional<std::filesystem::path> record;  // every frame's input, as JSON lines
    std::optional<std::filesystem::path> replay;  // a recording fed back instead of the devices
    std::optional<AdReadiness> adsReady;          // which ads the embedded provider has ready
    bool help = false;
    // Windowed runs only.
    int windowWidth = 540;
    int windowHeight = 960;
    bool vsync = true;
    std::optional<std::filesystem::path> screenshot;  // PNG of the last frame
    bool stats = false;                               // frame figures on exit
    bool editorWindows = false;                       // report the platform "editor-windows"
};

struct CommandLineError {
    std::string message;
};

std::variant<RunOptions, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);
std::string Usage(const std::string& program);

}  // namespace engine
