/*
 * Moves the runner along a list of turn points, one fixed step at a time, and connects it to the
 * session, the level builder and the input reader. Awake subscribes to the builder's turn points,
 * and Start finds the physics parts and subscribes to input. Each fixed step then moves the body
 * towards the current point, handles arrival and updates the running state. The rest writes the
 * runner's state out as JSON.
 */
#include "player/PlayerMovement.hpp"

#include <nlohmann/json.hpp>

#include "level/LevelBuilder.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/Log.hpp"
#include "player/InputReader.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace player {

namespace {

using levelgen::DIRECTIONS;

}  // namespace

// Only settings and references are registered as fields; run state such as speed, curTurn and dead
// is left out. The operations make the listed methods available by name.
void PlayerMovement::Reflect(engine::TypeBuilder<PlayerMovement>& type) {
    type.Field("inputReader", &PlayerMovement::inputReader)
        .Field("defaultSpeed", &PlayerMovement::defaultSpeed)
        .Field("maxSpeed", &PlayerMovement::maxSpeed, engine::AtLeast(0))
        .Field("timeToSpeedUp", &PlayerMovement::timeToSpeedUp, engine::AtLeast(0))
        .Field("timeToSpeedDown", &PlayerMovement::timeToSpeedDown, engine::AtLeast(0))
        .Field("angle", &PlayerMovement::angle)
        .Field("swipeSpeed", &PlayerMovement::swipeSpeed, engine::AtLeast(0))
        .Field("inputType", &PlayerMovement::inputType)
        .Field("deathAnimation", &PlayerMovement::deathAnimation)
        .Field("animator", &PlayerMovement::animator)
        .Field("tomato", &PlayerMovement::tomato)
        .Field("timeToCoolSwipe", &PlayerMovement::timeToCoolSwipe, engine::AtLeast(0))
        .Field("coolEffect", &PlayerMovement::coolEffect)
        .Operation("StartTap", &PlayerMovement::StartTap)
        .Operation("StopTap", &PlayerMovement::StopTap)
        .Operation("StopMovement", &PlayerMovement::StopMovement)
        .Operation("Death", &PlayerMovement::Death)
        .Operation("Respawn", &PlayerMovement::Respawn);
}

void PlayerMovement::Awake() {
    if (session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get()) {
        session->runner.Set(*this, *this);
    }
    if (auto* builder = engine().FindFirst<level::LevelBuilder>()) {
        // A builder with no player assigned takes this object. If it names another object, this
        // runner does not subscribe and gets no turn points from it.
        if (!builder->player) {
            builder->player = &gameObject();
        }
        if (builder->player == &gameObject()) {
            builder->turnPointsBuilt.Subscribe(
                *this, [this](const auto& points) { SetTurnPositions(points); });
        }
    }
}

void PlayerMovement::Start() {
    // The yaw is measured back from 90 degrees: an angle of 30 turns the runner to 60.
    transform().SetEulerAngles({0.0F, 90.0F - angle, 0.0F});
    rb = gameObject().GetComponent<engine::Rigidbody>();
    sphere_ = gameObject().GetComponent<engine::SphereCollider>();
    // Start carries on without a body, and MovementStep then returns early on every step.
    if (!rb) {
        engine().log().Error(gameObject().Path() +
                             ": PlayerMovement: no Rigidbody; the runner cannot move");
    }
    if (!inputReader) {
        inputReader = engine().FindFirst<InputReader>();
    }
    if (inputReader) {
        // All three events are subscribed whatever the input mode, since the mode can change later
        // through InputType.
        inputReader->tapEvent.Subscribe(*this, [this] { StartTap(); });
        inputReader->untapEvent.Subscribe(*this, [this] { StopTap(); });
        inputReader->swipe.Subscribe(*this, [this](DIRECTIONS direction) { Swipe(direction); });
    } else {
        engine().log().Warning(gameObject().Path() +
                               ": PlayerMovement: no InputReader in the scene; no input reaches "
                               "the runner");
    }
    dead = false;
    last2obstacleRoads = {-1, -1};
}

void PlayerMovement::FixedUpdate() {
    MovementStep();
}

void PlayerMovement::MovementStep() {
    // An empty list must stop here, because curTurn starts at 0 and would index past its end.
    if (turnPositions.empty() || !rb) {
        return;
    }
    const engine::Vector3 target = turnPositions[static_cast<std::size_t>(curTurn)];
    // The step length is speed times the fixed step: at speed 5 and a step of 0.02 seconds, 0.1
    // units.
    rb->MovePosition(
        engine::MoveTowards(rb->position(), target, speed * engine().time().FixedDeltaTime()));
    // Arrival is judged by the transform, while the move above goes through the rigid body.
    if (engine::SamePoint(transform().Position(), target)) {
        ArriveAtTurnPoint();
    }
    // The runner rests only at the last point: with five points, curTurn must be at least 4.
    // target is the copy taken before arrival was handled, and curTurn is read again here. At rest
    // the running state is off even if speed is still above 0.
    const bool resting = curTurn >= static_cast<int>(turnPositions.size()) - 1 &&
                         engine::SamePoint(transform().Position(), target);
    SetRunning(speed > 0.0F && !resting);
}

void PlayerMovement::SetTurnPositions(const std::vector<engine::Vector3>& positions) {
    curTurn = 0;
    turnPositions.insert(turnPositions.end(), positions.begin(), positions.end());
}

void PlayerMovement::DumpState(nlohmann::json& out) const {
    out["turnPositions"] = engine::FieldCodec<std::vector<engine::Vector3>>::Write(turnPositions);
    out["curTurn"] = curTurn;
    out["speed"] = speed;
    out["dead"] = dead;
    out["continuing"] = continuing_;
    out["finished"] = finished_;
    out["last2obstacleRoads"] = {last2obstacleRoads.x, last2obstacleRoads.y};
    out["last2swipes"] = {last2swipes.x, last2swipes.y};
}

void PlayerMovement::DumpObjectState(nlohmann::json& object) const {
    const engine::Camera* camera = engine::Camera::Main(engine());
    // Without a main camera the object gets no screenPoint entry at all.
    if (camera == nullptr) {
        return;
    }
    const engine::Vector3 screen = camera->WorldToScreenPoint(transform().Position());
    // Subtracting from the screen height flips the y axis: on a screen 1080 high, a y of 200 is
    // written as 880.
    object["screenPoint"] = {screen.x, camera->ScreenSize().y - screen.y};
}

}  // namespace player
