/*
 * Measures two engine costs on a headless test game: a frame over many one-component objects, and
 * a reload of a large scene built as JSON text. Each benchmark prepares its game before the timed
 * loop, so only the repeated steps or loads count. The component types exist just to give those
 * objects work, no work, or fields to read.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "TestGame.hpp"
#include "platform/data/Reflection.hpp"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { transform().SetLocalPosition(transform().LocalPosition() + 0.001F); }
};

// Overrides nothing, so the idle runs hold as many objects and components as the ticking ones but
// have no Update body to execute.
class Idle : public engine::Component {};

// One frame of the loop over objects that tick, or do not, in Update.
void BM_Frame(benchmark::State& state, bool ticking) {
    testing_support::TestGame game;
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject& object = game.engine().CreateObject("O" + std::to_string(i));
        if (ticking) {
            object.AddComponent<Spinner>();
        } else {
            object.AddComponent<Idle>();
        }
    }
    // The first frame over the new objects runs here, outside the timed loop.
    game.Step();
    for (auto _ : state) {
        game.Step();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}
// The run with no objects gives the fixed cost of a frame; subtract it from the 5,000 run and
// divide by 5,000 for the cost per object.
BENCHMARK_CAPTURE(BM_Frame, updating, true)->Arg(0)->Arg(500)->Arg(5000);
BENCHMARK_CAPTURE(BM_Frame, idle, false)->Arg(500)->Arg(5000);

class Weighted : public engine::Component {
public:
    int count = 0;
    float speed = 0.0F;
    engine::Vector3 offset{0.0F};
    static void Reflect(engine::TypeBuilder<Weighted>& type) {
        type.Field("count", &Weighted::count)
            .Field("speed", &Weighted::speed)
            .Field("offset", &Weighted::offset);
    }
};

// Loading a scene of 1,000 objects from JSON, references and Awake included.
void BM_LoadScene(benchmark::State& state) {
    // The name must match the "type" in the JSON below and be registered before Start loads the
    // scene.
    engine::RegisterComponent<Weighted>("Weighted");
    testing_support::TempFolder assets;
    std::string objects;
    for (int i = 0; i < 1000; ++i) {
        objects += std::string(i == 0 ? "" : ",") + R"({"name": "Block)" + std::to_string(i) +
                   R"(", "position": [1, 0, 2], "euler": [0, 90, 0],
                    "components": [{"type": "Weighted", "count": 3, "speed": 1.5,
                                    "offset": [0, 1, 0]}]})";
    }
    assets.Write("scenes/build.json", R"({"scenes": ["big"]})");
    assets.Write("scenes/big.json", R"({"name": "big", "objects": [)" + objects + "]}");
    testing_support::TestGame game(assets.Path());
    if (!game.Start()) {
        state.SkipWithError("scene did not load");
        return;
    }
    for (auto _ : state) {
        game.engine().LoadScene(0);
        game.Step();
    }
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
