#include "presentation/CameraMovement.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/Log.hpp"

namespace presentation {

namespace {

constexpr float kZoomStep = 10.0F;
// The scene's size is set for a 16:9 portrait screen: height / width = 16 / 9.
constexpr float kSixteenth = 0.0625F;
constexpr float kNine = 9.0F;

// The finish shot's progress; a shot of no duration is over at once.
float Progress(float elapsed, float duration) {
    return duration > 0.0F ? elapsed / duration : 1.0F;
}

}  // namespace

void CameraMovement::Reflect(engine::TypeBuilder<CameraMovement>& type) {
    type.Field("player", &CameraMovement::player)
        .Field("panOffset", &CameraMovement::panOffset)
        .Field("finishAnimationTime", &CameraMovement::finishAnimationTime, engine::AtLeast(0))
        .Field("finishOrthographicSize", &CameraMovement::finishOrthographicSize,
               engine::AtLeast(0))
        .Operation("ZoomIn", &CameraMovement::ZoomIn)
        .Operation("ZoomOut", &CameraMovement::ZoomOut);
}

engine::Camera* CameraMovement::OwnCamera() const {
    engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (camera == nullptr) {
        engine().log().Warning(gameObject().Path() + ": CameraMovement: the object has no Camera");
    }
    return camera;
}

float CameraMovement::FitToScreen(float halfHeight, int width, int height) {
    if (width <= 0 || height <= 0) {
        return halfHeight;
    }
    if (height / width == 1) {
        return halfHeight;
    }
    const float aspect = static_cast<float>(height) / static_cast<float>(width);
    return halfHeight * (aspect * kSixteenth * kNine);
}

void CameraMovement::Start() {
    if (!player) {
        return;
    }
    offset = transform().Position() - player->transform().Position();
    const engine::Input* input = engine().System<engine::Input>();
    engine::Camera* camera = OwnCamera();
    if (input != nullptr && camera != nullptr) {
        const engine::Vector2Int screen = input->ScreenSize();
        camera->halfHeight = FitToScreen(camera->halfHeight, screen.x, screen.y);
    }
}

void CameraMovement::Update() {
    if (player) {
        transform().SetPosition(player->transform().Position() + offset);
    }
}

void CameraMovement::ZoomIn() {
    if (engine::Camera* camera = OwnCamera(); camera != nullptr && camera->halfHeight > kZoomStep) {
        camera->halfHeight -= kZoomStep;
    }
}

void CameraMovement::ZoomOut() {
    if (engine::Camera* camera = OwnCamera()) {
        camera->halfHeight += kZoomStep;
    }
}

void CameraMovement::FinishAnimation(const engine::Vector3& panPos) {
    player = nullptr;
    // One shot at a time: a second call starts over from where the camera is.
    StopAllSequences();
    StartSequence(MoveToPanAndRotate(panPos));
}

engine::Sequence CameraMovement::MoveToPanAndRotate(engine::Vector3 panPosition) {
    engine::Camera* camera = OwnCamera();
    if (camera == nullptr) {
        co_return;
    }
    finishing_ = true;
    const engine::Ref<engine::Camera> cameraRef(camera);
    const engine::Vector3 panPositionWithOffset = panPosition + panOffset;
    const engine::Quaternion targetRotation =
        engine::LookRotation(panPosition - transform().Position());
    const engine::Quaternion startRotation = transform().Rotation();
    const float startOthographicSize = camera->halfHeight;
    float deltaTime = 0.0F;
    // The camera no longer moves, so this runs until the scene is replaced; the rotation reads
    // the elapsed time before this frame's delta is added, a frame behind the size.
    while (cameraRef && !engine::SamePoint(transform().Position(), panPositionWithOffset)) {
        transform().SetRotation(
            engine::Slerp(startRotation, targetRotation, Progress(deltaTime, finishAnimationTime)));
        deltaTime += engine().time().DeltaTime();
        cameraRef->halfHeight = engine::Lerp(startOthographicSize, finishOrthographicSize,
                                             Progress(deltaTime, finishAnimationTime));
        co_await engine::NextFrame{};
    }
}

void CameraMovement::DumpState(nlohmann::json& out) const {
    out["offset"] = engine::FieldCodec<engine::Vector3>::Write(offset);
    out["following"] = static_cast<bool>(player);
    out["finishing"] = finishing_;
}

}  // namespace presentation
