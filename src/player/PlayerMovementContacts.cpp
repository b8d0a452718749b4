// What the runner's contacts mean: a turn volume, the pan, a lethal object, a road block left
// behind.
#include "player/PlayerMovement.hpp"

#include "level/Falling.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/services/Log.hpp"

namespace player {

void PlayerMovement::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& object = other.gameObject();
    // A dead runner reacts to nothing but the pan, which is only remembered here;
    // ArriveAtTurnPoint calls Finish from that note if the continued runner reaches the end of the
    // road still touching it.
    if (dead) {
        if (object.CompareTag("Pan")) {
            panPassedWhileDead_ = &other;
        }
        return;
    }
    if (object.CompareTag("Turn") && inputType != InputTypes::SWIPE) {
        Turn();
    }
    // Finish sets finished_, so touching the pan again does not raise its events twice.
    if (object.CompareTag("Pan") && !finished_) {
        Finish();
    }
    if (object.CompareTag("Ground")) {
        Death();
    }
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
        // The older of the last two swipes must still be recent, and a segment counts once however
        // many obstacle blocks it has. From (-1, -1), obstacles on segments 3 and 4 give (-1, 3),
        // then (3, 4), which Turn accepts once curTurn is 5.
        if (block->isObstacle && last2obstacleRoads.y != curTurn &&
            now - last2swipes.x < timeToCoolSwipe) {
            last2obstacleRoads.x = last2obstacleRoads.y;
            last2obstacleRoads.y = curTurn;
        }
        block->Fall();
    }
    // Raised for every "Break" volume left behind, even one with no Falling block.
    oneBlockGone.Raise();
}

void PlayerMovement::OnCollisionEnter(const engine::Collision& collision) {
    if (dead || collision.tag != "Ground") {
        return;
    }
    engine().log().Info("Death from " + collision.name);
    Death();
}

}  // namespace player
