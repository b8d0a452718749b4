#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include "GlApi.hpp"

#include "platform/render/FrameBatches.hpp"
#include "platform/render/GlProgram.hpp"

namespace engine {

// The 3D pass: opaque meshes, then the blob shadows, then translucent meshes, each group of one
// mesh in a single instanced draw. Needs a current GL context for its whole life.
class GlMeshPass {
public:
    static std::unique_ptr<GlMeshPass> Create(GlslDialect dialect, const DiagnosticSink& sink);
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    // Uploads a mesh; meshes are kept in registration order, matching their handles.
    void AddMesh(const MeshData& mesh);
    void Draw(const FrameBatches& batches, const glm::mat4& viewProjection,
              const SceneLighting& lighting);

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };

    GlMeshPass(GlProgram lit, GlProgram shadow);
    GpuMesh Upload(const MeshData& mesh) const;
    static void Release(const GpuMesh& mesh);
    void DrawInstanced(const GpuMesh& mesh, std::size_t firstInstance, std::size_t count) const;

    GlProgram lit_;
    GlProgram shadow_;
    GLuint instanceBuffer_ = 0;
    std::vector<GpuMesh> meshes_;
    GpuMesh shadowDisc_;
    std::vector<MeshInstance> staging_;
};

}  // namespace engine
