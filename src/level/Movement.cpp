/*
 * Drives an object up and down by alternating two steps: Change prepares a leg and Move plays it
 * frame by frame. Start draws the fall, raise and rest times once, so an object keeps its rhythm
 * for life. Change must run before Move starts, because Move reads the leg time, target and
 * acceleration it leaves behind.
 */
#include "level/Movement.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"

namespace level {

void Movement::Reflect(engine::TypeBuilder<Movement>& type) {
    type.Field("timeToFall", &Movement::timeToFall)
        .Field("timeToRaise", &Movement::timeToRaise)
        .Field("timeToWaitUp", &Movement::timeToWaitUp)
        .Field("timeToWaitDown", &Movement::timeToWaitDown)
        .Field("height", &Movement::height)
        .Field("startPos", &Movement::startPos)
        .Operation("StopMovement", &Movement::StopMovement);
}

void Movement::Start() {
    // Two starts out of three take the second leg length, so neighbouring presses drift apart.
    engine::Random& random = engine().random();
    fallTime = random.Int(0, 3) == 0 ? timeToFall.x : timeToFall.y;
    raiseTime = random.Int(0, 3) == 0 ? timeToRaise.x : timeToRaise.y;
    waitUpTIme = random.Float(timeToWaitUp.x, timeToWaitUp.y);
    waitDownTIme = random.Float(timeToWaitDown.x, timeToWaitDown.y);
    Change();
    StartSequence(Move());
}

void Movement::StopMovement() {
    StopAllSequences();
}

void Movement::Change() {
    distance = 0.0F;
    acceleration = 0.0F;
    // At start timeToMove is still 0 on this path, so Move ends at once.
    if (startPos != Dir::UP && startPos != Dir::DOWN) {
        engine().log().Warning("Movement on " + gameObject().Path() + ": startPos " +
                               std::string(engine::EnumName(startPos)) + " makes no motion");
        return;
    }
    const engine::Vector3 here = transform().LocalPosition();
    // startPos is flipped here, so from now on it names the end this leg heads for. timeToWait
    // belongs to the end being left: Move calls Change on arrival and then rests there. The very
    // first leg therefore starts without a rest.
    if (startPos == Dir::UP) {
        timeToMove = fallTime;
        targetPosition = here + engine::Vector3(0.0F, -height, 0.0F);
        timeToWait = waitUpTIme;
        startPos = Dir::DOWN;
    } else {
        timeToMove = raiseTime;
        targetPosition = here + engine::Vector3(0.0F, height, 0.0F);
        timeToWait = waitDownTIme;
        startPos = Dir::UP;
    }
    // A leg of no length would divide by zero; the sequence ends on it and the object stays.
    if (!(timeToMove > 0.0F)) {
        engine().log().Warning("Movement on " + gameObject().Path() + ": leg time " +
                               engine::detail::DescribeNumber(timeToMove) +
                               " s, the object stays still");
        return;
    }
    // Covers height from rest in timeToMove: a height of 3 in 2 s gives 2 * 3 / 2 / 2 = 1.5 units
    // per second squared.
    acceleration = 2.0F * height / timeToMove / timeToMove;
}

engine::Sequence Movement::Move() {
    engine::Transform& own = transform();
    for (;;) {
        float t = 0.0F;
        if (!(t < timeToMove)) {
            co_return;
        }
        while (t < timeToMove) {
            own.SetLocalPosition(
                engine::MoveTowards(own.LocalPosition(), targetPosition, distance));
            const float delta = engine().time().DeltaTime();
            t += delta;
            // distance is the step for one frame, not the way covered so far. At 1.5 units per
            // second squared and 0.1 s frames it grows by 0.015 a frame, and 20 frames add up to
            // about 2.85 of 3 units.
            distance += acceleration * delta * delta;
            co_await engine::NextFrame{};
        }
        // Closes the gap the frame steps leave. Change measures the next target from this
        // position, so without it the end points would drift.
        own.SetLocalPosition(targetPosition);
        Change();
        co_await engine::WaitSeconds{timeToWait};
    }
}

void Movement::DumpState(nlohmann::json& out) const {
    out["fallTime"] = fallTime;
    out["raiseTime"] = raiseTime;
    out["waitUpTIme"] = waitUpTIme;
    out["waitDownTIme"] = waitDownTIme;
    out["timeToMove"] = timeToMove;
    out["targetPosition"] = engine::FieldCodec<engine::Vector3>::Write(targetPosition);
    out["timeToWait"] = timeToWait;
    out["acceleration"] = acceleration;
    out["distance"] = distance;
}

}  // namespace level
