/*
 * Makes an object grow and shrink between two scales, resting at both ends. Start sets the
 * smallest scale and the first target, then Move plays a leg, has Change swap the ends and waits.
 */
#include "level/Scaling.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"

namespace level {

void Scaling::Reflect(engine::TypeBuilder<Scaling>& type) {
    type.Field("minScale", &Scaling::minScale)
        .Field("maxScale", &Scaling::maxScale)
        .Field("timeToScale", &Scaling::timeToScale)
        .Field("timeToWaitStartEnd", &Scaling::timeToWaitStartEnd);
}

void Scaling::Start() {
    transform().SetLocalScale(minScale);
    targetScale = maxScale;
    startScale = minScale;
    timeToWait = timeToWaitStartEnd.y;
    StartSequence(Move());
}

// Runs on arrival, so the rest it picks is for the end just reached: x at minScale, y at maxScale.
void Scaling::Change() {
    if (engine::SamePoint(targetScale, minScale)) {
        targetScale = maxScale;
        startScale = minScale;
        timeToWait = timeToWaitStartEnd.x;
    } else {
        targetScale = minScale;
        startScale = maxScale;
        timeToWait = timeToWaitStartEnd.y;
    }
}

engine::Sequence Scaling::Move() {
    engine::Transform& own = transform();
    for (;;) {
        float t = 0.0F;
        // A time that is not positive ends the sequence, and the object stays at minScale.
        if (!(t < timeToScale)) {
            co_return;
        }
        while (t < timeToScale) {
            // Interpolates between fixed ends: from 1 to 3 in 2 s, the scale at 0.5 s is 1.5.
            own.SetLocalScale(engine::Lerp(startScale, targetScale, t / timeToScale));
            t += engine().time().DeltaTime();
            co_await engine::NextFrame{};
        }
        // The loop stops before drawing a fraction of 1, so the exact end is set here.
        own.SetLocalScale(targetScale);
        Change();
        co_await engine::WaitSeconds{timeToWait};
    }
}

void Scaling::DumpState(nlohmann::json& out) const {
    out["targetScale"] = engine::FieldCodec<engine::Vector3>::Write(targetScale);
    out["startScale"] = engine::FieldCodec<engine::Vector3>::Write(startScale);
    out["timeToWait"] = timeToWait;
}

}  // namespace level
