#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/Meshes.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/render/TextLayout.hpp"

namespace engine {

// Shadow discs reach a little past the mesh's footprint so they read as soft contact shadows:
// their diameter is this many times the mesh's larger width in x and z.
inline constexpr float kShadowSpread = 1.5f;

// One entry of the instance buffer: the shaders read the matrix columns and the colour.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 colour;
};

struct MeshBatch {
    MeshHandle mesh;
    bool translucent = false;
    std::vector<MeshInstance> instances;
};

// One corner of a UI triangle, in pixels.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec2 local;  // 0..1 across the quad, for radial fills
    glm::vec4 colour;
    glm::vec4 fill;  // method, amount, origin, clockwise
};

// How a UI triangle takes its colour. Each kind has a program of its own: a software
// rasteriser runs every branch of a shader on every pixel, so a flat quad must not pay for
// distance fields and sweeps. Straight fills need no kind: their quads are cut on the CPU.
enum class UiShading { Flat, Picture, DistanceField, FlatRadial, PictureRadial };
inline constexpr std::size_t kUiShadingCount = 5;

// A run of UI triangles of one kind and texture, drawn in one call.
struct UiBatch {
    UiShading shading = UiShading::Flat;
    TextureHandle texture;  // none for flat kinds
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    // The pixels its triangles may cover.
    glm::vec2 boundsMin{0.0f};
    glm::vec2 boundsMax{0.0f};
};

struct MeshInfo {
    std::uint32_t indexCount = 0;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// The CPU half of a frame, shared by every backend so that they group and count alike: meshes
// grouped by mesh (colour travels per instance), shadow discs, and UI triangles split into
// batches by kind and texture: a quad joins an earlier batch of its kind when nothing drawn
// since overlaps it, so drawing it sooner changes no pixel. UI that would show nothing (fully
// transparent, empty fills) is left out.
class FrameBatches {
public:
    explicit FrameBatches(DiagnosticSink sink);

    MeshHandle AddMeshInfo(const MeshData& mesh);
    TextureHandle AddTextureSlot();
    const MeshInfo* FindMesh(MeshHandle mesh) const;

    void Clear();
    void AddMesh(MeshHandle mesh, glm::vec4 colour, const glm::mat4& model, bool blobShadow);
    void AddUiQuad(const UiQuad& quad);
    void AddText(const TextLayout& layout, glm::vec4 colour, TextureHandle atlas);

    // Opaque batches first, then translucent ones, in the order their meshes were first drawn.
    std::vector<const MeshBatch*> OrderedMeshBatches() const;
    const std::vector<MeshInstance>& Shadows() const { return shadows_; }
    const std::vector<UiVertex>& UiVertices() const { return uiVertices_; }
    const std::vector<UiBatch>& UiBatches() const { return uiBatches_; }

    FrameStats Count() const;

private:
    void AddUiRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvBottomLeft, glm::vec2 uvTopRight,
                   glm::vec4 colour, const UiFill& fill, TextureHandle texture, UiShading shading);
    // The batch a rect of this kind goes into: the last of its kind, unless something drawn
    // after that overlaps the rect; uiBatches_.size() for a new one.
    std::size_t BatchToJoin(glm::vec2 min, glm::vec2 max, UiShading shading,
                            TextureHandle texture) const;

    DiagnosticSink sink_;
    std::vector<MeshInfo> meshes_;
    std::unordered_map<std::uint64_t, std::size_t> batchIndex_;
    std::vector<MeshBatch> batches_;
    std::vector<MeshInstance> shadows_;
    std::vector<UiVertex> uiVertices_;
    std::vector<UiBatch> uiBatches_;
    std::uint32_t textureCount_ = 0;
    std::unordered_set<std::uint32_t> reportedUnknownMeshes_;
    std::unordered_set<std::uint32_t> reportedUnknownTextures_;
};

}  // namespace engine
