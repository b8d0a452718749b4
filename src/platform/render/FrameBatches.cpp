/*
 * Collects a frame's meshes, shadows and UI as CPU-side batches. Meshes and textures are
 * registered first and get handles; during a frame AddMesh, AddUiQuad and AddText look these up
 * and append instances or vertices, and Clear empties the frame while keeping the registrations.
 * Quads and glyphs both end in AddUiRect, which keeps the vertices of each UI batch contiguous in
 * one shared array. OrderedMeshBatches gives the mesh drawing order, and Count derives its figures
 * from the same batches.
 */
#include "platform/render/FrameBatches.hpp"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vector_relational.hpp>

namespace engine {
namespace {

// Lifted off the ground to stay in front of the surface the mesh stands on.
constexpr float kShadowLift = 0.01f;

glm::vec4 FillVector(const UiFill& fill) {
    return {static_cast<float>(fill.method), std::clamp(fill.amount, 0.0f, 1.0f),
            static_cast<float>(fill.origin), fill.clockwise ? 1.0f : 0.0f};
}

MeshInstance ShadowUnder(const MeshInfo& info, const glm::mat4& model) {
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    // The three bits of corner pick min or max on x, y and z, so 0 to 7 visits each corner of the
    // local box. All eight are needed because a rotation can make any of them the outermost in the
    // world.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? info.boundsMax.x : info.boundsMin.x,
                              (corner & 2) ? info.boundsMax.y : info.boundsMin.y,
                              (corner & 4) ? info.boundsMax.z : info.boundsMin.z);
        const glm::vec3 world = glm::vec3(model * glm::vec4(local, 1.0f));
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
    // A footprint of 2 by 1 gives a disc 2 * 1.5 = 3 across, laid at the lowest point of the
    // transformed box.
    const float diameter = std::max(high.x - low.x, high.z - low.z) * kShadowSpread;
    const glm::vec3 centre(0.5f * (low.x + high.x), low.y + kShadowLift, 0.5f * (low.z + high.z));
    const glm::mat4 disc =
        glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(diameter, 1.0f, diameter));
    return {disc, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)};
}

// The part of a quad that a horizontal or vertical fill shows, 0..1 across it.
struct LocalSpan {
    glm::vec2 low{0.0f};
    glm::vec2 high{1.0f};
};

LocalSpan StraightFillSpan(const UiFill& fill) {
    LocalSpan span;
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method == FillMethod::Horizontal) {
        if (fill.origin == FillOrigin::Right) {
            span.low.x = 1.0f - amount;
        } else {
            span.high.x = amount;
        }
    } else if (fill.origin == FillOrigin::Top) {
        span.low.y = 1.0f - amount;
    } else {
        span.high.y = amount;
    }
    return span;
}

}  // namespace

FrameBatches::FrameBatches(DiagnosticSink sink) : sink_(OrStderr(std::move(sink))) {}

MeshHandle FrameBatches::AddMeshInfo(const MeshData& mesh) {
    MeshInfo info;
    info.indexCount = static_cast<std::uint32_t>(mesh.indices.size());
    if (!mesh.vertices.empty()) {
        // Starting from a real vertex keeps the default zero bounds from stretching the box to the
        // origin. A mesh without vertices keeps zero bounds.
        info.boundsMin = info.boundsMax = mesh.vertices.front().position;
    }
    for (const Vertex& vertex : mesh.vertices) {
        info.boundsMin = glm::min(info.boundsMin, vertex.position);
        info.boundsMax = glm::max(info.boundsMax, vertex.position);
    }
    meshes_.push_back(info);
    // Ids are positions counted from 1, so the first mesh gets id 1 and FindMesh subtracts 1
    // again.
    return MeshHandle{static_cast<std::uint32_t>(meshes_.size())};
}

TextureHandle FrameBatches::AddTextureSlot() {
    return TextureHandle{++textureCount_};
}

const MeshInfo* FrameBatches::FindMesh(MeshHandle mesh) const {
    if (!mesh.IsValid() || mesh.id > meshes_.size()) {
        return nullptr;
    }
    return &meshes_[mesh.id - 1];
}

void FrameBatches::Clear() {
    for (MeshBatch& batch : batches_) {
        // The batches themselves stay, since batchIndex_ holds positions in batches_ that must
        // remain valid across frames. Their instance vectors can also reuse their storage.
        batch.instances.clear();
    }
    shadows_.clear();
    uiVertices_.clear();
    uiBatches_.clear();
}

