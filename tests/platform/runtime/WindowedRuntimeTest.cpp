// Starts the windowed runtime on a tiny scene (a box, a UI image, a label) and checks colours
// where the scene puts them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "TestGame.hpp"
#include "app/ComponentRegistration.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputRecording.hpp"
#include "platform/runtime/WindowedRuntime.hpp"

#ifdef PROJECT_SANITIZED
// Mesa's offscreen (EGL) driver leaks its multisample buffer when a multisampled context is
// destroyed, and the X11 path leaves a block in libdbus; neither is ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libdbus-1.so\n";
}
#endif

namespace {

using testing_support::TempFolder;

// The camera looks down at 45 degrees onto a red box at the origin; the UI puts a green square
// in the bottom-left corner and a white label across the top.
const char* const kScene = R"({"name": "shot", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "euler": [45, 0, 0],
   "components": [{"type": "Camera", "clearColor": [0.55, 0.8, 0.95, 1]}]},
  {"name": "Box", "scale": [2, 2, 2], "components": [
    {"type": "MeshRenderer", "mesh": "box", "color": [0.95, 0.2, 0.2, 1]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Square", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "size": [200, 200], "position": [20, 20]},
      {"type": "Image", "color": [0.16, 0.78, 0.24, 1]}]},
    {"name": "Title", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "size": [0, 300], "position": [0, -100]},
      {"type": "Text", "text": "PAN DASH", "size": 140, "color": [1, 1, 1, 1]}]}]}
]})";

class WindowedRun : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        RegisterGameComponents();
        assets.Write("scenes/build.json", R"({"scenes": ["shot"]})");
        assets.Write("scenes/shot.json", kScene);
        std::filesystem::copy(testing_support::ShippedAssets() / "fonts", assets.Path() / "fonts");
        config.core.assetsDir = assets.Path();
        config.core.echoLogToStderr = false;
        config.vsync = false;
    }

    TempFolder assets;
    engine::WindowedConfig config;
};

bool IsSky(glm::u8vec4 pixel) {
    return std::abs(pixel.r - 140) <= 3 && std::abs(pixel.g - 204) <= 3 &&
           std::abs(pixel.b - 242) <= 3;
}

TEST_F(WindowedRun, DrawsTheSceneAndTheUiWhereTheyBelong) {
    engine::WindowedRuntime runtime(config);
    ASSERT_TRUE(runtime.Start());
    runtime.Run(3);
    const engine::RgbaImage frame = runtime.ReadFrame();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);

    // Lit red in the middle, where the box stands.
    const glm::u8vec4 box = frame.At(270, 480);
    EXPECT_GT(box.r, box.g + 60);
    EXPECT_GT(box.r, box.b + 60);
    // The green square: 200 reference units at half scale, 10 pixels from the corner.
    const glm::u8vec4 square = frame.At(60, 60);
    EXPECT_NEAR(square.r, 41, 3);
    EXPECT_NEAR(square.g, 199, 3);
    EXPECT_NEAR(square.b, 61, 3);
    EXPECT_TRUE(IsSky(frame.At(5, 5 + 110))) << "just above the square";
    EXPECT_TRUE(IsSky(frame.At(520, 600)));

    // Glyph pixels inside the label's band (y 760-910), none above it.
    int white = 0;
    for (int y = 760; y < 910; ++y) {
        for (int x = 0; x < 540; ++x) {
            const glm::u8vec4 p = frame.At(x, y);
            white += p.r > 230 && p.g > 230 && p.b > 230 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 2000);
    for (int x = 0; x < 540; x += 7) {
        EXPECT_TRUE(IsSky(frame.At(x, 940))) << x;
    }
    EXPECT_EQ(runtime.Figures().Frames(), 2);
    // The shipped atlas loaded, so nothing had to be baked or reported.
    for (const engine::LogLine& line : runtime.core().log().Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    }
}

