// Frames from the frame in which a mouse swipe crosses the threshold to the first frame in which
// the runner has moved, on the shipped level scene at several frame rates. Each swipe starts a
// run from a standstill, at a different phase of the physics steps against the frames.
#include <cstdio>
#include <map>

#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "player/InputReader.hpp"
#include "player/PlayerMovement.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace {

using levelgen::DIRECTIONS;

// Latency in frames of each swipe, counted by value.
std::map<int, int> Measure(int framesPerSecond, int swipes) {
    engine::RuntimeConfig config;
    config.fixedDeltaTime = 1.0F / static_cast<float>(framesPerSecond);
    testing_support::TestGame game(testing_support::ShippedAssets(), config);
    std::map<int, int> counts;
    for (int i = 0; i < swipes; ++i) {
        // A fresh stage for every swipe, so that each run starts from a standstill.
        if (i == 0 ? !game.Start("level") : !game.engine().LoadScene("level")) {
            std::fprintf(stderr, "the level scene did not load\n");
            return counts;
        }
        game.Step(2 + i % 7);
        auto* reader = game.engine().FindFirst<player::InputReader>();
        auto* runner = game.engine().FindFirst<player::PlayerMovement>();
        std::int64_t swipedAt = -1;
        reader->swipe.Subscribe([&](DIRECTIONS d) {
            if (d != DIRECTIONS::NONE && swipedAt < 0) {
                swipedAt = game.engine().time().FrameCount();
            }
        });
        const engine::Vector3 start = runner->transform().Position();
        game.MovePointer(400.0F, 900.0F);
        game.PressPointer();
        game.Step();
        game.MovePointer(520.0F, 900.0F);
        game.ReleasePointer();
        for (int frame = 0; frame < 30; ++frame) {
            game.Step();
            if (!engine::SamePoint(runner->transform().Position(), start)) {
                break;
            }
        }
        if (swipedAt >= 0) {
            ++counts[static_cast<int>(game.engine().time().FrameCount() - swipedAt)];
        }
    }
    return counts;
}

}  // namespace

int main() {
    constexpr int kSwipes = 60;
    std::printf("fps  swipes  frames from the swipe to the first moved frame: count\n");
    for (const int fps : {30, 60, 120, 144}) {
        const std::map<int, int> counts = Measure(fps, kSwipes);
        std::printf("%4d  %6d ", fps, kSwipes);
        for (const auto& [frames, count] : counts) {
            std::printf("  %d: %d", frames, count);
        }
        std::printf("\n");
    }
    return 0;
}
