// screens: draws the game's screens in states a player reaches only by playing (the options
// panel open, the lose screen's continue offer, the skip button, the salute) and writes each as
// a PNG, so their layout can be reviewed at any window size without playing to them.
#include <charconv>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/ComponentRegistration.hpp"
#include "platform/core/Engine.hpp"
#include "platform/runtime/WindowedRuntime.hpp"
#include "player/PlayerMovement.hpp"
#include "presentation/Salut.hpp"
#include "session/ScenesSharedInfo.hpp"
#include "ui/LevelMenu.hpp"
#include "ui/ProgressBar.hpp"

namespace {

using session::ScenesSharedInfo;

// Runs frames until `seconds` of game time have passed. Each Run call starts its clock anew,
// so frames go in runs of several to keep real frame deltas.
void RunFor(engine::WindowedRuntime& runtime, double seconds) {
    const double until = runtime.engine().time().GameTime() + seconds;
    while (runtime.engine().time().GameTime() < until && !runtime.engine().Failed()) {
        runtime.Run(4);
    }
}

struct Screen {
    std::string scene;
    std::function<void(engine::WindowedRuntime&)> stage;
};

const std::map<std::string, Screen>& Screens() {
    static const std::map<std::string, Screen> screens{
        {"menu", {"", [](engine::WindowedRuntime& runtime) { RunFor(runtime, 0.3); }}},
        {"options",
         {"",
          [](engine::WindowedRuntime& runtime) {
              RunFor(runtime, 0.2);
              runtime.engine().FindFirst<ui::LevelMenu>()->ShowMenu();
              RunFor(runtime, 0.5);
          }}},
        {"lose-offer",
         {"level",
          [](engine::WindowedRuntime& runtime) {
              RunFor(runtime, 0.3);
              // A death past half of the road, the countdown half run.
              runtime.engine().FindFirst<ui::ProgressBar>()->percent = 60;
              ScenesSharedInfo::instance->Death();
              RunFor(runtime, 0.75 + 2.5);
          }}},
        {"skip",
         {"level",
          [](engine::WindowedRuntime& runtime) {
              ScenesSharedInfo::instance->skip = true;
              RunFor(runtime, 0.3);
          }}},
        {"salute",
         {"level",
          [](engine::WindowedRuntime& runtime) {
              RunFor(runtime, 0.3);
              runtime.engine().FindFirst<presentation::Salut>()->ActivateSalut();
              RunFor(runtime, 0.5 + 0.55);
          }}},
    };
    return screens;
}

bool ParseSize(const std::string& text, glm::ivec2& size) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const char* begin = text.data();
    const auto w = std::from_chars(begin, begin + x, size.x);
    const auto h = std::from_chars(begin + x + 1, begin + text.size(), size.y);
    return w.ec == std::errc() && h.ec == std::errc() && size.x > 0 && size.y > 0;
}

int Usage() {
    std::cerr << "usage: screens SCREEN WxH FILE.png [--data-dir DIR]\n  SCREEN:";
    for (const auto& [name, screen] : Screens()) {
        std::cerr << " " << name;
    }
    std::cerr << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    glm::ivec2 size{0, 0};
    if ((args.size() != 3 && args.size() != 5) || !Screens().contains(args[0]) ||
        !ParseSize(args[1], size) || (args.size() == 5 && args[3] != "--data-dir")) {
        return Usage();
    }
    const Screen& screen = Screens().at(args[0]);
    RegisterGameComponents();
    engine::WindowedConfig config;
    config.core.assetsDir = SCREENS_ASSETS_DIR;
    if (args.size() == 5) {
        config.core.dataDir = args[4];
        std::filesystem::create_directories(*config.core.dataDir);
    }
    config.windowSize = size;
    config.vsync = false;
    engine::WindowedRuntime runtime(config);
    if (!runtime.Start(screen.scene)) {
        return 2;
    }
    runtime.Run(1);
    screen.stage(runtime);
    if (runtime.engine().Failed() || !runtime.SaveScreenshot(args[2])) {
        return 2;
    }
    return 0;
}
