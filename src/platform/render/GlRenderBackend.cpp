/*
 * Collects a frame's meshes, UI quads and text into shared batches and issues the GL draws when
 * the frame ends. Registration hands each mesh or texture to its pass and takes the handle from
 * the batches, so both sides must grow in step. A frame runs from BeginFrame, which empties the
 * batches, through the draw calls to EndFrame, which draws meshes first and the UI over them. The
 * camera and frame area persist between frames until set again.
 */
#include "platform/render/GlRenderBackend.hpp"

#include <glm/common.hpp>
#include "GlApi.hpp"

namespace engine {

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(
    const GlyphAtlas* atlas, DiagnosticSink sink,
    std::optional<std::filesystem::path> programCache) {
    sink = OrStderr(std::move(sink));
    const GlslDialect dialect = GlContextIsDesktop() ? GlslDialect::Core330 : GlslDialect::Es300;
    // The cache gets a copy of the sink because the backend still needs it below.
    auto programs = std::make_unique<GlProgramCache>(std::move(programCache), sink);
    auto uiPass = GlUiPass::Create(dialect, *programs);
    if (!uiPass) {
        return nullptr;
    }
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(
        dialect, atlas, std::move(sink), std::move(programs), std::move(uiPass)));
}

// batches_ is built from the member sink_, since the parameter has been moved from by then; this
// relies on sink_ being declared before batches_.
GlRenderBackend::GlRenderBackend(GlslDialect dialect, const GlyphAtlas* atlas, DiagnosticSink sink,
                                 std::unique_ptr<GlProgramCache> programs,
                                 std::unique_ptr<GlUiPass> uiPass)
    : dialect_(dialect),
      atlas_(atlas),
      sink_(std::move(sink)),
      batches_(sink_),
      programs_(std::move(programs)),
      meshPass_(std::make_unique<GlMeshPass>(dialect)),
      uiPass_(std::move(uiPass)) {
    atlasTexture_ = batches_.AddTextureSlot();
    uiPass_->AddAtlasTexture(atlas_ != nullptr ? atlas_->Bitmap() : AtlasBitmap{1, 1, {0}});
}

bool GlRenderBackend::BuildDeferredPrograms() {
    return meshPass_->BuildPrograms(*programs_);
}

MeshHandle GlRenderBackend::RegisterMesh(const MeshData& mesh) {
    meshPass_->AddMesh(mesh);
    return batches_.AddMeshInfo(mesh);
}

TextureHandle GlRenderBackend::RegisterTexture(const RgbaImage& image) {
    // A bad picture is only reported, and still registered on both sides so that later handles
    // stay aligned. A 2 x 2 picture needs 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() <
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        sink_(DiagnosticLevel::Warning,
              "RegisterTexture: the picture is " + std::to_string(image.width) + " x " +
                  std::to_string(image.height) + " with " + std::to_string(image.pixels.size()) +
                  " bytes; it will draw as a flat quad");
    }
    uiPass_->AddTexture(image);
    return batches_.AddTextureSlot();
}

void GlRenderBackend::BeginFrame(glm::vec4 clearColour, glm::ivec2 viewportPixels) {
    batches_.Clear();
    // At least one pixel each way, so a 0 x 0 window becomes 1 x 1 and the UI shader never divides
    // by a zero viewport.
    viewport_ = glm::max(viewportPixels, glm::ivec2(1));
    glViewport(offset_.x, offset_.y, viewport_.x, viewport_.y);
    // glClear obeys the depth mask, so depth writes must be on for the depth buffer to be cleared.
    glDepthMask(GL_TRUE);
    glClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::SetCamera(const glm::mat4& view, const glm::mat4& projection,
                                const SceneLighting& lighting) {
    viewProjection_ = projection * view;
    lighting_ = lighting;
}

void GlRenderBackend::DrawMesh(MeshHandle mesh, glm::vec4 colour, const glm::mat4& model,
                               bool blobShadow) {
    batches_.AddMesh(mesh, colour, model, blobShadow);
}

void GlRenderBackend::DrawUiQuad(const UiQuad& quad) {
    batches_.AddUiQuad(quad);
}

void GlRenderBackend::DrawText(const UiText& text) {
    if (atlas_ == nullptr) {
        if (!reportedMissingAtlas_) {
            sink_(DiagnosticLevel::Warning, "DrawText: no glyph atlas was baked; text is skipped");
            reportedMissingAtlas_ = true;
        }
        return;
    }
    const TextStyle style{text.pixelSize, text.alignment, text.wrap};
    batches_.AddText(LayOutText(*atlas_, text.utf8, style, text.rect), text.colour, atlasTexture_);
}

void GlRenderBackend::EndFrame() {
    const bool hasMeshes = !batches_.OrderedMeshBatches().empty() || !batches_.Shadows().empty();
    // Frames with only UI never trigger the mesh program build, and a failed build still lets the
    // UI draw.
    if (hasMeshes && BuildDeferredPrograms()) {
        meshPass_->Draw(batches_, viewProjection_, lighting_);
    }
    uiPass_->Draw(batches_, uiSpace_.value_or(viewport_));
    stats_ = batches_.Count();
}

void GlRenderBackend::SetFrameArea(glm::ivec2 offset, std::optional<glm::ivec2> uiSpace) {
    offset_ = offset;
    uiSpace_ = uiSpace;
}

void GlRenderBackend::FinishDrawing() {
    glFinish();
}

RgbaImage GlRenderBackend::ReadPixels() {
    RgbaImage image;
    image.width = viewport_.x;
    image.height = viewport_.y;
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(offset_.x, offset_.y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    return image;
}

}  // namespace engine
