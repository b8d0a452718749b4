#include "presentation/RunnerEventBindings.hpp"

#include "platform/core/Engine.hpp"
#include "player/InputReader.hpp"
#include "player/PlayerMovement.hpp"

namespace presentation {

namespace {

void CallAll(const std::vector<engine::OperationBinding>& bindings) {
    for (const engine::OperationBinding& binding : bindings) {
        binding.Call();
    }
}

}  // namespace

void RunnerEventBindings::Reflect(engine::TypeBuilder<RunnerEventBindings>& type) {
    type.Field("onSwipe", &RunnerEventBindings::onSwipe)
        .Field("onFinish", &RunnerEventBindings::onFinish)
        .Field("onDeath", &RunnerEventBindings::onDeath);
}

void RunnerEventBindings::Start() {
    if (auto* player = engine().FindFirst<player::PlayerMovement>()) {
        player->finishEvent.Subscribe(*this, [this] { CallAll(onFinish); });
        player->deathEvent.Subscribe(*this, [this] { CallAll(onDeath); });
    }
    if (auto* reader = engine().FindFirst<player::InputReader>()) {
        // The reader reports every frame of swipe mode, mostly with no swipe at all.
        reader->swipe.Subscribe(*this, [this](levelgen::DIRECTIONS direction) {
            if (direction != levelgen::DIRECTIONS::NONE) {
                CallAll(onSwipe);
            }
        });
    }
}

}  // namespace presentation
