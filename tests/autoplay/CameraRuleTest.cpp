#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "TestGame.hpp"
#include "app/ComponentRegistration.hpp"
#include "autoplay/Bot.hpp"
#include "autoplay/StagePlay.hpp"
#include "level/LevelBuilder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/data/Template.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputRecording.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/runtime/InputTape.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/PlayerMovement.hpp"
#include "presentation/CameraMovement.hpp"

namespace {

using autoplay::Mode;
using autoplay::StageJob;

// The road as the level builder laid it out: block centres in road order, and which of them
// turn or carry an obstacle.
struct Road {
    std::vector<engine::Vector3> blocks;
    std::vector<bool> stop;  // a turn or an obstacle: the end of what the runner must see

    std::size_t Nearest(const engine::Vector3& point) const {
        std::size_t best = 0;
        float bestDistance = 1e30F;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const engine::Vector3 d = blocks[i] - point;
            const float distance = d.x * d.x + d.z * d.z;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return best;
    }

    // The blocks from the runner's up to the next turn or obstacle, and never fewer than three.
    std::vector<engine::Vector3> Ahead(const engine::Vector3& runner) const {
        constexpr std::size_t kAtLeast = 3;
        const std::size_t from = Nearest(runner);
        std::size_t to = from + 1;
        while (to < blocks.size() && !stop[to]) {
            ++to;
        }
        to = std::min(std::max(to, from + kAtLeast), blocks.size() - 1);
        return {blocks.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                blocks.begin() + static_cast<std::ptrdiff_t>(to) + 1};
    }
};

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Road blocks and obstacles (some of which are blocks themselves), chained from the runner's
// start block to the next one a block away.
Road ReadRoad(engine::Engine& engine, const engine::Vector3& start) {
    const level::LevelBuilder& builder = *engine.FindFirst<level::LevelBuilder>();
    std::vector<std::string> obstacleTemplates;
    for (const auto& prefab : builder.obstaclePrefabs) {
        obstacleTemplates.push_back(prefab->path);
    }
    struct Piece {
        engine::Vector3 at;
        bool stop;
    };
    std::vector<Piece> pieces;
    for (engine::GameObject* object : engine.AllObjects()) {
        const std::string& made = object->TemplateName();
        const bool obstacle = std::find(obstacleTemplates.begin(), obstacleTemplates.end(), made) !=
                              obstacleTemplates.end();
        if (made != "templates/ground.json" && !obstacle) {
            continue;
        }
        const engine::Vector3 at = object->transform().Position();
        const bool stop = obstacle || object->Name().rfind("Turn", 0) == 0;
        const auto same = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& piece) {
            return FlatDistance(piece.at, at) < 0.3F;
        });
        if (same != pieces.end()) {
            same->stop = same->stop || stop;
        } else {
            pieces.push_back({at, stop});
        }
    }
    Road road;
    engine::Vector3 here = start;
    while (!pieces.empty()) {
        const auto next =
            std::min_element(pieces.begin(), pieces.end(), [&](const auto& a, const auto& b) {
                return FlatDistance(a.at, here) < FlatDistance(b.at, here);
            });
        if (!road.blocks.empty() && FlatDistance(next->at, here) > 1.2F) {
            break;
        }
        here = next->at;
        road.blocks.push_back({next->at.x, 0.0F, next->at.z});
        road.stop.push_back(next->stop);
        pieces.erase(next);
    }
    return road;
}

// What covers the 3D view: every UI rectangle that draws, but for the overlays that stand still
// while nothing runs (lose and win screens) and the tutorial, which is there to point at the
// road until the first block is passed.
std::vector<engine::PixelRect> Covers(engine::UiSystem& ui) {
    ui.Layout();
    std::vector<engine::PixelRect> covers;
    for (const engine::UiSystem::Placed& placed : ui.PlacedObjects()) {
        if (placed.canvas->fullWindow || placed.canvas->gameObject().Name() == "Tutorial" ||
            !engine::UiSystem::Draws(*placed.object)) {
            continue;
        }
        covers.push_back(placed.rect);
    }
    return covers;
}

bool Inside(const engine::PixelRect& rect, engine::Vector2 point) {
    return point.x >= rect.position.x && point.y >= rect.position.y && point.x <= rect.Max().x &&
           point.y <= rect.Max().y;
}

struct Shape {
    int width;
    int height;
};

struct Case {
    StageJob job;
    Shape shape;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << "level " << c.job.level << " stage " << c.job.stage << " "
         << autoplay::ModeName(c.job.mode) << " " << c.shape.width << "x" << c.shape.height;
}

engine::RuntimeConfig Config(const StageJob& job) {
    RegisterGameComponents();
    engine::RuntimeConfig config;
    config.assetsDir = testing_support::ShippedAssets();
    config.seed = job.Seed();
    config.echoLogToStderr = false;
    return config;
}

