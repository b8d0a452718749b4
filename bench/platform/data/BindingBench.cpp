#include <benchmark/benchmark.h>

#include <string>

#include "TestGame.hpp"
#include "platform/data/Reflection.hpp"

namespace {

class Link : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    static void Reflect(engine::TypeBuilder<Link>& type) { type.Field("target", &Link::target); }
};

// A scene of N root objects, each with a reference to the next one (or none), loaded as a
// player's scene change loads it. The difference between the two is what binding costs.
void BM_LoadSceneOfLinks(benchmark::State& state, bool withReferences) {
    engine::RegisterComponent<Link>("Link");
    const auto count = static_cast<int>(state.range(0));
    std::string objects;
    for (int i = 0; i < count; ++i) {
        const std::string target = "Block" + std::to_string((i + 1) % count) + "/Top";
        objects += std::string(i == 0 ? "" : ",") + R"({"name": "Block)" + std::to_string(i) +
                   R"(", "children": [{"name": "Top"}], "components": [{"type": "Link")" +
                   (withReferences ? R"(, "target": ")" + target + "\"" : "") + "}]}";
    }
    testing_support::TempFolder assets;
    assets.Write("scenes/build.json", R"({"scenes": ["links"]})");
    assets.Write("scenes/links.json", R"({"name": "links", "objects": [)" + objects + "]}");
    testing_support::TestGame game(assets.Path());
    if (!game.Start()) {
        state.SkipWithError("scene did not load");
        return;
    }
    for (auto _ : state) {
        game.engine().LoadScene(0);
        game.Step();
    }
    state.counters["references"] = withReferences ? static_cast<double>(count) : 0.0;
}
BENCHMARK_CAPTURE(BM_LoadSceneOfLinks, bound, true)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadSceneOfLinks, unbound, false)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
