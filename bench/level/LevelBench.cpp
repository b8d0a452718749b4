#include <benchmark/benchmark.h>

#include "TestGame.hpp"
#include "level/LevelBuilder.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace {

using level::LevelBuilder;
using session::ScenesSharedInfo;

// The level scene's start as a player meets it: the scene load, generation of a new plan and
// its layout, up to the end of the first frame the level runs.
void BM_LevelStart(benchmark::State& state) {
    testing_support::TestGame game;
    game.prefs().SetInt("Level", static_cast<int>(state.range(0)));
    if (!game.Start("level")) {
        state.SkipWithError("the level scene did not load");
        return;
    }
    game.Step(2);
    std::size_t objects = 0;
    for (auto _ : state) {
        ScenesSharedInfo::instance->levelLoaded = false;  // generate anew each time
        game.engine().LoadScene("level");
        game.Step(2);
        objects = game.engine().AllObjects().size();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LevelStart)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// One frame of a running stage, against the same frame of an empty scene.
void BM_LevelFrame(benchmark::State& state) {
    testing_support::TestGame game;
    game.prefs().SetInt("Level", static_cast<int>(state.range(0)));
    if (!game.Start(state.range(0) > 0 ? "level" : "editor")) {
        state.SkipWithError("the scene did not load");
        return;
    }
    game.Step(3);
    for (auto _ : state) {
        game.Step();
    }
    state.counters["objects"] = static_cast<double>(game.engine().AllObjects().size());
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