void FrameBatches::AddMesh(MeshHandle mesh, glm::vec4 colour, const glm::mat4& model,
                           bool blobShadow) {
    const MeshInfo* info = FindMesh(mesh);
    if (info == nullptr) {
        // insert reports true only the first time an id is seen, so a bad handle drawn every frame
        // warns once. Clear does not reset this.
        if (reportedUnknownMeshes_.insert(mesh.id).second) {
            sink_(DiagnosticLevel::Warning,
                  "DrawMesh: mesh handle " + std::to_string(mesh.id) + " was never registered");
        }
        return;
    }
    const bool translucent = colour.a < 1.0f;
    // The lowest bit separates the translucent instances of a mesh from its opaque ones: mesh 3
    // uses key 6 when opaque and 7 when translucent.
    const std::uint64_t key = (static_cast<std::uint64_t>(mesh.id) << 1) | (translucent ? 1 : 0);
    // The size before the push is the index the new batch will have, so a new key must be followed
    // by exactly one push_back.
    auto [it, inserted] = batchIndex_.try_emplace(key, batches_.size());
    if (inserted) {
        batches_.push_back(MeshBatch{mesh, translucent, {}});
    }
    batches_[it->second].instances.push_back({model, colour});
    if (blobShadow) {
        shadows_.push_back(ShadowUnder(*info, model));
    }
}

// The pointers lead into batches_, so they hold only until AddMesh adds another batch. Batches
// left empty by Clear are skipped.
std::vector<const MeshBatch*> FrameBatches::OrderedMeshBatches() const {
    std::vector<const MeshBatch*> ordered;
    for (bool translucent : {false, true}) {
        for (const MeshBatch& batch : batches_) {
            if (batch.translucent == translucent && !batch.instances.empty()) {
                ordered.push_back(&batch);
            }
        }
    }
    return ordered;
}

void FrameBatches::AddUiRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvBottomLeft,
                             glm::vec2 uvTopRight, glm::vec4 colour, const UiFill& fill,
                             TextureHandle texture, UiShading shading) {
    if (shading == UiShading::Flat || shading == UiShading::FlatRadial) {
        // Flat kinds ignore the texture, so clearing it lets them share a batch whatever handle
        // came in.
        texture = TextureHandle{};
    }
    const glm::vec2 low = glm::min(min, max);
    const glm::vec2 high = glm::max(min, max);
    const std::size_t target = BatchToJoin(low, high, shading, texture);
    if (target == uiBatches_.size()) {
        uiBatches_.push_back({shading, texture, uiVertices_.size(), 0, low, high});
    }
    UiBatch& batch = uiBatches_[target];
    batch.boundsMin = glm::min(batch.boundsMin, low);
    batch.boundsMax = glm::max(batch.boundsMax, high);
    const glm::vec4 fillVector = FillVector(fill);
    auto corner = [&](float u, float v) {
        return UiVertex{glm::mix(min, max, glm::vec2(u, v)),
                        glm::mix(uvBottomLeft, uvTopRight, glm::vec2(u, v)),
                        {u, v},
                        colour,
                        fillVector};
    };
    const UiVertex a = corner(0, 0);
    const UiVertex b = corner(1, 0);
    const UiVertex c = corner(1, 1);
    const UiVertex d = corner(0, 1);
    const auto end =
        uiVertices_.begin() + static_cast<std::ptrdiff_t>(batch.firstVertex + batch.vertexCount);
    // Two triangles share the diagonal a to c. They go at the end of their batch, which may lie in
    // the middle of the array, so within a batch later quads still cover earlier ones.
    uiVertices_.insert(end, {a, b, c, a, c, d});
    batch.vertexCount += 6;
    // Batches after the insertion point have moved by six vertices: with starts 0 and 12, a quad
    // joining the first moves the second to 18.
    for (std::size_t later = target + 1; later < uiBatches_.size(); ++later) {
        uiBatches_[later].firstVertex += 6;
    }
}

