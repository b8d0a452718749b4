/*
 * Records each frame into a draw list and replays that list on the real backend only when the
 * screen has to change. Render has Record fill next_, compares it with shown_, the list last
 * replayed, and swaps the two when it draws. Meshes are registered up front and pictures on first
 * use, straight with the backend, so recorded lists carry real handles. Track and Untrack keep the
 * list of renderers that Record walks.
 */
#include "platform/render/RenderSystem.hpp"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/FrameBatches.hpp"
#include "platform/render/ImageFile.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/ui/UiSystem.hpp"

namespace engine {

RenderSystem::RenderSystem(Engine& engine, RenderBackend& backend, std::filesystem::path iconsDir,
                           std::function<glm::ivec2()> viewport, DiagnosticSink sink)
    : engine_(engine),
      backend_(backend),
      iconsDir_(std::move(iconsDir)),
      viewport_(std::move(viewport)),
      sink_(OrStderr(std::move(sink))) {
    // The shape's enum value is its index in meshes_ and meshBounds_, so values must stay below
    // their size of 8. Every name in the table needs a mesh, since the result is dereferenced
    // unchecked.
    for (const auto& [name, shape] : EnumNames<MeshShape>::kNames) {
        const MeshData mesh = *MakeMeshByName(name);
        const auto slot = static_cast<std::size_t>(shape);
        meshes_[slot] = backend_.RegisterMesh(mesh);
        LocalBounds& bounds = meshBounds_[slot];
        // Starting from a real vertex replaces the default half-unit box, which would otherwise
        // keep the bounds of a smaller mesh too large. The mesh needs at least one vertex.
        bounds.min = bounds.max = mesh.vertices.front().position;
        for (const Vertex& vertex : mesh.vertices) {
            bounds.min = glm::min(bounds.min, vertex.position);
            bounds.max = glm::max(bounds.max, vertex.position);
        }
    }
    // Renderers already running when the system arrives.
    for (const MeshRenderer* renderer : engine_.FindAll<MeshRenderer>()) {
        if (renderer->IsActiveAndEnabled()) {
            renderers_.push_back(renderer);
        }
    }
}

void RenderSystem::Track(const MeshRenderer& renderer) {
    // A renderer listed twice would be drawn twice, so one that is already present keeps its
    // place.
    if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end()) {
        renderers_.push_back(&renderer);
    }
}

void RenderSystem::Untrack(const MeshRenderer& renderer) {
    // Record dereferences these pointers, so a renderer has to leave the list before it is
    // destroyed.
    std::erase(renderers_, &renderer);
}

void RenderSystem::SetSkipping(bool skipping) {
    // Only the change from skipping to not skipping asks for a frame. A request made while
    // skipping also survives, because Render returns before clearing it.
    frameRequested_ = frameRequested_ || (skipping_ && !skipping);
    skipping_ = skipping;
}

void RenderSystem::Render() {
    if (skipping_) {
        drewLastFrame_ = false;
        return;
    }
    DrawListRecorder recorder(backend_, next_);
    Record(recorder);
    // Called outside the condition below: short-circuiting there could leave lastInput_ behind and
    // cost an extra frame later.
    const bool acted = PlayerActed();
    drewLastFrame_ = !restingAllowed_ || frameRequested_ || acted || next_ != shown_;
    frameRequested_ = false;
    if (drewLastFrame_) {
        // When the screen rests, shown_ stays as it was, so the next comparison is still against
        // what was last drawn.
        std::swap(shown_, next_);
        shown_.Replay(backend_);
    }
}

bool RenderSystem::PlayerActed() {
    const Input* input = engine_.System<Input>();
    if (input == nullptr || input->Frame() == lastInput_) {
        return false;
    }
    lastInput_ = input->Frame();
    return true;
}

void RenderSystem::Record(RenderBackend& backend) {
    const glm::ivec2 viewport = viewport_();
    const glm::vec2 pixels(viewport);
    const SceneView view = MainCameraView(engine_, pixels);
    const glm::mat4 viewMatrix = ViewMatrix(view.camera);
    const glm::mat4 projection = ProjectionMatrix(view.camera);
    backend.BeginFrame(view.clearColour, viewport);
    backend.SetCamera(viewMatrix, projection, SceneLighting{});
    const ViewVolume visible(projection * viewMatrix);
    for (const MeshRenderer* renderer : renderers_) {
        const auto slot = static_cast<std::size_t>(renderer->mesh);
        const glm::mat4 model = renderer->transform().WorldMatrix();
        if (visible.Sees(model, meshBounds_[slot], renderer->blobShadow ? kShadowSpread : 0.0f)) {
            backend.DrawMesh(meshes_[slot], renderer->color, model, renderer->blobShadow);
        }
    }
    // Emitters are looked up afresh each frame, and their particles go in without culling or
    // shadows.
    for (const ParticleEmitter* emitter : engine_.FindAll<ParticleEmitter>()) {
        if (!emitter->IsActiveAndEnabled()) {
            continue;
        }
        const MeshHandle mesh = meshes_[static_cast<std::size_t>(emitter->mesh)];
        for (const ParticleEmitter::Particle& particle : emitter->Particles()) {
            backend.DrawMesh(mesh, emitter->VisibleColor(particle), emitter->ModelMatrix(particle),
                             false);
        }
    }
    if (UiSystem* ui = engine_.System<UiSystem>()) {
        ui->Draw(backend, [this](const std::string& name) { return Picture(name); });
    }
    backend.EndFrame();
}

TextureHandle RenderSystem::Picture(const std::string& name) {
    if (const auto found = pictures_.find(name); found != pictures_.end()) {
        return found->second;
    }
    // A picture that does not load is logged once (by the loader) and drawn as a flat colour.
    const std::optional<RgbaImage> image = LoadImageFile(iconsDir_ / (name + ".png"), sink_);
    const TextureHandle texture = image ? backend_.RegisterTexture(*image) : TextureHandle{};
    // The empty handle of a failed load is stored too, so the file is not tried again on every
    // frame.
    pictures_.emplace(name, texture);
    return texture;
}

}  // namespace engine
