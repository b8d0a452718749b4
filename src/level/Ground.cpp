/*
 * Moves a road block by coroutine: an endless bob between its resting place and a point offset by
 * height, or a final sink that ends with the block destroyed. Start fixes both end points and
 * draws the leg and rest times once. Both motions steer by the shared targetPosition and
 * timeToMove, so one has to stop before the other starts. A leg ends when its time is up, not on
 * arrival.
 */
#include "level/Ground.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"

namespace level {

namespace {
constexpr float kSinkTime = 5.0F;
constexpr float kSinkDepth = 50.0F;
}  // namespace

void Ground::Reflect(engine::TypeBuilder<Ground>& type) {
    type.Field("trigger", &Ground::trigger)
        .Field("isMoving", &Ground::isMoving)
        .Field("height", &Ground::height)
        .Field("timeToMoveMinMax", &Ground::timeToMoveMinMax)
        .Field("timeToWaitMinMax", &Ground::timeToWaitMinMax)
        .Operation("SetTriggerActive", &Ground::SetTriggerActive)
        .Operation("Fall", &Ground::Fall);
}

void Ground::Start() {
    // A still block draws nothing, so the road's random sequence does not depend on it.
    if (!isMoving) {
        return;
    }
    defaultPosition = transform().Position();
    floatingPosition = defaultPosition + engine::Vector3(0.0F, height, 0.0F);
    targetPosition = floatingPosition;
    timeToMove = engine().random().Float(timeToMoveMinMax.x, timeToMoveMinMax.y);
    timeToWait = engine().random().Float(timeToWaitMinMax.x, timeToWaitMinMax.y);
    StartSequence(Movement());
}

void Ground::SetTriggerActive() {
    if (!trigger) {
        engine().log().Warning("Ground on " + gameObject().Path() + ": no trigger to activate");
        return;
    }
    trigger->SetActive(true);
}

// Each leg lets the block cover t / timeToMove units in a frame, so it starts slowly and a low
// bob arrives early and waits at the target; there is no snap at the end of a leg.
engine::Sequence Ground::Movement() {
    engine::Transform& own = transform();
    for (;;) {
        float t = 0.0F;
        // The negated test also catches NaN. A leg time that is not positive ends the sequence and
        // leaves the block where it is.
        if (!(t < timeToMove)) {
            co_return;
        }
        while (t < timeToMove) {
            own.SetPosition(engine::MoveTowards(own.Position(), targetPosition, t / timeToMove));
            t += engine().time().DeltaTime();
            co_await engine::NextFrame{};
        }
        if (CameToNormalPosition()) {
            co_await engine::WaitSeconds{timeToWait};
        }
    }
}

// Swaps the target for the next leg and tells whether the finished leg led to the resting place,
// so Movement pauses there and turns round at the other end without a rest.
bool Ground::CameToNormalPosition() {
    const bool atRest = engine::SamePoint(targetPosition, defaultPosition);
    targetPosition = atRest ? floatingPosition : defaultPosition;
    return atRest;
}

void Ground::Fall() {
    // The bob must stop first, or it would go on steering by the two fields set below.
    StopAllSequences();
    timeToMove = kSinkTime;
    targetPosition = transform().Position() + transform().Up() * -kSinkDepth;
    StartSequence(MoveAndDestroy());
}

engine::Sequence Ground::MoveAndDestroy() {
    engine::Transform& own = transform();
    float t = 0.0F;
    while (t < timeToMove) {
        // At a steady 60 frames a second the step grows by 1/300 unit a frame, so 50 units are
        // covered after about 2.9 s; the block then stays there until the 5 s are over.
        own.SetPosition(engine::MoveTowards(own.Position(), targetPosition, t / timeToMove));
        t += engine().time().DeltaTime();
        co_await engine::NextFrame{};
    }
    engine().Destroy(&gameObject());
}

void Ground::DumpState(nlohmann::json& out) const {
    out["defaultPosition"] = engine::FieldCodec<engine::Vector3>::Write(defaultPosition);
    out["floatingPosition"] = engine::FieldCodec<engine::Vector3>::Write(floatingPosition);
    out["targetPosition"] = engine::FieldCodec<engine::Vector3>::Write(targetPosition);
    out["timeToMove"] = timeToMove;
    out["timeToWait"] = timeToWait;
}

}  // namespace level
