#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/render/RenderTypes.hpp"

namespace engine {
class Camera;
}

namespace presentation {

// The camera rig: fits the orthographic size to the screen once, keeps a fixed offset from the
// runner, zooms in steps, and plays the finish shot that turns to look at the pan.
class CameraMovement : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    engine::Vector3 offset{0.0F};
    engine::Vector3 panOffset{5.0F, 10.0F, 5.0F};
    float finishAnimationTime = 1.0F;
    float finishOrthographicSize = 7.0F;

    static void Reflect(engine::TypeBuilder<CameraMovement>& type);

    void Start() override;
    void Update() override;

    // Zoom steps of 10 units of half-height, for the zoom buttons.
    void ZoomIn();
    void ZoomOut();

    // Stops following and turns towards the point above the pan; the runner calls it on the
    // swipe that starts its last run.
    void FinishAnimation(const engine::Vector3& panPos);
    engine::Sequence MoveToPanAndRotate(engine::Vector3 panPosition);

    // The orthographic half-height scaled for a screen, relative to a 16:9 portrait one.
    static float FitToScreen(float halfHeight, int width, int height);
    // How far the followed view moves so that what it frames at the window's centre sits at
    // the centre of the clear area instead (the window less the HUD and the banner).
    engine::Vector3 Framing() const;
    // The smallest move of the view along the road that brings the runner and the stretch of
    // road ahead of it into the clear area; nothing when they are in it already.
    engine::Vector3 LookAhead() const;

    void DumpState(nlohmann::json& out) const override;

private:
    engine::Camera* OwnCamera() const;
    // Fits the size again when the window changes shape, keeping the zoom the player chose.
    void FollowScreen(engine::Vector2Int screen);
    bool finishing_ = false;
    bool framed_ = false;
    engine::Vector2Int fittedFor_{0, 0};
    engine::PixelRect clear_;
    engine::Vector3 roadStart_{0.0F};
};

}  // namespace presentation
