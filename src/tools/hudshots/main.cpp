// hudshots: pictures of the level scene's screens in a real window, for checking the layout on a
// screen size: the HUD halfway along the road, the win screen, and the interstitial and rewarded
// placeholders. The runner is not moved; the screens are driven the way it drives them.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/ComponentRegistration.hpp"
#include "level/LevelBuilder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/runtime/WindowedRuntime.hpp"
#include "platform/services/AdsService.hpp"
#include "platform/services/Prefs.hpp"
#include "player/PlayerMovement.hpp"
#include "ui/LevelUI.hpp"
#include "ui/WinScreen.hpp"

namespace {

// Run once after the scene starts and again before each picture, so that a change on screen has
// frames to take effect.
constexpr int kSettleFrames = 40;

// "540x960" gives 540 and 960. A minus sign does parse, so the tests for more than 0 are what
// refuse "-5x10". On failure `size` may already be partly changed; main quits then.
bool ParseSize(const std::string& text, glm::ivec2& size) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const char* end = text.data() + text.size();
    return std::from_chars(text.data(), text.data() + x, size.x).ec == std::errc() &&
           std::from_chars(text.data() + x + 1, end, size.y).ec == std::errc() && size.x > 0 &&
           size.y > 0;
}

// Runs the frames first, so a screen opened just before the call is drawn by the time the picture
// is saved.
bool Shoot(engine::WindowedRuntime& runtime, const std::filesystem::path& file) {
    runtime.Run(kSettleFrames);
    const bool saved = runtime.SaveScreenshot(file);
    std::cout << (saved ? "wrote " : "could not write ") << file.string() << "\n";
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    glm::ivec2 size{540, 960};
    // The size may be left out, which keeps 540 x 960, but one that is given must parse.
    if (argc < 2 || (argc > 2 && !ParseSize(argv[2], size))) {
        std::cerr << "usage: hudshots OUTPUT_FOLDER [WIDTHxHEIGHT]\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    RegisterGameComponents();

    engine::WindowedConfig config;
    config.core.assetsDir = HUDSHOTS_ASSETS_DIR;
    config.core.echoLogToStderr = false;
    config.windowSize = size;
    config.vsync = false;
    engine::WindowedRuntime runtime(config);
    // Set before Start, so the level number is in place when the scene loads.
    runtime.core().prefs().SetInt("Level", 12);
    if (!runtime.Start("level")) {
        return 2;
    }
    runtime.Run(kSettleFrames);
    engine::Engine& engine = runtime.engine();
    auto* builder = engine.FindFirst<level::LevelBuilder>();
    auto* player = engine.FindFirst<player::PlayerMovement>();
    if (builder == nullptr || player == nullptr) {
        std::cerr << "hudshots: the level scene has no builder or runner\n";
        return 2;
    }
    // Raises the runner's event once per block for half the level, rounded down: 25 blocks give 12
    // calls.
    for (int block = 0; block < builder->GetLevelLengthInBlocks() / 2; ++block) {
        player->oneBlockGone.Raise();
    }
    // The size leads the file name, as in "540x960-hud.png", so runs at different sizes can share
    // a folder.
    const std::string prefix = std::to_string(size.x) + "x" + std::to_string(size.y) + "-";
    bool ok = Shoot(runtime, out / (prefix + "hud.png"));

    engine.FindFirst<ui::LevelUI>()->HideLevelUI();
    engine.FindFirst<ui::WinScreen>()->LevelComplete();
    // Shoot stands left of &&, so this picture is taken even if an earlier one failed, while `ok`
    // still remembers the failure.
    ok = Shoot(runtime, out / (prefix + "win.png")) && ok;

    engine.ads().ShowInterstitial();
    ok = Shoot(runtime, out / (prefix + "interstitial.png")) && ok;
    // 1 means a picture could not be saved; 2 is kept for bad arguments or a scene that could not
    // be used.
    return ok ? 0 : 1;
}
