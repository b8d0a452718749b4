#include "player/PlayerMovement.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "level/Falling.hpp"
#include "level/LevelBuilder.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/services/Device.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "player/InputReader.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace player {

namespace {

using levelgen::DIRECTIONS;

// A swipe run starts at swipeSpeed and gains this factor over its first second.
constexpr float kSwipeAcceleration = 1.7F;
constexpr float kSwipeRampSeconds = 1.0F;
// The runner glides into the pan at this speed.
constexpr float kPanSpeed = 3.0F;
// A continued runner catches up at this multiple of swipeSpeed.
constexpr float kRespawnSpeedFactor = 2.0F;
constexpr float kDeathEventDelay = 0.75F;
constexpr int kDeathVibrationMs = 75;

}  // namespace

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
    transform().SetEulerAngles({0.0F, 90.0F - angle, 0.0F});
    rb = gameObject().GetComponent<engine::Rigidbody>();
    sphere_ = gameObject().GetComponent<engine::SphereCollider>();
    if (!rb) {
        engine().log().Error(gameObject().Path() +
                             ": PlayerMovement: no Rigidbody; the runner cannot move");
    }
    if (!inputReader) {
        inputReader = engine().FindFirst<InputReader>();
    }
    if (inputReader) {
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
    if (turnPositions.empty() || !rb) {
        return;
    }
    const engine::Vector3 target = turnPositions[static_cast<std::size_t>(curTurn)];
    rb->MovePosition(
        engine::MoveTowards(rb->position(), target, speed * engine().time().FixedDeltaTime()));
    if (engine::SamePoint(transform().Position(), target)) {
        ArriveAtTurnPoint();
    }
    const bool resting = curTurn >= static_cast<int>(turnPositions.size()) - 1 &&
                         engine::SamePoint(transform().Position(), target);
    SetRunning(speed > 0.0F && !resting);
}

void PlayerMovement::ArriveAtTurnPoint() {
    const bool last = curTurn >= static_cast<int>(turnPositions.size()) - 1;
    if (last) {
        // Still dead at the end of the road: come back here so the run can end in the pan.
        if (dead && continuing_) {
            Revive();
            StopMovement();
            if (panPassedWhileDead_) {
                Finish();
            }
        }
        return;
    }
    if (inputType != InputTypes::SWIPE) {
        if (dead && continuing_) {
            Revive();
            // It keeps running, and from here its speed follows the pointer again.
            Movement(held_ ? 1 : 0);
        }
        curTurn += 1;
        Turn();
        return;
    }
    if (dead && continuing_) {
        Revive();
        speed = 0.0F;
    }
    curTurn += 1;
    StopMovement();
    Turn();
}

void PlayerMovement::Revive() {
    dead = false;
    continuing_ = false;
    SetModelVisible(true);
    if (sphere_) {
        sphere_->isTrigger = false;
    }
}

void PlayerMovement::StartTap() {
    engine().log().Info("Нажали");
    held_ = true;
    // A dead runner waits for the player to continue; a finished one glides into the pan.
    if ((dead && !continuing_) || finished_) {
        return;
    }
    Movement(1);
}

void PlayerMovement::StopTap() {
    held_ = false;
    if ((dead && !continuing_) || finished_) {
        return;
    }
    Movement(0);
}

void PlayerMovement::Movement(int startOrEnd) {
    if (coroutine) {
        StopSequence(coroutine);
        coroutine = {};
    }
    coroutine = startOrEnd == 1 ? StartSequence(ChangeSpeed(speed, maxSpeed, timeToSpeedUp))
                                : StartSequence(ChangeSpeed(speed, 0.0F, timeToSpeedDown));
}

engine::Sequence PlayerMovement::ChangeSpeed(float start, float end, float time) {
    float elapsed = 0.0F;
    while (elapsed < time) {
        speed = engine::Lerp(start, end, elapsed / time);
        elapsed += engine().time().DeltaTime();
        co_await engine::NextFrame{};
    }
    if (end == 0.0F) {
        speed = 0.0F;
    }
}

void PlayerMovement::Swipe(DIRECTIONS direction) {
    if (dead || finished_ || (direction != DIRECTIONS::RIGHT && direction != DIRECTIONS::LEFT) ||
        coroutine || turnPositions.empty()) {
        return;
    }
    const engine::Vector3 target = turnPositions[static_cast<std::size_t>(curTurn)];
    const engine::Vector3 pos = transform().Position();
    if (target.x == pos.x) {
        return;
    }
    coroutine =
        StartSequence(ChangeSpeed(swipeSpeed, swipeSpeed * kSwipeAcceleration, kSwipeRampSeconds));
    if (curTurn == static_cast<int>(turnPositions.size()) - 1) {
        lastRunEvent.Raise(target);
    }
    SetRunning(true);
    if (target.x < pos.x) {
        SetMovementDirection(target.z < pos.z ? 3 : 4);
    } else {
        SetMovementDirection(target.z < pos.z ? 2 : 1);
    }
    last2swipes.x = last2swipes.y;
    last2swipes.y = static_cast<float>(engine().time().GameTime());
    swipedEvent.Raise();
}

void PlayerMovement::StopMovement() {
    if (coroutine) {
        StopSequence(coroutine);
        coroutine = {};
    }
    SetMovementDirection(0);
    SetRunning(false);
    speed = 0.0F;
}

