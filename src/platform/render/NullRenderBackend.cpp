/*
 * Runs the render interface without a screen: draw calls are collected in batches_ between
 * BeginFrame and EndFrame, which turns them into the frame's stats. Meshes and textures get
 * handles from the same batches, but texture pixels are dropped and the camera is ignored.
 */
#include "platform/render/NullRenderBackend.hpp"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/render/Utf8.hpp"

namespace engine {

// The atlas is borrowed, so it must outlive the backend's use of it. Its texture slot comes from
// batches_, which therefore has to stay declared before atlasTexture_.
NullRenderBackend::NullRenderBackend(const GlyphAtlas* atlas, DiagnosticSink sink)
    : atlas_(atlas), batches_(std::move(sink)), atlasTexture_(batches_.AddTextureSlot()) {}

MeshHandle NullRenderBackend::RegisterMesh(const MeshData& mesh) {
    return batches_.AddMeshInfo(mesh);
}

TextureHandle NullRenderBackend::RegisterTexture(const RgbaImage&) {
    return batches_.AddTextureSlot();
}

void NullRenderBackend::BeginFrame(glm::vec4 clearColour, glm::ivec2 viewportPixels) {
    batches_.Clear();
    clearColour_ = clearColour;
    // A negative size would become a huge pixel count when ReadPixels casts it to size_t.
    viewport_ = glm::max(viewportPixels, glm::ivec2(0));
}

void NullRenderBackend::SetCamera(const glm::mat4&, const glm::mat4&, const SceneLighting&) {}

void NullRenderBackend::DrawMesh(MeshHandle mesh, glm::vec4 colour, const glm::mat4& model,
                                 bool blobShadow) {
    batches_.AddMesh(mesh, colour, model, blobShadow);
}

void NullRenderBackend::DrawUiQuad(const UiQuad& quad) {
    batches_.AddUiQuad(quad);
}

void NullRenderBackend::DrawText(const UiText& text) {
    if (atlas_ != nullptr) {
        const TextStyle style{text.pixelSize, text.alignment, text.wrap};
        batches_.AddText(LayOutText(*atlas_, text.utf8, style, text.rect), text.colour,
                         atlasTexture_);
        return;
    }
    // Without an atlas there are no metrics, so the glyphs carry only their code points and serve
    // for counting.
    TextLayout layout;
    for (char32_t codePoint : DecodeUtf8(text.utf8)) {
        if (!IsBlank(codePoint)) {
            layout.glyphs.push_back(PlacedGlyph{codePoint, {}, {}, {}, {}});
        }
    }
    batches_.AddText(layout, text.colour, atlasTexture_);
}

void NullRenderBackend::EndFrame() {
    stats_ = batches_.Count();
}

RgbaImage NullRenderBackend::ReadPixels() {
    RgbaImage image;
    image.width = viewport_.x;
    image.height = viewport_.y;
    // Adding 0.5 makes the cast round to nearest: 0.5 becomes 128 and 1.0 stays 255.
    const glm::vec4 scaled = glm::clamp(clearColour_, 0.0f, 1.0f) * 255.0f + 0.5f;
    const std::uint8_t rgba[4] = {
        static_cast<std::uint8_t>(scaled.r), static_cast<std::uint8_t>(scaled.g),
        static_cast<std::uint8_t>(scaled.b), static_cast<std::uint8_t>(scaled.a)};
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height) * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = rgba[i % 4];
    }
    return image;
}

}  // namespace engine
