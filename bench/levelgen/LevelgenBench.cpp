// One stage plan against the cost of allocating and clearing its grid: the grid is the floor,
// and planning should stay within twice of it at level 100.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "GeneratorSettings.hpp"
#include "levelgen/CellGrid.hpp"
#include "levelgen/LevelGenerator.hpp"
#include "levelgen/MemoryServices.hpp"

namespace {

using levelgen::LevelGenerator;

// The settings the game plays with: the road plan tool's defaults, which match the level scene.
void ApplyPlayableSettings(LevelGenerator& generator) {
    roadplan::ApplyTo(roadplan::GeneratorSettings{}, generator);
}

// The generation of one scene visit: a configured generator with no grid yet.
void GenerateStage(benchmark::State& state) {
    const auto level = static_cast<int>(state.range(0));
    levelgen::MapPrefs prefs(level, 1);
    levelgen::RecordingLog log;
    engine::Random random;
    LevelGenerator generator(prefs, log, random);
    ApplyPlayableSettings(generator);
    const int closeDistance = generator.closeDistance;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        random.Seed(++seed);
        log.Clear();
        generator.logInt.clear();
        generator.closeDistance = closeDistance;
        generator.points = levelgen::CellGrid{};
        benchmark::DoNotOptimize(generator.GenerateStage());
        benchmark::DoNotOptimize(generator.turns->data());
    }
}

void AllocateAndClearGrid(benchmark::State& state) {
    const auto level = static_cast<int>(state.range(0));
    levelgen::MapPrefs prefs(level, 1);
    levelgen::RecordingLog log;
    engine::Random random;
    LevelGenerator sizing(prefs, log, random);
    ApplyPlayableSettings(sizing);
    sizing.SetLevelLimits();
    const int side =
        2 * (sizing.levelLength * sizing.movesToTurnMinMax.y + sizing.safeRoadStartEnd.y);
    state.counters["side"] = side;
    for (auto _ : state) {
        levelgen::CellGrid grid;
        grid.Reset(side);
        benchmark::DoNotOptimize(grid.IsMarked({side / 2, side / 2}));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(GenerateStage)->Arg(1)->Arg(10)->Arg(100)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(AllocateAndClearGrid)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Keeps the medians and prints plan time over grid time per level after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
            }
        }
    }

    void PrintRatios() const {
        const auto plans = medians.find("GenerateStage");
        const auto grids = medians.find("AllocateAndClearGrid");
        if (plans == medians.end() || grids == medians.end()) {
            return;
        }
        for (const auto& [args, planTime] : plans->second) {
            const auto grid = grids->second.find(args);
            if (grid != grids->second.end() && grid->second > 0) {
                std::printf("level %s: plan / grid = %.2f (goal at level 100: <= 2)\n",
                            args.c_str(), planTime / grid->second);
            }
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
