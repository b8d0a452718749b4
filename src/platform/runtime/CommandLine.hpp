#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/SimulatedAdsService.hpp"
#include "platform/services/SwitchTable.hpp"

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
    bool reducedMotion = false;  // the player's system asks for less motion on screen
    bool debugLog = false;       // debug lines in the log too
    std::optional<std::filesystem::path> record;  // every frame's input, as JSON lines
    std::optional<std::filesystem::path> replay;  // a recording fed back instead of the devices
    std::optional<std::int64_t> replayFrom;       // a windowed replay starts paused there
    std::optional<AdReadiness> adsReady;          // which ads the embedded provider has ready
    std::string analyticsUrl;                     // the collector's events address
    std::string analyticsKey;                     // the build's key there
    // The window's size; a headless run lays its screens out for it only when it is given.
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;
    // Windowed runs only.
    bool vsync = true;
    std::optional<std::filesystem::path> screenshot;  // PNG of the last frame
    bool stats = false;                               // frame figures on exit
    bool editorWindows = false;                       // report the platform "editor-windows"
};

// Adds the runtime's switches to `table`; parsing the table fills `options`, which must outlive it.
void AddRunSwitches(SwitchTable& table, RunOptions& options);

// Switches that are good one by one but cannot go together, as one line.
std::optional<std::string> CheckRunOptions(const RunOptions& options);

}  // namespace engine
