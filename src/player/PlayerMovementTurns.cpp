// What happens at a turn point: the runner stops there in swipe mode or runs on in hold mode,
// a continued runner comes back to life, and quick swipes past obstacles light the cool effect.
#include "player/PlayerMovement.hpp"

#include "platform/core/Engine.hpp"

namespace player {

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

}  // namespace player
