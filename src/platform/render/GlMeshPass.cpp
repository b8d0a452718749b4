/*
 * Draws a frame's meshes and blob shadows with instancing from one shared instance buffer. AddMesh
 * uploads geometry once; Draw then gathers the frame's instances into staging_ (mesh batches in
 * order, shadows last), uploads them in one go, and has DrawInstanced point the attributes at one
 * batch's slice at a time. The GL state and the running offsets in Draw depend on its order:
 * opaque flat parts, opaque curved parts, shadows, translucent batches. Nothing is drawn until
 * BuildPrograms has built its three programs.
 */
#include "platform/render/GlMeshPass.hpp"

#include <algorithm>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

constexpr GLuint kFirstInstanceAttribute = 2;  // matrix columns 2-5, colour 6

// glUniform calls write to the program in use, so UseCamera makes the program current before
// calling this. Directions may come at any length except zero, because normalize divides by the
// length.
void UseLighting(const GlProgram& program, const SceneLighting& lighting) {
    const glm::vec3 key = glm::normalize(lighting.keyDirection);
    const glm::vec3 fill = glm::normalize(lighting.fillDirection);
    glUniform3fv(program.Uniform("uKeyDirection"), 1, glm::value_ptr(key));
    glUniform3fv(program.Uniform("uKeyColour"), 1, glm::value_ptr(lighting.keyColour));
    glUniform3fv(program.Uniform("uFillDirection"), 1, glm::value_ptr(fill));
    glUniform3fv(program.Uniform("uFillColour"), 1, glm::value_ptr(lighting.fillColour));
    glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(lighting.ambient));
}

// While a buffer is bound, GL reads these pointer arguments as byte offsets into it, not as
// addresses.
const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// Uniform values belong to one program, so Draw calls this for both lit programs; setting one
// leaves the other unchanged.
void UseCamera(const GlProgram& program, const glm::mat4& viewProjection,
               const SceneLighting& lighting) {
    glUseProgram(program.Id());
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    UseLighting(program, lighting);
}

// A triangle with a corner past the vertices is left to the per-pixel program, as it came.
bool IsFlat(const MeshData& mesh, const std::uint32_t* corners) {
    if (std::max({corners[0], corners[1], corners[2]}) >= mesh.vertices.size()) {
        return false;
    }
    // Normals are compared exactly, so corners that differ only by rounding count as curved and
    // are lit per pixel.
    const glm::vec3& normal = mesh.vertices[corners[0]].normal;
    return mesh.vertices[corners[1]].normal == normal && mesh.vertices[corners[2]].normal == normal;
}

}  // namespace

// Only the instance buffer's name is made here; Draw gives it storage every time it has something
// to draw.
GlMeshPass::GlMeshPass(GlslDialect dialect) : dialect_(dialect) {
    glGenBuffers(1, &instanceBuffer_);
    shadowDisc_ = Upload(MakePlane());
}

bool GlMeshPass::BuildPrograms(GlProgramCache& programs) {
    if (lit_ && flatLit_ && shadow_) {
        return true;
    }
    // Draw can be wanted every frame, so a failure is remembered; otherwise each frame would
    // compile and log again.
    if (buildFailed_) {
        return false;
    }
    lit_ = programs.Build(LitShader(dialect_), "lit mesh");
    flatLit_ = programs.Build(FlatLitShader(dialect_), "flat lit mesh");
    shadow_ = programs.Build(BlobShadowShader(dialect_), "blob shadow");
    // One missing program fails the whole set, because Draw refuses to start without all three.
    buildFailed_ = !lit_ || !flatLit_ || !shadow_;
    return !buildFailed_;
}

GlMeshPass::~GlMeshPass() {
    for (const GpuMesh& mesh : meshes_) {
        Release(mesh);
    }
    Release(shadowDisc_);
    glDeleteBuffers(1, &instanceBuffer_);
}

void GlMeshPass::Release(const GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
}

void GlMeshPass::AddMesh(const MeshData& mesh) {
    meshes_.push_back(Upload(mesh));
}

// Builds the index list with its three ranges, then records the buffers and attribute set-up in a
// vertex array. For three triangles of which two are flat, the 9 original indices are followed by
// 6 flat ones and 3 curved ones: all is {0, 9}, flat is {9, 6}, curved is {15, 3}.
GlMeshPass::GpuMesh GlMeshPass::Upload(const MeshData& mesh) const {
    GpuMesh gpu;
    std::vector<std::uint32_t> indices = mesh.indices;
    std::vector<std::uint32_t> curved;
    const std::size_t triangles = mesh.indices.size() / 3;
    for (std::size_t t = 0; t < triangles; ++t) {
        // This points into the mesh's own list, not the growing copy, so the inserts below cannot
        // invalidate it.
        const std::uint32_t* corners = &mesh.indices[t * 3];
        std::vector<std::uint32_t>& part = IsFlat(mesh, corners) ? indices : curved;
        part.insert(part.end(), corners, corners + 3);
    }
    const auto count = [](std::size_t n) { return static_cast<GLsizei>(n); };
    // The ranges are taken before the curved indices are appended, while the end of indices is
    // still the end of the flat part.
    gpu.all = {0, count(mesh.indices.size())};
    gpu.flat = {mesh.indices.size(), count(indices.size() - mesh.indices.size())};
    gpu.curved = {indices.size(), count(curved.size())};
    indices.insert(indices.end(), curved.begin(), curved.end());
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          ByteOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          ByteOffset(offsetof(Vertex, normal)));
    glGenBuffers(1, &gpu.indexBuffer);
    // The vertex array remembers this binding, so it has to be made while that array is bound;
    // DrawInstanced then needs only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Four matrix columns and the colour advance once per instance instead of once per vertex.
    // Their pointers are left to DrawInstanced, since they change with each batch.
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + i);
        glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
    }
    glBindVertexArray(0);
    return gpu;
}