TEST_F(WindowedRun, ScreenshotIsAPngOfTheLastFrame) {
    const std::filesystem::path file = assets.Path() / "shot.png";
    engine::WindowedRuntime runtime(config);
    ASSERT_TRUE(runtime.Start());
    runtime.Run(1);
    ASSERT_TRUE(runtime.SaveScreenshot(file));
    std::ifstream png(file, std::ios::binary);
    char signature[8] = {};
    png.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

// Paced, a scene where nothing moves presents its first frames and then rests: the passes go
// on at the refresh rate with game time, the last frame stays what a screenshot reads, and an
// event wakes the next pass.
TEST_F(WindowedRun, AStillSceneRestsOnTheRefreshBeatAndAnEventWakesIt) {
    config.vsync = true;
    engine::WindowedRuntime runtime(config);
    ASSERT_TRUE(runtime.Start());
    const auto started = std::chrono::steady_clock::now();
    runtime.Run(30);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GE(runtime.Figures().SkippedAtRest(), 25);
    EXPECT_GT(seconds, 29.0 / 120.0);
    EXPECT_NEAR(runtime.engine().time().GameTime(), 30.0 / 60.0, 0.25);
    const glm::u8vec4 box = runtime.ReadFrame().At(270, 480);
    EXPECT_GT(box.r, box.g + 60);

    // SDL hands an event pushed between two polls to the poll after next at the latest.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&motion);
    bool woke = false;
    for (int pass = 0; pass < 2 && !woke; ++pass) {
        ASSERT_TRUE(runtime.Step());
        woke = runtime.Presented();
    }
    EXPECT_TRUE(woke);
    runtime.Run(3);
    EXPECT_FALSE(runtime.Presented());
}

TEST_F(WindowedRun, GameTimeStandsStillWhileTheAppIsInTheBackground) {
    config.maxFrameDelta = 10.0F;  // so only the pause itself could add the time away
    engine::WindowedRuntime runtime(config);
    ASSERT_TRUE(runtime.Start());
    runtime.Run(2);
    const double before = runtime.engine().time().GameTime();

    SDL_Event away{};
    away.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&away);
    std::thread comeBack([] {
        SDL_Delay(300);
        SDL_Event back{};
        back.type = SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&back);
    });
    runtime.Run(1);  // waits, paused, until the app is back, then runs one frame
    comeBack.join();

    EXPECT_FALSE(runtime.Paused());
    EXPECT_LT(runtime.engine().time().GameTime() - before, 0.2);
    std::vector<std::string> lifecycle;
    for (const engine::LogLine& line : runtime.core().log().Lines()) {
        if (line.text == "paused" || line.text == "resumed") {
            lifecycle.push_back(line.text);
        }
    }
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"paused", "resumed"}));
}

// F8 writes a bug report into the data folder, with the session so far.
TEST_F(WindowedRun, F8WritesABugReport) {
    const TempFolder data;
    config.core.dataDir = data.Path();
    config.build = "7.7.7";
    engine::WindowedRuntime runtime(config);
    ASSERT_TRUE(runtime.Start());
    runtime.Run(3);
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F8;
    SDL_PushEvent(&press);
    runtime.Run(2);
    const std::filesystem::path report = data.Path() / "bug-report-1";
    ASSERT_TRUE(std::filesystem::exists(report / "run.jsonl"));
    std::ifstream about(report / "about.json");
    const std::string text((std::istreambuf_iterator<char>(about)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"build\": \"7.7.7\""), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "bug-report-2")) << "one press, one report";
}

// A recording played on a larger screen is shown as it was laid out, scaled into the window:
// the square keeps its place and size in the window's terms, not twice as large.
TEST_F(WindowedRun, AReplayOfAnotherScreenSizeIsLaidOutForItAndScaledIn) {
    std::vector<engine::RecordedFrame> frames(3);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].frame = static_cast<std::int64_t>(i);
        frames[i].delta = 1.0F / 60.0F;
        frames[i].input.screenSize = {1080, 1920};
    }
    engine::WindowedRuntime runtime(config);
    runtime.core().tape().Replay(frames, *runtime.engine().System<engine::Input>());
    ASSERT_TRUE(runtime.Start());
    runtime.Run(3);
    const engine::RgbaImage frame = runtime.ReadFrame();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    const glm::u8vec4 square = frame.At(60, 60);
    EXPECT_NEAR(square.g, 199, 3);
    EXPECT_TRUE(IsSky(frame.At(150, 150))) << "the square is 100 pixels wide, as laid out";
}

}  // namespace