// A headless game on the job's stage in a window of the case's shape, started as a bot run is.
class StageRun {
public:
    explicit StageRun(const Case& c) : runtime_(Config(c.job)), case_(c) {
        runtime_.prefs().SetInt("Level", c.job.level);
        runtime_.engine().System<engine::Input>()->SetScreenSize({c.shape.width, c.shape.height});
    }
    bool Start() {
        if (!runtime_.Start("level")) {
            return false;
        }
        autoplay::PrepareSession(case_.job.mode, case_.job.stage);
        return true;
    }
    engine::HeadlessRuntime& runtime() { return runtime_; }

private:
    engine::HeadlessRuntime runtime_;
    Case case_;
};

class CameraRule : public ::testing::TestWithParam<Case> {};

// The bot plays the stage; its run is then replayed frame by frame, and on every frame in which
// the camera follows the runner, the runner and the road ahead of it up to the next turn or
// obstacle (at least three blocks) are inside the window and under no part of the HUD or the
// banner. A runner killed by what the player could not see is a fault of the camera.
TEST_P(CameraRule, TheRunnerAndTheRoadAheadStayInTheClearPartOfTheWindow) {
    const Case c = GetParam();
    const testing_support::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "run.jsonl";
    {
        StageRun run(c);
        std::ofstream recording(file, std::ios::binary | std::ios::trunc);
        run.runtime().core().tape().RecordTo(recording);
        ASSERT_TRUE(run.Start());
        autoplay::SearchSettings settings;
        settings.waitStep = 6;
        settings.maxWaitFrames = 120;
        settings.parallelTrials = 2;
        autoplay::Bot bot(run.runtime(), c.job.mode, settings);
        ASSERT_EQ(autoplay::OutcomeName(bot.PlayStage().outcome), "won");
        run.runtime().core().tape().EndRecording();
    }

    StageRun replay(c);
    std::ifstream recording(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(recording)),
                           std::istreambuf_iterator<char>());
    auto frames = engine::ReadRecording(text);
    ASSERT_TRUE(std::holds_alternative<std::vector<engine::RecordedFrame>>(frames));
    engine::Input& input = *replay.runtime().engine().System<engine::Input>();
    replay.runtime().core().tape().Replay(
        std::get<std::vector<engine::RecordedFrame>>(std::move(frames)), input);
    ASSERT_TRUE(replay.Start());
    replay.runtime().Run(2);
    engine::Engine& engine = replay.runtime().engine();
    const Road road =
        ReadRoad(engine, engine.FindFirst<player::PlayerMovement>()->transform().Position());
    ASSERT_GT(road.blocks.size(), 3U);

    const engine::PixelRect window{{0.0F, 0.0F}, engine::Vector2(input.ScreenSize())};
    int framesChecked = 0;
    std::vector<std::string> faults;
    while (replay.runtime().Step()) {
        const auto* runner = engine.FindFirst<player::PlayerMovement>();
        const auto* rig = engine.FindFirst<presentation::CameraMovement>();
        if (runner == nullptr || rig == nullptr || !rig->player || runner->dead) {
            continue;
        }
        ++framesChecked;
        const engine::Camera& camera = *engine::Camera::Main(engine);
        const std::vector<engine::PixelRect> covers = Covers(replay.runtime().ui());
        std::vector<engine::Vector3> points = road.Ahead(runner->transform().Position());
        for (engine::Vector3& point : points) {
            point.y += 0.5F;  // the top of the block, where the runner runs
        }
        points.insert(points.begin(), runner->transform().Position());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const engine::Vector3 screen = camera.WorldToScreenPoint(points[i]);
            const engine::Vector2 pixel(screen.x, screen.y);
            const bool covered = std::any_of(covers.begin(), covers.end(),
                                             [&](const auto& rect) { return Inside(rect, pixel); });
            if (!Inside(window, pixel) || covered) {
                std::ostringstream fault;
                fault << "frame " << engine.time().FrameCount() << ": "
                      << (i == 0 ? std::string("the runner") : "block " + std::to_string(i))
                      << " at (" << pixel.x << ", " << pixel.y << ") is "
                      << (covered ? "under the UI" : "outside the window");
                faults.push_back(fault.str());
            }
        }
    }
    EXPECT_GT(framesChecked, 60);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: "
                                << ::testing::PrintToString(std::vector<std::string>(
                                       faults.begin(),
                                       faults.begin() +
                                           std::min<std::ptrdiff_t>(
                                               5, static_cast<std::ptrdiff_t>(faults.size()))));
}

std::vector<Case> Sample() {
    const std::vector<Shape> shapes = {{540, 1260}, {540, 960},  {960, 1280}, {1080, 1080},
                                       {1280, 960}, {1280, 720}, {1680, 720}};
    const std::vector<StageJob> jobs = {
        {3, 1, Mode::Swipe}, {12, 2, Mode::Hold}, {40, 3, Mode::Swipe}, {100, 1, Mode::Hold}};
    std::vector<Case> cases;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        for (const StageJob& job : jobs) {
            cases.push_back({job, shapes[i]});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Stages, CameraRule, ::testing::ValuesIn(Sample()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const Case& c = info.param;
                             return "level" + std::to_string(c.job.level) + "stage" +
                                    std::to_string(c.job.stage) +
                                    std::string(autoplay::ModeName(c.job.mode)) + "_" +
                                    std::to_string(c.shape.width) + "x" +
                                    std::to_string(c.shape.height);
                         });

}  // namespace
