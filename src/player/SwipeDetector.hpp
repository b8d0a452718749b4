#pragma once

#include <nlohmann/json_fwd.hpp>

#include "levelgen/Directions.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"

namespace engine {
class Input;
}

namespace player {

using levelgen::DIRECTIONS;

// Watches one press-drag-release gesture at a time and reports a sideways swipe the moment the
// pointer has travelled far enough, whether or not it has been let go.
class SwipeDetector : public engine::Component {
public:
    engine::Vector2 fp{0.0F};  // where the current gesture began, in pixels
    engine::Vector2 lp{0.0F};  // the gesture's latest position
    DIRECTIONS swipeDirection = DIRECTIONS::NONE;
    float dragDistance = 0.0F;     // sideways travel a gesture must exceed
    bool androidOrEditor = false;  // read fingers (true) or the mouse (false)
    bool firstTouch = false;       // a gesture has begun and not yet swiped

    // The threshold is 5 % of the screen width at creation; a later resize keeps it.
    void Awake() override;
    void DumpState(nlohmann::json& out) const override;

    DIRECTIONS DetectSwipe();
    DIRECTIONS SwipeWithTouches();
    DIRECTIONS SwipeWithMouse();
    DIRECTIONS SwipeProcess() const;
    float HorizontalMoveDistance() const;
    DIRECTIONS DetectDirection() const;

private:
    const engine::Input& Input() const;
    void BeginGesture(engine::Vector2 at);
    void Follow(engine::Vector2 at);
};

}  // namespace player