void PlayerMovement::Turn() {
    // Both segments must be recorded: a lone record on the first segment, (-1, 0), would pass
    // the difference test by itself.
    if (last2obstacleRoads.x < 0 || curTurn != last2obstacleRoads.y + 1 ||
        last2obstacleRoads.y - last2obstacleRoads.x != 1) {
        return;
    }
    Burst(coolEffect.Get());
    last2obstacleRoads = {-1, -1};
}

void PlayerMovement::Burst(engine::GameObject* effect) {
    if (effect != nullptr) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

void PlayerMovement::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& object = other.gameObject();
    if (dead) {
        if (object.CompareTag("Pan")) {
            panPassedWhileDead_ = &other;
        }
        return;
    }
    if (object.CompareTag("Turn") && inputType != InputTypes::SWIPE) {
        Turn();
    }
    if (object.CompareTag("Pan") && !finished_) {
        Finish();
    }
    if (object.CompareTag("Ground")) {
        Death();
    }
}

void PlayerMovement::Finish() {
    finished_ = true;
    panPassedWhileDead_ = nullptr;
    finishEvent.Raise();
    StopMovement();
    const engine::Vector3 panPoint = turnPositions.empty()
                                         ? transform().Position()
                                         : turnPositions[static_cast<std::size_t>(curTurn)];
    if (!engine::SamePoint(panPoint, transform().Position())) {
        transform().LookAt(panPoint);
    }
    transform().Rotate({0.0F, 90.0F, 0.0F});
    const std::vector<engine::GameObject*> children = gameObject().Children();
    if (children.size() > 1) {
        children[1]->SetActive(false);
    }
    if (!children.empty()) {
        children[0]->SetParent(nullptr, true);
    }
    speed = kPanSpeed;
    if (animator) {
        animator->SetTrigger("Jump");
    }
    jumpedIntoPanEvent.Raise();
}

void PlayerMovement::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag("Pan") && panPassedWhileDead_ == &other) {
        panPassedWhileDead_ = nullptr;
    }
    if (!object.CompareTag("Break")) {
        return;
    }
    auto* block = object.GetComponentInParent<level::Falling>();
    if (block == nullptr) {
        engine().log().Warning(object.Path() +
                               ": a \"Break\" volume without a Falling block above it");
    } else {
        const float now = static_cast<float>(engine().time().GameTime());
        if (block->isObstacle && last2obstacleRoads.y != curTurn &&
            now - last2swipes.x < timeToCoolSwipe) {
            last2obstacleRoads.x = last2obstacleRoads.y;
            last2obstacleRoads.y = curTurn;
        }
        block->Fall();
    }
    oneBlockGone.Raise();
}

void PlayerMovement::OnCollisionEnter(const engine::Collision& collision) {
    if (dead || collision.tag != "Ground") {
        return;
    }
    engine().log().Info("Death from " + collision.name);
    Death();
}

void PlayerMovement::Death() {
    if (const std::size_t listeners = deathEvent.ListenerCount(); listeners > 0) {
        engine().log().Info(gameObject().Path() +
                            ": deathEvent listeners: " + std::to_string(listeners));
    }
    StartSequence(DelayedDeathEvent(kDeathEventDelay));
    StopMovement();
    if (session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get()) {
        session->Death();
    }
    dead = true;
    continuing_ = false;
    Burst(deathAnimation.Get());
    SetModelVisible(false);
    if (sphere_) {
        sphere_->isTrigger = true;
    }
    if (engine().prefs().GetInt("Vibration", 0) == 1) {
        engine().device().Vibrate(kDeathVibrationMs);
    }
}

engine::Sequence PlayerMovement::DelayedDeathEvent(float delay) {
    co_await engine::WaitSeconds{delay};
    deathEvent.Raise();
}

void PlayerMovement::Respawn() {
    if (!dead) {
        engine().log().Warning(gameObject().Path() +
                               ": Respawn of a runner that is alive; ignored");
        return;
    }
    continuing_ = true;
    SetModelVisible(true);
    speed = kRespawnSpeedFactor * swipeSpeed;
    if (deathAnimation) {
        deathAnimation->SetActive(false);
    }
}

void PlayerMovement::SetTurnPositions(const std::vector<engine::Vector3>& positions) {
    curTurn = 0;
    turnPositions.insert(turnPositions.end(), positions.begin(), positions.end());
}

void PlayerMovement::SetModelVisible(bool visible) {
    if (!tomato) {
        return;
    }
    // The model is several shapes; all of them go and come back together.
    std::vector<engine::GameObject*> pending{tomato.Get()};
    while (!pending.empty()) {
        engine::GameObject* object = pending.back();
        pending.pop_back();
        for (engine::MeshRenderer* renderer : object->GetComponents<engine::MeshRenderer>()) {
            renderer->SetEnabled(visible);
        }
        pending.insert(pending.end(), object->Children().begin(), object->Children().end());
    }
}

void PlayerMovement::SetMovementDirection(int value) {
    if (animator) {
        animator->SetInteger("MovementDirection", value);
    }
}

// Hold mode never sets a direction, so the running look follows this parameter in both modes.
void PlayerMovement::SetRunning(bool running) {
    if (animator) {
        animator->SetInteger("Running", running ? 1 : 0);
    }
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
    if (camera == nullptr) {
        return;
    }
    const engine::Vector3 screen = camera->WorldToScreenPoint(transform().Position());
    object["screenPoint"] = {screen.x, camera->ScreenSize().y - screen.y};
}

}  // namespace player
