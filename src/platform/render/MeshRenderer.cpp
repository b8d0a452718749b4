/*
 * Keeps the render system's list in step with the enabled state; without a render system both
 * calls do nothing.
 */
#include "platform/render/MeshRenderer.hpp"

#include "platform/core/Engine.hpp"
#include "platform/render/RenderSystem.hpp"

namespace engine {

void MeshRenderer::OnEnable() {
    if (RenderSystem* render = engine().System<RenderSystem>()) {
        render->Track(*this);
    }
}

void MeshRenderer::OnDisable() {
    if (RenderSystem* render = engine().System<RenderSystem>()) {
        render->Untrack(*this);
    }
}

}  // namespace engine
