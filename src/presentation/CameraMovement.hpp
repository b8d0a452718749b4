#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"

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

    void DumpState(nlohmann::json& out) const override;

private:
    engine::Camera* OwnCamera() const;
    bool finishing_ = false;
};

}  // namespace presentation
