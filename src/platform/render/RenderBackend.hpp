#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Meshes.hpp"
#include "platform/render/RenderTypes.hpp"

namespace engine {

// What the visible components draw through. A frame is BeginFrame, SetCamera, any number of
// DrawMesh, then the UI pass (DrawUiQuad and DrawText in back-to-front order), then EndFrame.
// Meshes are collected and drawn instanced at EndFrame, grouped by mesh; the UI draws on top in
// submission order.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Once per mesh, at load time; the handle stays valid for the backend's life.
    virtual MeshHandle RegisterMesh(const MeshData& mesh) = 0;
    // Pictures with their rows top first, as image files store them.
    virtual TextureHandle RegisterTexture(const RgbaImage& image) = 0;

    virtual void BeginFrame(glm::vec4 clearColour, glm::ivec2 viewportPixels) = 0;
    virtual void SetCamera(const glm::mat4& view, const glm::mat4& projection,
                           const SceneLighting& lighting) = 0;
    // A mesh with a flat colour; alpha below 1 draws it translucent after the opaque ones.
    // With blobShadow a soft dark disc is laid under the mesh's lowest point.
    virtual void DrawMesh(MeshHandle mesh, glm::vec4 colour, const glm::mat4& model,
                          bool blobShadow) = 0;
    virtual void DrawUiQuad(const UiQuad& quad) = 0;
    virtual void DrawText(const UiText& text) = 0;
    virtual void EndFrame() = 0;

    // The last finished frame, bottom row first (so pixel (x, y) uses the screen convention).
    virtual RgbaImage ReadPixels() = 0;
    // Counts of the last finished frame.
    virtual const FrameStats& Stats() const = 0;
};

}  // namespace engine
