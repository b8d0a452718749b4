/*
 * Swings an object back and forth between its starting orientation and a turned one. Start records
 * the reference angles and one of two durations, then calls Change once so that Rotate has a
 * target before it runs. Rotate is a coroutine that advances once per frame; after each turn it
 * calls Change again, which picks the next target and the rest that comes before it.
 */
#include "level/ComplicatedRotation.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"

namespace level {

void ComplicatedRotation::Reflect(engine::TypeBuilder<ComplicatedRotation>& type) {
    type.Field("timeToRotateMinMax", &ComplicatedRotation::timeToRotateMinMax)
        .Field("timeToWaitStart", &ComplicatedRotation::timeToWaitStart)
        .Field("timeToWaitEnd", &ComplicatedRotation::timeToWaitEnd)
        .Field("axis", &ComplicatedRotation::axis)
        .Field("degrees", &ComplicatedRotation::degrees)
        .Operation("StopMovement", &ComplicatedRotation::StopMovement);
}

void ComplicatedRotation::Start() {
    // Must come before Change, which compares the current angles with these to tell which end the
    // object is at.
    startRotation = transform().LocalEulerAngles();
    timeToRotate = engine().random().Int(0, 2) == 0 ? timeToRotateMinMax.x : timeToRotateMinMax.y;
    Change();
    StartSequence(Rotate());
}

void ComplicatedRotation::StopMovement() {
    StopAllSequences();
}

// With axis Y, a start at 0 and 90 degrees, the first target is 90. Once there, the angles differ
// from the start, so the next target is 90 - 90 = 0 and the rest is timeToWaitEnd.y.
void ComplicatedRotation::Change() {
    startRot = transform().LocalRotation();
    const engine::Vector3 euler = transform().LocalEulerAngles();
    float angle = 0.0F;
    engine::Vector3 unitAxis{0.0F};
    switch (axis) {
        case Axis::X:
            angle = euler.x;
            unitAxis = engine::kRight;
            break;
        case Axis::Y:
            angle = euler.y;
            unitAxis = engine::kUp;
            break;
        case Axis::Z:
            angle = euler.z;
            unitAxis = engine::kForward;
            break;
        // An axis value outside the enum leaves the target and the rest as they were.
        default:
            return;
    }
    // The target turns about this one axis only: any tilt about the other two is dropped.
    if (engine::SamePoint(euler, startRotation)) {
        targetRot = engine::AngleAxis(angle + static_cast<float>(degrees), unitAxis);
        timeToWait = timeToWaitStart.x;
    } else {
        targetRot = engine::AngleAxis(angle - static_cast<float>(degrees), unitAxis);
        timeToWait = timeToWaitEnd.y;
    }
}

engine::Sequence ComplicatedRotation::Rotate() {
    engine::Transform& own = transform();
    for (;;) {
        float t = 0.0F;
        // A duration of zero, below zero or NaN ends the sequence before any turn.
        if (!(t < timeToRotate)) {
            co_return;
        }
        while (t < timeToRotate) {
            own.SetLocalRotation(engine::Slerp(startRot, targetRot, t / timeToRotate));
            t += engine().time().DeltaTime();
            co_await engine::NextFrame{};
        }
        // The loop stops short of the full turn: at a duration of 1 and frames of 0.25, the last
        // blend is at 0.75. Setting the target closes that gap, and Change needs the final angles
        // to recognise the starting orientation.
        own.SetLocalRotation(targetRot);
        // Runs before the wait so that timeToWait belongs to the orientation just reached. The
        // rest chosen in Start is therefore replaced before use, and the first turn begins without
        // one.
        Change();
        co_await engine::WaitSeconds{timeToWait};
    }
}

void ComplicatedRotation::DumpState(nlohmann::json& out) const {
    out["timeToRotate"] = timeToRotate;
    out["timeToWait"] = timeToWait;
    out["startRotation"] = engine::FieldCodec<engine::Vector3>::Write(startRotation);
    out["targetRot"] = engine::FieldCodec<engine::Vector3>::Write(engine::ToEuler(targetRot));
}

}  // namespace level
