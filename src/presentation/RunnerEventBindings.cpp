#include "presentation/RunnerEventBindings.hpp"

#include "platform/core/Engine.hpp"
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
        // Only a swipe that moves the runner: one in the pan, while dead or mid-run plays
        // nothing, so it cannot cut off the win sound either.
        player->swipedEvent.Subscribe(*this, [this] { CallAll(onSwipe); });
    }
}

}  // namespace presentation
