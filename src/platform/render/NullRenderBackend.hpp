#pragma once

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/FrameBatches.hpp"
#include "platform/render/GlyphAtlas.hpp"
#include "platform/render/RenderBackend.hpp"

namespace engine {

// Draws nothing and needs no GL: headless runs, tests and tools. It groups and counts exactly
// as the GL backend does, so its stats tell what a frame would cost on screen.
class NullRenderBackend final : public RenderBackend {
public:
    // With an atlas, text is laid out as it would be on screen; without one every visible code
    // point counts as one glyph.
    explicit NullRenderBackend(const GlyphAtlas* atlas = nullptr, DiagnosticSink sink = {});

    MeshHandle RegisterMesh(const MeshData& mesh) override;
    TextureHandle RegisterTexture(const RgbaImage& image) override;
    void BeginFrame(glm::vec4 clearColour, glm::ivec2 viewportPixels) override;
    void SetCamera(const glm::mat4& view, const glm::mat4& projection,
                   const SceneLighting& lighting) override;
    void DrawMesh(MeshHandle mesh, glm::vec4 colour, const glm::mat4& model,
                  bool blobShadow) override;
    void DrawUiQuad(const UiQuad& quad) override;
    void DrawText(const UiText& text) override;
    void EndFrame() override;
    // The viewport filled with the clear colour.
    RgbaImage ReadPixels() override;
    const FrameStats& Stats() const override { return stats_; }

private:
    const GlyphAtlas* atlas_;
    FrameBatches batches_;
    TextureHandle atlasTexture_;
    glm::vec4 clearColour_{0.0f};
    glm::ivec2 viewport_{0};
    FrameStats stats_;
};

}  // namespace engine
