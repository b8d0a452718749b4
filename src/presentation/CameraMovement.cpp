#include "presentation/CameraMovement.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/common.hpp>

#include "level/LevelBuilder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/Log.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/PlayerMovement.hpp"
#include "presentation/RoadAhead.hpp"

namespace presentation {

namespace {

constexpr float kZoomStep = 10.0F;
// The scene's size is set for a 16:9 portrait screen: height / width = 16 / 9.
constexpr float kSixteenth = 0.0625F;
constexpr float kNine = 9.0F;
// A road block's side, in world units.
constexpr float kBlock = 1.0F;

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
    // A landscape screen keeps the size too: its extra width shows more road beside the runner
    // instead of cutting the height the road ahead needs.
    if (height / width <= 1) {
        return halfHeight;
    }
    const float aspect = static_cast<float>(height) / static_cast<float>(width);
    return halfHeight * (aspect * kSixteenth * kNine);
}

void CameraMovement::Start() {
    if (!player) {
        return;
    }
    if (auto* runner = player->GetComponent<player::PlayerMovement>()) {
        runner->lastRunEvent.Subscribe(*this,
                                       [this](engine::Vector3 pan) { FinishAnimation(pan); });
    }
    offset = transform().Position() - player->transform().Position();
    roadStart_ = player->transform().Position();
    const engine::Input* input = engine().System<engine::Input>();
    engine::Camera* camera = OwnCamera();
    if (input != nullptr && camera != nullptr) {
        const engine::Vector2Int screen = input->ScreenSize();
        camera->halfHeight = FitToScreen(camera->halfHeight, screen.x, screen.y);
        fittedFor_ = screen;
    }
}

void CameraMovement::Update() {
    if (!player) {
        return;
    }
    if (const engine::Input* input = engine().System<engine::Input>()) {
        FollowScreen(input->ScreenSize());
    }
    transform().SetPosition(player->transform().Position() + offset);
    transform().SetPosition(transform().Position() + Framing());
    transform().SetPosition(transform().Position() + LookAhead());
}

void CameraMovement::FollowScreen(engine::Vector2Int screen) {
    const bool resized = screen != fittedFor_;
    if (!resized && framed_) {
        return;
    }
    engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (resized && camera != nullptr && fittedFor_.x > 0 && fittedFor_.y > 0) {
        camera->halfHeight *=
            FitToScreen(1.0F, screen.x, screen.y) / FitToScreen(1.0F, fittedFor_.x, fittedFor_.y);
    }
    fittedFor_ = screen;
    // Taken once per window shape, so the HUD hiding at the finish does not jolt the view.
    clear_ = engine::PixelRect{{0.0F, 0.0F}, engine::Vector2(screen)};
    if (auto* ui = engine().System<engine::UiSystem>()) {
        clear_ = ui->ClearArea();
    }
    framed_ = true;
}

engine::Vector3 CameraMovement::Framing() const {
    const engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (camera == nullptr || !framed_) {
        return engine::Vector3(0.0F);
    }
    const engine::Vector2 windowCentre = camera->ScreenSize() * 0.5F;
    // Any depth will do: the view is orthographic.
    const engine::Vector3 atWindowCentre =
        camera->ScreenToWorldPoint({windowCentre.x, windowCentre.y, 0.5F});
    const engine::Vector2 clearCentre = clear_.position + clear_.size * 0.5F;
    const engine::Vector3 atClearCentre =
        camera->ScreenToWorldPoint({clearCentre.x, clearCentre.y, 0.5F});
    return atWindowCentre - atClearCentre;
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

engine::Vector3 CameraMovement::LookAhead() const {
    const engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    const auto* runner = player ? player->GetComponent<player::PlayerMovement>() : nullptr;
    if (camera == nullptr || runner == nullptr || !framed_) {
        return engine::Vector3(0.0F);
    }
    const RoadAhead ahead =
        RoadAhead::Of(*runner, engine().FindFirst<level::LevelBuilder>(), roadStart_);
    if (ahead.points.empty()) {
        return engine::Vector3(0.0F);
    }
    // Half a block of room inside the clear area, so a block is seen whole and not just its
    // centre.
    const float pixelsPerUnit = camera->ScreenSize().y / (2.0F * camera->halfHeight);
    const engine::Vector2 margin =
        glm::min(engine::Vector2(0.5F * kBlock * pixelsPerUnit), clear_.size * 0.25F);
    const engine::Vector2 low = clear_.position + margin;
    const engine::Vector2 high = clear_.Max() - margin;
    const auto onScreen = [&](const engine::Vector3& world) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        return engine::Vector2(screen.x, screen.y);
    };
    // The runner first, then the road in order: when the whole stretch cannot fit, the
    // nearest part of it that does is what counts.
    std::vector<engine::Vector3> points{runner->transform().Position()};
    points.insert(points.end(), ahead.points.begin(), ahead.points.end());
    engine::Vector2 from(-std::numeric_limits<float>::max());
    engine::Vector2 to(std::numeric_limits<float>::max());
    for (const engine::Vector3& point : points) {
        const engine::Vector2 at = onScreen(point);
        const engine::Vector2 pointFrom = glm::max(from, low - at);
        const engine::Vector2 pointTo = glm::min(to, high - at);
        if (pointFrom.x > pointTo.x || pointFrom.y > pointTo.y) {
            break;
        }
        from = pointFrom;
        to = pointTo;
    }
    // The smallest move on screen that brings them in, then the view's move that makes it.
    const engine::Vector2 move = glm::clamp(engine::Vector2(0.0F), from, to);
    const engine::Vector2 centre = camera->ScreenSize() * 0.5F;
    return camera->ScreenToWorldPoint({centre.x, centre.y, 0.5F}) -
           camera->ScreenToWorldPoint({centre.x + move.x, centre.y + move.y, 0.5F});
}

void CameraMovement::DumpState(nlohmann::json& out) const {
    out["offset"] = engine::FieldCodec<engine::Vector3>::Write(offset);
    out["following"] = static_cast<bool>(player);
    out["finishing"] = finishing_;
}

}  // namespace presentation
