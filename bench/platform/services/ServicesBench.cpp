#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "platform/services/Analytics.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/services/RawFiles.hpp"

namespace {

// A fresh folder under the system temp folder, removed when the benchmark ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* name)
        : path_(std::filesystem::temp_directory_path() /
                (std::string("services-bench-") + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// What a finished stage costs: one durable replace of the preference file (fsync of file and
// folder), with the four keys the game keeps.
void PrefsSetIntOnDisk(benchmark::State& state) {
    ScratchFolder folder("prefs");
    engine::Log log;
    log.SetEchoToStderr(false);
    engine::Prefs prefs(log, folder.Path());
    prefs.SetInt("Level", 1);
    prefs.SetInt("Sound", 0);
    prefs.SetInt("Vibration", 1);
    int stage = 0;
    for (auto _ : state) {
        prefs.SetInt("Stage", ++stage);
    }
    if (!log.Lines().empty()) {
        state.SkipWithError(log.Lines().back().text.c_str());
    }
}
BENCHMARK(PrefsSetIntOnDisk)->Unit(benchmark::kMicrosecond);

void PrefsSetIntInMemory(benchmark::State& state) {
    engine::Log log;
    engine::Prefs prefs(log);
    int stage = 0;
    for (auto _ : state) {
        prefs.SetInt("Stage", ++stage);
    }
}
BENCHMARK(PrefsSetIntInMemory);

// Sends design events as a game does, one per iteration; max_us is the slowest single event,
// the most one event ever took from a frame.
void SendDesignEvents(benchmark::State& state, engine::Analytics& analytics) {
    float seconds = 0.0f;
    double slowest = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        analytics.DesignEvent("timeOn0007", seconds += 0.5f);
        slowest = std::max(slowest, std::chrono::duration<double, std::micro>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
        if (analytics.Events().size() > 4096) {
            analytics.Clear();
        }
    }
    state.counters["max_us"] = slowest;
}

void AnalyticsDesignEventToFile(benchmark::State& state) {
    ScratchFolder folder("analytics");
    engine::Log log;
    engine::Analytics analytics(log);
    analytics.Initialize();
    analytics.OpenFile(folder.Path() / engine::Analytics::kFileName);
    SendDesignEvents(state, analytics);
}
BENCHMARK(AnalyticsDesignEventToFile)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The same with the delivery running: each event is also queued and wakes the delivery's thread,
// which posts (here to a port nothing listens on, so it fails and backs off). The frame pays only
// the queueing.
void AnalyticsDesignEventDelivered(benchmark::State& state) {
    ScratchFolder folder("analytics-delivered");
    engine::Log log;
    log.SetEchoToStderr(false);
    engine::Analytics analytics(log);
    analytics.OpenFile(folder.Path() / engine::Analytics::kFileName);
    engine::DeliveryPolicy policy;
    policy.batchSize = 5;
    analytics.ConnectCollector("http://127.0.0.1:1/v1/events", "bench", policy);
    analytics.Initialize();
    SendDesignEvents(state, analytics);
    state.counters["queued"] = static_cast<double>(analytics.Queue().Size());
}
BENCHMARK(AnalyticsDesignEventDelivered)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// A figure file of a thousand lines, the size the figure editor reads at most.
void RawFilesReadLines(benchmark::State& state) {
    ScratchFolder folder("raw");
    const auto path = folder.Path() / "first.txt";
    {
        std::ofstream out(path, std::ios::binary);
        for (int line = 0; line < 1000; ++line) {
            out << "{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}\r\n";
        }
    }
    engine::Log log;
    engine::RawFiles raw(folder.Path(), log);
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.ReadLines(path));
    }
}
BENCHMARK(RawFilesReadLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
