#pragma once

#include <vector>

#include "levelgen/Directions.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"
#include "session/InputTypes.hpp"
#include "session/LevelParts.hpp"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace player {

class InputReader;
using session::InputTypes;

// The runner. It carries the character from turn point to turn point, decides what its
// contacts mean, and raises the events the rest of the level listens to; it knows nothing of
// who listens.
class PlayerMovement : public engine::Component, public session::RunnerControls {
public:
    engine::Ref<InputReader> inputReader;
    float defaultSpeed = 0.0F;
    float maxSpeed = 0.0F;
    float timeToSpeedUp = 0.0F;
    float timeToSpeedDown = 0.0F;
    float speed = 0.0F;
    float angle = 0.0F;
    engine::Ref<engine::Rigidbody> rb;
    // The runner entered the pan's volume.
    engine::Event<> finishEvent;
    // The runner has turned and jumps into the pan: the stage is won, the screens take over.
    engine::Event<> jumpedIntoPanEvent;
    engine::Event<> deathEvent;
    // A swipe that set the runner going; a swipe the runner ignores raises nothing.
    engine::Event<> swipedEvent;
    // A swipe sent the runner on its last run, to the pan at this point.
    engine::Event<engine::Vector3> lastRunEvent;
    engine::SequenceHandle coroutine;
    float swipeSpeed = 0.0F;
    InputTypes inputType = InputTypes::SWIPE;
    std::vector<engine::Vector3> turnPositions;
    int curTurn = 0;
    bool dead = false;
    engine::Ref<engine::GameObject> deathAnimation;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> tomato;
    engine::Event<> oneBlockGone;
    engine::Vector2Int last2obstacleRoads{-1, -1};
    float timeToCoolSwipe = 0.0F;
    engine::Vector2 last2swipes{0.0F, 0.0F};
    engine::Ref<engine::GameObject> coolEffect;

    static void Reflect(engine::TypeBuilder<PlayerMovement>& type);

    // Registers with the session and takes the turn points of the level builder that names this
    // object its player: both happen before the level is built.
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Hold mode: the reader's tap and release.
    void StartTap();
    void StopTap();
    // 1 ramps the speed up to maxSpeed, anything else down to 0, from the current speed.
    void Movement(int startOrEnd);
    engine::Sequence ChangeSpeed(float start, float end, float time);
    // Swipe mode: one accepted swipe runs the current segment.
    void Swipe(levelgen::DIRECTIONS direction);
    void StopMovement();
    // Lights the cool effect when quick swipes passed obstacles on the last two segments.
    void Turn();
    void Death();
    engine::Sequence DelayedDeathEvent(float delay);
    // The player continues after a death: the runner shows again and runs on, still dead,
    // until it reaches the next turn point.
    void Respawn() override;

    void InputType(InputTypes type) override { inputType = type; }
    // Appends the points of a freshly built stage and heads for the first one.
    void SetTurnPositions(const std::vector<engine::Vector3>& positions);

    bool Continuing() const { return continuing_; }
    bool Finished() const { return finished_; }

    void DumpState(nlohmann::json& out) const override;
    // The runner's place in the window, [x, y] in pixels from the top-left corner.
    void DumpObjectState(nlohmann::json& object) const override;

private:
    void MovementStep();
    void ArriveAtTurnPoint();
    void Revive();
    void Finish();
    void Burst(engine::GameObject* effect);
    void SetModelVisible(bool visible);
    void SetMovementDirection(int value);
    void SetRunning(bool running);

    engine::Ref<engine::SphereCollider> sphere_;
    // Respawn was called and the runner has not come back to life yet.
    bool continuing_ = false;
    // The pointer is held (hold mode), so a revived runner knows which ramp to take.
    bool held_ = false;
    bool finished_ = false;
    // A pan volume entered while dead: the runner lands in it once it comes back to life.
    engine::Ref<engine::Collider> panPassedWhileDead_;
};

}  // namespace player