void GlMeshPass::DrawInstanced(const GpuMesh& mesh, IndexRange range, std::size_t firstInstance,
                               std::size_t count) const {
    // A mesh may have no flat or no curved triangles, which leaves that range empty.
    if (range.count == 0) {
        return;
    }
    glBindVertexArray(mesh.vertexArray);
    // glVertexAttribPointer captures whichever buffer is bound at the time, so this has to come
    // before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Base instances need GL 4.2 or an ES extension, so the instance attributes are pointed
    // at this group's slice of the shared buffer instead.
    const std::size_t base = firstInstance * sizeof(MeshInstance);
    // A matrix attribute takes one location per column: column 2 goes to location 4 and starts 32
    // bytes into the model matrix.
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(
            kFirstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
            ByteOffset(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kFirstInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          ByteOffset(base + offsetof(MeshInstance, colour)));
    // The range counts indices but GL wants bytes, so a range starting at index 9 begins at byte
    // 36.
    glDrawElementsInstanced(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                            ByteOffset(range.first * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(count));
}

void GlMeshPass::Draw(const FrameBatches& batches, const glm::mat4& viewProjection,
                      const SceneLighting& lighting) {
    if (!lit_ || !flatLit_ || !shadow_) {
        return;
    }
    const std::vector<const MeshBatch*> ordered = batches.OrderedMeshBatches();
    // Clearing keeps the capacity, so later frames of similar size need no new allocation.
    staging_.clear();
    // Opaque instances go nearest first, so that the depth test turns away what they hide
    // before it is shaded.
    const glm::vec4 depthRow = glm::row(viewProjection, 2);
    // Column 3 of the model matrix is its translation, so this dot product is the clip-space z of
    // the instance's origin, before the divide by w. Smaller is nearer.
    auto nearer = [&depthRow](const MeshInstance& a, const MeshInstance& b) {
        return glm::dot(depthRow, a.model[3]) < glm::dot(depthRow, b.model[3]);
    };
    for (const MeshBatch* batch : ordered) {
        // insert returns the first element it added, which limits the sort to this batch.
        // Translucent batches keep the order they came in, because blending depends on it.
        const auto start =
            staging_.insert(staging_.end(), batch->instances.begin(), batch->instances.end());
        if (!batch->translucent) {
            std::stable_sort(start, staging_.end(), nearer);
        }
    }
    // Shadows follow every mesh instance: batches of 3, 2 and 4 instances put the first shadow at
    // 9.
    const std::size_t firstShadow = staging_.size();
    staging_.insert(staging_.end(), batches.Shadows().begin(), batches.Shadows().end());
    if (staging_.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Orphan last frame's storage so the driver need not wait for draws still reading it.
    const auto bytes = static_cast<GLsizeiptr>(staging_.size() * sizeof(MeshInstance));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A mirroring view (a camera that shows its +x on the right) turns every triangle's winding.
    // The projection itself flips z, so an ordinary view has a negative determinant here.
    glFrontFace(glm::determinant(glm::mat3(viewProjection)) > 0.0f ? GL_CW : GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // Counts the leading opaque batches, which relies on the ordered list putting them before the
    // translucent ones.
    std::size_t opaque = 0;
    while (opaque < ordered.size() && !ordered[opaque]->translucent) {
        ++opaque;
    }
    // Each group's instances start where the groups before it end; returns where the last ends.
    auto drawGroups = [&](std::size_t from, std::size_t to, IndexRange GpuMesh::*part,
                          std::size_t first) {
        for (std::size_t i = from; i < to; ++i) {
            // Mesh ids start at 1, so id 1 is meshes_[0]; the id must belong to a mesh already
            // added.
            const GpuMesh& mesh = meshes_[ordered[i]->mesh.id - 1];
            DrawInstanced(mesh, mesh.*part, first, ordered[i]->instances.size());
            // The offset advances even when DrawInstanced skipped an empty range, since the
            // instances still occupy their slice.
            first += ordered[i]->instances.size();
        }
        return first;
    };
    // Both opaque passes start at instance 0, because they draw different triangles of the same
    // instances. With opaque batches of 3 and 2, each pass uses slices 0 and 3, and translucent
    // instances start at 5.
    UseCamera(*flatLit_, viewProjection, lighting);
    drawGroups(0, opaque, &GpuMesh::flat, 0);
    UseCamera(*lit_, viewProjection, lighting);
    const std::size_t firstTranslucent = drawGroups(0, opaque, &GpuMesh::curved, 0);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but do not write their own, so
    // they cannot hide one another.
    glDepthMask(GL_FALSE);
    if (!batches.Shadows().empty()) {
        glUseProgram(shadow_->Id());
        glUniformMatrix4fv(shadow_->Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform1f(shadow_->Uniform("uOpacity"), lighting.shadowOpacity);
        // The negative offset pulls the discs slightly towards the viewer, so they win the depth
        // test against a surface in the same plane.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -1.0f);
        DrawInstanced(shadowDisc_, shadowDisc_.all, firstShadow, batches.Shadows().size());
        glDisable(GL_POLYGON_OFFSET_FILL);
        // lit_ still holds the camera and lighting set earlier, so making it current again is
        // enough.
        glUseProgram(lit_->Id());
    }
    drawGroups(opaque, ordered.size(), &GpuMesh::all, firstTranslucent);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
