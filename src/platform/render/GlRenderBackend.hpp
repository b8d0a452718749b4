#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/FrameBatches.hpp"
#include "platform/render/GlMeshPass.hpp"
#include "platform/render/GlUiPass.hpp"
#include "platform/render/GlyphAtlas.hpp"
#include "platform/render/RenderBackend.hpp"

namespace engine {

// OpenGL 3.3 core or ES 3.0 through libepoxy. Create it with the window's context current; it
// must be destroyed before that context.
class GlRenderBackend final : public RenderBackend {
public:
    // The atlas must outlive the backend; without one, text is skipped with a warning.
    // Returns nullptr (logged) when the UI's shaders do not build. Linked programs are kept in
    // programCache when given (see GlProgramCache). The mesh programs are built by
    // BuildDeferredPrograms, or when meshes are first drawn.
    static std::unique_ptr<GlRenderBackend> Create(
        const GlyphAtlas* atlas, DiagnosticSink sink,
        std::optional<std::filesystem::path> programCache = std::nullopt);

    // False (logged) when a program does not build; meshes are then not drawn.
    bool BuildDeferredPrograms();

    GlslDialect Dialect() const { return dialect_; }

    // Returns once the driver has finished drawing the frame, so that a wait before the swap
    // is not followed by the drawing itself.
    void FinishDrawing();

    // Where frames go in the window: from `offset` (pixels from the bottom-left corner), and the
    // space the UI was laid out in, drawn scaled to the frame (a replay shown in a window of
    // another size); none: the frame's own pixels.
    void SetFrameArea(glm::ivec2 offset, std::optional<glm::ivec2> uiSpace);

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
    RgbaImage ReadPixels() override;
    const FrameStats& Stats() const override { return stats_; }

private:
    GlRenderBackend(GlslDialect dialect, const GlyphAtlas* atlas, DiagnosticSink sink,
                    std::unique_ptr<GlProgramCache> programs, std::unique_ptr<GlUiPass> uiPass);

    GlslDialect dialect_;
    const GlyphAtlas* atlas_;
    DiagnosticSink sink_;
    FrameBatches batches_;
    std::unique_ptr<GlProgramCache> programs_;
    std::unique_ptr<GlMeshPass> meshPass_;
    std::unique_ptr<GlUiPass> uiPass_;
    TextureHandle atlasTexture_;
    glm::ivec2 viewport_{0};
    glm::ivec2 offset_{0};
    std::optional<glm::ivec2> uiSpace_;
    glm::mat4 viewProjection_{1.0f};
    SceneLighting lighting_;
    FrameStats stats_;
    bool reportedMissingAtlas_ = false;
};

}  // namespace engine
