/*
 * Uploads the UI's textures and draws a frame's UI triangles from one streamed vertex buffer.
 * Create builds a program for each shading before any pass exists, and the constructor records the
 * vertex layout. The two Add methods append to textures_, and TextureFor turns a batch's handle
 * back into a place in that list, so the order of registration matters. Draw uploads all vertices
 * at once, then walks the batches in order, changing program only when the shading changes.
 */
#include "platform/render/GlUiPass.hpp"

#include <cstdint>

#include "platform/render/MipChain.hpp"

namespace engine {
namespace {

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer, so the result is never dereferenced.
const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// Leaves the new texture bound, which MakeMipmappedTexture relies on when it uploads the smaller
// levels.
GLuint MakeTexture(GLint internalFormat, GLenum format, int width, int height,
                   const std::uint8_t* texels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. Under GL's default alignment of 4, a one-byte-per-texel row 5 wide
    // would be read as 8 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter expects mipmaps, and a texture with level 0 alone would then
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return texture;
}

// The smaller levels are made here rather than by glGenerateMipmap: a software driver draws
// them with shaders of its own, and compiling those held the first frame back by 100 ms.
GLuint MakeMipmappedTexture(const RgbaImage& image) {
    const GLuint texture =
        MakeTexture(GL_RGBA8, GL_RGBA, image.width, image.height, image.pixels.data());
    const RgbaImage* above = &image;
    RgbaImage level;
    // Mipmapped sampling needs the whole chain down to 1x1: an 8x2 image takes further levels of
    // 4x1, 2x1 and 1x1. From the second round on, above points at level itself, which is
    // overwritten only after HalfSizeLevel has returned.
    for (GLint index = 1; above->width > 1 || above->height > 1; ++index) {
        level = HalfSizeLevel(*above);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.pixels.data());
        above = &level;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return texture;
}

}  // namespace

std::unique_ptr<GlUiPass> GlUiPass::Create(GlslDialect dialect, GlProgramCache& programs) {
    struct Kind {
        UiShading shading;
        const char* name;
    };
    // In UiShading's order, which indexes the programs.
    constexpr Kind kinds[] = {{UiShading::Flat, "UI flat"},
                              {UiShading::Picture, "UI picture"},
                              {UiShading::DistanceField, "UI text"},
                              {UiShading::FlatRadial, "UI flat radial fill"},
                              {UiShading::PictureRadial, "UI picture radial fill"}};
    static_assert(std::size(kinds) == kUiShadingCount);
    std::array<std::optional<GlProgram>, kUiShadingCount> built;
    for (std::size_t i = 0; i < kUiShadingCount; ++i) {
        built[i] = programs.Build(UiShader(dialect, kinds[i].shading), kinds[i].name);
        if (!built[i]) {
            return nullptr;
        }
    }
    // A new shading needs an entry moved in here as well as a row in kinds.
    return std::unique_ptr<GlUiPass>(
        new GlUiPass({std::move(*built[0]), std::move(*built[1]), std::move(*built[2]),
                      std::move(*built[3]), std::move(*built[4])}));
}

GlUiPass::GlUiPass(Programs programs) : programs_(std::move(programs)) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    // Must be bound before the attribute calls below, since each one stores the buffer bound at
    // that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    struct Attribute {
        GLint size;
        std::size_t offset;
    };
    const Attribute attributes[] = {
        {2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)},
        {2, offsetof(UiVertex, local)},    {4, offsetof(UiVertex, colour)},
        {4, offsetof(UiVertex, fill)},
    };
    // The index is also the shader location, so the table must keep the order of kUiVertex's
    // inputs: position, uv, local, colour, fill.
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              ByteOffset(attributes[i].offset));
    }
    glBindVertexArray(0);
    // A white texel multiplies to the vertex colour unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(GL_RGBA8, GL_RGBA, 1, 1, white);
}

GlUiPass::~GlUiPass() {
    // Zero entries left by unusable images are ignored by glDeleteTextures.
    glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlUiPass::AddTexture(const RgbaImage& image) {
    const bool usable = image.width > 0 && image.height > 0 &&
                        image.pixels.size() >= static_cast<std::size_t>(image.width) *
                                                   static_cast<std::size_t>(image.height) * 4;
    // An unusable image still takes a slot, otherwise every later handle would point one texture
    // too far.
    textures_.push_back(usable ? MakeMipmappedTexture(image) : 0);
}

void GlUiPass::AddAtlasTexture(const AtlasBitmap& atlas) {
    // No mipmaps: distance fields are resampled linearly and stay sharp when shrunk.
    textures_.push_back(MakeTexture(GL_R8, GL_RED, atlas.width, atlas.height, atlas.texels.data()));
}

const GlProgram& GlUiPass::ProgramFor(UiShading shading) const {
    return programs_[static_cast<std::size_t>(shading)];
}

// Handle ids count from 1: with three textures, id 3 is textures_[2], while id 4 takes the
// fall-back.
GLuint GlUiPass::TextureFor(TextureHandle handle) const {
    // Flat runs sample nothing: they bind the atlas (the first texture), so a software driver
    // builds no shader variant for a texture of their own.
    if (!handle.IsValid() || handle.id > textures_.size()) {
        return textures_.empty() ? white_ : textures_.front();
    }
    // A picture whose pixels were unusable draws as a flat quad of its colour.
    return textures_[handle.id - 1] != 0 ? textures_[handle.id - 1] : white_;
}

void GlUiPass::Draw(const FrameBatches& batches, glm::ivec2 viewport) {
    const std::vector<UiVertex>& vertices = batches.UiVertices();
    if (vertices.empty()) {
        return;
    }
    // Later triangles must cover earlier ones whatever their depth or winding. These states are
    // not restored on return.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    // The vertex array does not remember this binding, and the uploads below go to whatever is
    // bound.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex));
    // Fresh storage each frame lets the driver avoid waiting for draws that still read the old
    // contents.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    const GlProgram* current = nullptr;
    for (const UiBatch& batch : batches.UiBatches()) {
        const GlProgram& program = ProgramFor(batch.shading);
        if (&program != current) {
            current = &program;
            glUseProgram(program.Id());
            // Uniforms belong to a program, so they are set after each switch. The vertex shader
            // maps pixels to clip space with them: x = 400 in a viewport 800 wide becomes 0, and y
            // = 0 becomes -1, the bottom edge.
            glUniform2f(program.Uniform("uViewport"), static_cast<float>(viewport.x),
                        static_cast<float>(viewport.y));
            glUniform1i(program.Uniform("uTexture"), 0);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex),
                     static_cast<GLsizei>(batch.vertexCount));
    }
    glBindVertexArray(0);
}

}  // namespace engine
