/*
 * Records a frame's draw calls into a DrawList and plays them back into a backend. The recorder's
 * BeginFrame empties the list, SetCamera and the draw calls fill it, and Replay issues them again
 * between BeginFrame and EndFrame. Meshes and UI sit in separate vectors, so Replay draws the
 * meshes first, however the two were interleaved when recorded.
 */
#include "platform/render/DrawList.hpp"

#include <type_traits>

namespace engine {

void DrawList::Clear() {
    // Only the draw calls go; the clear colour, viewport, camera and lighting keep their values
    // until the recorder overwrites them.
    meshes.clear();
    ui.clear();
}

void DrawList::Replay(RenderBackend& backend) const {
    backend.BeginFrame(clearColour, viewport);
    backend.SetCamera(view, projection, lighting);
    for (const Mesh& mesh : meshes) {
        backend.DrawMesh(mesh.mesh, mesh.colour, mesh.model, mesh.blobShadow);
    }
    for (const auto& item : ui) {
        std::visit(
            [&backend](const auto& drawn) {
                // The decay strips const and the reference from the visited type; without it the
                // comparison with UiQuad would never match.
                if constexpr (std::is_same_v<std::decay_t<decltype(drawn)>, UiQuad>) {
                    backend.DrawUiQuad(drawn);
                } else {
                    backend.DrawText(UiText{drawn.utf8, drawn.rect, drawn.pixelSize, drawn.colour,
                                            drawn.alignment, drawn.wrap});
                }
            },
            item);
    }
    backend.EndFrame();
}

void DrawListRecorder::BeginFrame(glm::vec4 clearColour, glm::ivec2 viewportPixels) {
    list_.Clear();
    list_.clearColour = clearColour;
    list_.viewport = viewportPixels;
}

void DrawListRecorder::SetCamera(const glm::mat4& view, const glm::mat4& projection,
                                 const SceneLighting& lighting) {
    list_.view = view;
    list_.projection = projection;
    list_.lighting = lighting;
}

void DrawListRecorder::DrawMesh(MeshHandle mesh, glm::vec4 colour, const glm::mat4& model,
                                bool blobShadow) {
    list_.meshes.push_back({mesh, colour, model, blobShadow});
}

void DrawListRecorder::DrawUiQuad(const UiQuad& quad) {
    list_.ui.emplace_back(quad);
}

void DrawListRecorder::DrawText(const UiText& text) {
    // The characters are copied because the list may be replayed after the caller's text is gone.
    list_.ui.emplace_back(DrawList::Text{std::string(text.utf8), text.rect, text.pixelSize,
                                         text.colour, text.alignment, text.wrap});
}

}  // namespace engine
