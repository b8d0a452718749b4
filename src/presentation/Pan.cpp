#include "presentation/Pan.hpp"

#include "platform/core/Engine.hpp"
#include "player/PlayerMovement.hpp"

namespace presentation {

void Pan::Reflect(engine::TypeBuilder<Pan>& type) {
    type.Field("smile", &Pan::smile)
        .Field("heightToMove", &Pan::heightToMove)
        .Field("timeToMove", &Pan::timeToMove)
        .Field("animator", &Pan::animator)
        .Field("shadow", &Pan::shadow)
        .Operation("EndAnimation", &Pan::EndAnimation);
}

void Pan::Start() {
    if (auto* player = engine().FindFirst<player::PlayerMovement>()) {
        player->finishEvent.Subscribe(*this, [this] { EndAnimation(); });
    }
}

void Pan::EndAnimation() {
    StartSequence(MoveSmile());
    if (engine::Animator* pan = animator.Get()) {
        pan->SetEnabled(true);
    }
    if (engine::Animator* shade = shadow.Get()) {
        shade->SetEnabled(true);
    }
}

// Each frame's step grows with the elapsed time, so the whole rise depends on the frame rate:
// the designers tuned heightToMove with that in mind.
engine::Sequence Pan::MoveSmile() {
    float deltaTime = 0.0F;
    while (deltaTime < timeToMove) {
        deltaTime += engine().time().DeltaTime();
        if (engine::GameObject* rising = smile.Get()) {
            rising->transform().Translate(engine::kUp * (deltaTime / timeToMove) * heightToMove);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace presentation