std::size_t FrameBatches::BatchToJoin(glm::vec2 min, glm::vec2 max, UiShading shading,
                                      TextureHandle texture) const {
    // Walks back from the newest batch. A match is taken without an overlap test, because the rect
    // is appended after that batch's own triangles. With a flat batch followed by text covering x
    // 20 to 30 on the same rows, a flat rect at 12 to 18 joins the flat batch, while one at 25 to
    // 35 starts a new one.
    for (std::size_t i = uiBatches_.size(); i-- > 0;) {
        const UiBatch& batch = uiBatches_[i];
        if (batch.shading == shading && batch.texture == texture) {
            return i;
        }
        // The comparisons are strict, so rects that only share an edge do not count as
        // overlapping.
        const bool overlaps = glm::all(glm::lessThan(batch.boundsMin, max)) &&
                              glm::all(glm::lessThan(min, batch.boundsMax));
        if (overlaps) {
            break;
        }
    }
    return uiBatches_.size();
}

void FrameBatches::AddUiQuad(const UiQuad& quad) {
    // Fully transparent quads would blend to nothing.
    if (!(quad.colour.a > 0.0f)) {
        return;
    }
    const bool filled = quad.fill.method != FillMethod::None;
    if (filled && !(quad.fill.amount > 0.0f)) {
        return;
    }
    TextureHandle texture = quad.texture;
    if (texture.id > textureCount_) {
        if (reportedUnknownTextures_.insert(texture.id).second) {
            sink_(DiagnosticLevel::Warning, "DrawUiQuad: texture handle " +
                                                std::to_string(texture.id) +
                                                " was never registered; drawing a flat quad");
        }
        texture = TextureHandle{};
    }
    const bool picture = texture.IsValid();
    // An amount of 1 or more shows the whole quad, so even a radial fill then takes the plain
    // kind.
    const bool partial = filled && quad.fill.amount < 1.0f;
    // Pictures keep their top row at v = 0.
    const glm::vec2 uvBottomLeft(0.0f, 1.0f);
    const glm::vec2 uvTopRight(1.0f, 0.0f);
    if (partial && quad.fill.method == FillMethod::Radial) {
        AddUiRect(quad.rect.position, quad.rect.Max(), uvBottomLeft, uvTopRight, quad.colour,
                  quad.fill, texture, picture ? UiShading::PictureRadial : UiShading::FlatRadial);
        return;
    }
    const LocalSpan span = partial ? StraightFillSpan(quad.fill) : LocalSpan{};
    // Position and uv are cut by the same span, so a picture is cropped rather than squeezed: a
    // left fill of 0.25 on x 100 to 300 draws 100 to 150 with u 0 to 0.25.
    AddUiRect(glm::mix(quad.rect.position, quad.rect.Max(), span.low),
              glm::mix(quad.rect.position, quad.rect.Max(), span.high),
              glm::mix(uvBottomLeft, uvTopRight, span.low),
              glm::mix(uvBottomLeft, uvTopRight, span.high), quad.colour, quad.fill, texture,
              picture ? UiShading::Picture : UiShading::Flat);
}

void FrameBatches::AddText(const TextLayout& layout, glm::vec4 colour, TextureHandle atlas) {
    if (!(colour.a > 0.0f)) {
        return;
    }
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // Each glyph is a rect of its own, so glyphs count as UI quads in the statistics.
        AddUiRect(glyph.min, glyph.max, glyph.uvBottomLeft, glyph.uvTopRight, colour, UiFill{},
                  atlas, UiShading::DistanceField);
    }
}

FrameStats FrameBatches::Count() const {
    FrameStats stats;
    for (const MeshBatch* batch : OrderedMeshBatches()) {
        // The index needs no check, because AddMesh creates batches only for meshes that FindMesh
        // found.
        const MeshInfo& info = meshes_[batch->mesh.id - 1];
        ++stats.drawCalls;
        stats.meshInstances += static_cast<int>(batch->instances.size());
        // Ten instances of a mesh with 36 indices add 12 * 10 = 120 triangles but a single draw
        // call.
        stats.triangles +=
            static_cast<std::uint64_t>(info.indexCount / 3) * batch->instances.size();
    }
    if (!shadows_.empty()) {
        ++stats.drawCalls;
        stats.shadows = static_cast<int>(shadows_.size());
        // All discs share one draw call, at two triangles each.
        stats.triangles += 2 * shadows_.size();
    }
    stats.drawCalls += static_cast<int>(uiBatches_.size());
    stats.uiQuads = static_cast<int>(uiVertices_.size() / 6);
    stats.triangles += uiVertices_.size() / 3;
    return stats;
}

}  // namespace engine
