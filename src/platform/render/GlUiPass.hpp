#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include "GlApi.hpp"

#include "platform/render/FrameBatches.hpp"
#include "platform/render/GlProgram.hpp"
#include "platform/render/GlProgramCache.hpp"
#include "platform/render/GlyphAtlas.hpp"

namespace engine {

// The UI pass: alpha-blended triangles in pixel space over the 3D picture, in submission order
// wherever they overlap, one draw per batch of a kind and texture, each kind by its own program.
// Needs a current GL context for its whole life.
class GlUiPass {
public:
    static std::unique_ptr<GlUiPass> Create(GlslDialect dialect, GlProgramCache& programs);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Textures are kept in registration order, matching their handles.
    void AddTexture(const RgbaImage& image);
    void AddAtlasTexture(const AtlasBitmap& atlas);
    void Draw(const FrameBatches& batches, glm::ivec2 viewport);

private:
    using Programs = std::array<GlProgram, kUiShadingCount>;

    explicit GlUiPass(Programs programs);
    GLuint TextureFor(TextureHandle handle) const;
    const GlProgram& ProgramFor(UiShading shading) const;

    Programs programs_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint white_ = 0;
    std::vector<GLuint> textures_;
};

}  // namespace engine
