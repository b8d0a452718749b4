/*
 * Measures how the cost of a physics step grows with the number of static triggers while the
 * number of moving bodies stays at 50. The scene is built once, and one untimed step runs before
 * the loop. Each timed iteration then queues a move for every body and steps the world, so the
 * cost of queueing is part of the figure.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"

namespace {

constexpr float kBlockLength = 2.0F;
constexpr int kMovers = 50;

// One physics step of a long road: `blocks` static trigger volumes laid end to end, and 50
// kinematic bodies (balls and obstacle boxes) spread along it, each moved every step.
void PhysicsStepOnARoad(benchmark::State& state) {
    engine::RuntimeConfig config;
    config.echoLogToStderr = false;
    engine::HeadlessRuntime runtime(config);
    engine::Engine& engine = runtime.engine();
    auto& world = *engine.System<engine::PhysicsWorld>();

    const auto blocks = static_cast<int>(state.range(0));
    for (int i = 0; i < blocks; ++i) {
        engine::GameObject& block = engine.CreateObject("Block");
        block.transform().SetPosition({0, 0, static_cast<float>(i) * kBlockLength});
        auto* volume = block.AddComponent<engine::BoxCollider>();
        volume->size = {4, 1, kBlockLength};
        volume->isTrigger = true;
    }
    const float roadLength = static_cast<float>(blocks) * kBlockLength;
    std::vector<engine::Rigidbody*> movers;
    for (int i = 0; i < kMovers; ++i) {
        engine::GameObject& mover = engine.CreateObject("Mover");
        // Spreads the movers evenly: with 500 blocks the road is 1,000 long and they start 20
        // apart, with 5,000 blocks 200 apart.
        const float z = roadLength * static_cast<float>(i) / kMovers;
        mover.transform().SetPosition({0, 0.8F, z});
        movers.push_back(mover.AddComponent<engine::Rigidbody>());
        if (i % 2 == 0) {
            mover.AddComponent<engine::SphereCollider>()->radius = 0.4F;
        } else {
            mover.AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
        }
    }
    world.PhysicsStep();

    for (auto _ : state) {
        for (engine::Rigidbody* body : movers) {
            engine::Vector3 next = body->position() + engine::Vector3(0, 0, 0.15F);
            // Sends a body that passes the end back to the start, so the load stays alike however
            // many iterations run. On the 1,000 road the last mover starts at 980 and wraps on its
            // 134th step.
            if (next.z > roadLength) {
                next.z = 0.0F;
            }
            body->MovePosition(next);
        }
        world.PhysicsStep();
    }
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(PhysicsStepOnARoad)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
