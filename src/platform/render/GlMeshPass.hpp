#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include "GlApi.hpp"

#include "platform/render/FrameBatches.hpp"
#include "platform/render/GlProgram.hpp"
#include "platform/render/GlProgramCache.hpp"

namespace engine {

// The 3D pass: opaque meshes, then the blob shadows, then translucent meshes, each group of one
// mesh in a single instanced draw. Opaque meshes draw their flat triangles (one normal at all
// three corners) lit per corner and the rest lit per pixel, which a software rasteriser does
// in a fraction of the time for the same picture. Needs a current GL context for its whole life.
// Its programs are built apart from the pass, so that a start whose first frame has no meshes need
// not wait for them.
class GlMeshPass {
public:
    explicit GlMeshPass(GlslDialect dialect);
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    // Uploads a mesh; meshes are kept in registration order, matching their handles.
    void AddMesh(const MeshData& mesh);
    // Builds the programs once; false (logged by the cache) when they do not build, then and
    // at every later call.
    bool BuildPrograms(GlProgramCache& programs);
    // Needs BuildPrograms to have succeeded; draws nothing otherwise.
    void Draw(const FrameBatches& batches, const glm::mat4& viewProjection,
              const SceneLighting& lighting);

private:
    struct IndexRange {
        std::size_t first = 0;
        GLsizei count = 0;
    };
    // The index buffer holds the triangles twice over: in their own order (for blending, where
    // order shows), then sorted into the flat ones and, after them, the others.
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        IndexRange all;
        IndexRange flat;
        IndexRange curved;
    };

    GpuMesh Upload(const MeshData& mesh) const;
    static void Release(const GpuMesh& mesh);
    void DrawInstanced(const GpuMesh& mesh, IndexRange range, std::size_t firstInstance,
                       std::size_t count) const;

    GlslDialect dialect_;
    std::optional<GlProgram> lit_;
    std::optional<GlProgram> flatLit_;
    std::optional<GlProgram> shadow_;
    bool buildFailed_ = false;
    GLuint instanceBuffer_ = 0;
    std::vector<GpuMesh> meshes_;
    GpuMesh shadowDisc_;
    std::vector<MeshInstance> staging_;
};

}  // namespace engine
