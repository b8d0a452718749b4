/*
 * Builds the procedural shapes as indexed triangle lists, computed afresh on each call. Each maker
 * appends vertices with their normals, then indices that refer to them, through a few shared
 * helpers for triangles, quads, flat faces and caps. Vertices are duplicated wherever two surfaces
 * need different normals, such as box edges and cylinder rims, and also where a round surface
 * closes on itself. Winding carries the outward side, so the order of indices matters as much as
 * their values. MakeMeshByName maps a scene name to a maker with its default detail.
 */
#include "platform/render/Meshes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Gives the index the next pushed vertex will get. Take it before pushing a part's vertices, since
// that part's indices are offsets from it.
std::uint32_t NextIndex(const MeshData& mesh) {
    return static_cast<std::uint32_t>(mesh.vertices.size());
}

void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Quad a-b-c-d given counter-clockwise from outside.
void AddQuadIndices(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                    std::uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// One flat face: centre, outward normal, and the two in-plane half axes with u x v = normal.
void AddFace(MeshData& mesh, glm::vec3 centre, glm::vec3 u, glm::vec3 v) {
    // The half axes carry the face's size, so their cross product is not unit length: two axes of
    // 0.5 give 0.25, hence the normalize. Swapping u and v would flip both the normal and the
    // winding.
    const glm::vec3 normal = glm::normalize(glm::cross(u, v));
    const std::uint32_t base = NextIndex(mesh);
    for (const glm::vec2 corner :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        mesh.vertices.push_back({centre + corner.x * u + corner.y * v, normal});
    }
    AddQuadIndices(mesh, base, base + 1, base + 2, base + 3);
}

struct FaceFrame {
    glm::vec3 normal;
    glm::vec3 u;
    glm::vec3 v;
};

// The six faces of the cube, each with u x v = normal.
constexpr std::array<FaceFrame, 6> kCubeFaces = {{
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
}};

// Grid coordinates along one face axis of the rounded box: dense across the rounded rims,
// a single span over the flat middle.
std::vector<float> RoundedAxisSamples(float half, float radius, int segments) {
    // Gives 2 * (segments + 1) coordinates in rising order. With half 0.5, radius 0.1 and 2
    // segments they are -0.5, -0.471, -0.4, 0.4, 0.471 and 0.5; the step from -0.4 to 0.4 is the
    // flat middle.
    std::vector<float> samples;
    const float inner = half - radius;
    for (int k = 0; k <= segments; ++k) {
        const float angle = static_cast<float>(k) * kPi * 0.5f / static_cast<float>(segments);
        samples.push_back(-inner - radius * std::cos(angle));
    }
    for (int k = segments; k >= 0; --k) {
        const float angle = static_cast<float>(k) * kPi * 0.5f / static_cast<float>(segments);
        samples.push_back(inner + radius * std::cos(angle));
    }
    return samples;
}

}  // namespace

MeshData MakeBox() {
    MeshData mesh;
    for (const FaceFrame& face : kCubeFaces) {
        AddFace(mesh, face.normal * 0.5f, face.u * 0.5f, face.v * 0.5f);
    }
    return mesh;
}

MeshData MakeRoundedBox(float cornerRadius, int cornerSegments) {
    const float half = 0.5f;
    // A radius above zero keeps every cube point off the inner box; at zero the two would coincide
    // and normalize would divide by zero. At the upper end, 0.5, the inner box shrinks to the
    // origin and the shape becomes a sphere.
    const float radius = std::clamp(cornerRadius, 0.001f, half);
    const int segments = std::max(cornerSegments, 1);
    const std::vector<float> samples = RoundedAxisSamples(half, radius, segments);
    const auto count = static_cast<std::uint32_t>(samples.size());
    const glm::vec3 innerHalf(half - radius);

    MeshData mesh;
    for (const FaceFrame& face : kCubeFaces) {
        const std::uint32_t base = NextIndex(mesh);
        for (float sv : samples) {
            for (float su : samples) {
                // Push each point of the flat cube face out from the inner box: the rims and
                // corners come out as quarter cylinders and sphere octants.
                const glm::vec3 onCube = face.normal * half + face.u * su + face.v * sv;
                // The nearest point of the inner box is where the rounding is centred. With radius
                // 0.1, the cube point (0.5, 0.5, -0.4) clamps to (0.4, 0.4, -0.4), so the normal
                // is (0.707, 0.707, 0) and the vertex lands at (0.471, 0.471, -0.4).
                const glm::vec3 inner = glm::clamp(onCube, -innerHalf, innerHalf);
                const glm::vec3 normal = glm::normalize(onCube - inner);
                mesh.vertices.push_back({inner + normal * radius, normal});
            }
        }
        for (std::uint32_t row = 0; row + 1 < count; ++row) {
            for (std::uint32_t col = 0; col + 1 < count; ++col) {
                const std::uint32_t a = base + row * count + col;
                const bool flatU = samples[col] == samples[col + 1];
                const bool flatV = samples[row] == samples[row + 1];
                if (flatU || flatV) {
                    continue;
                }
                // One step in index moves along u and a step of count moves along v, so with u x v
                // = normal this order is counter-clockwise from outside.
                AddQuadIndices(mesh, a, a + 1, a + 1 + count, a + count);
            }
        }
    }
    return mesh;
}

MeshData MakeSphere(int slices, int stacks) {
    // Three slices and two stacks are the fewest that still enclose a volume.
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    const float radius = 0.5f;
    MeshData mesh;
    // Each ring repeats its first position as its last vertex, so slice + 1 is a valid neighbour
    // without wrapping. The defaults of 24 slices and 16 stacks give 25 * 17 = 425 vertices and
    // 720 triangles.
    const auto ring = static_cast<std::uint32_t>(slices + 1);
    for (int stack = 0; stack <= stacks; ++stack) {
        const float polar = kPi * static_cast<float>(stack) / static_cast<float>(stacks);
        for (int slice = 0; slice <= slices; ++slice) {
            const float azimuth =
                2.0f * kPi * static_cast<float>(slice) / static_cast<float>(slices);
            // The minus on z makes the azimuth run counter-clockwise seen from above. The other
            // round shapes use the same convention, and their index orders depend on it.
            const glm::vec3 normal(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                   -std::sin(polar) * std::sin(azimuth));
            mesh.vertices.push_back({normal * radius, normal});
        }
    }
    for (int stack = 0; stack < stacks; ++stack) {
        for (int slice = 0; slice < slices; ++slice) {
            const std::uint32_t top =
                static_cast<std::uint32_t>(stack) * ring + static_cast<std::uint32_t>(slice);
            const std::uint32_t bottom = top + ring;
            // The first and last stacks are fans: their pole edge has zero length.
            if (stack != 0) {
                AddTriangle(mesh, top, bottom, top + 1);
            }
            if (stack != stacks - 1) {
                AddTriangle(mesh, top + 1, bottom, bottom + 1);
            }
        }
    }
    return mesh;
}

namespace {

// A flat disc at height y, facing up or down.
void AddCap(MeshData& mesh, int slices, float y, bool facingUp) {
    // The cap has its own rim vertices, because the side's rim normals point elsewhere; sharing
    // them would shade the sharp edge as if it were round.
    const glm::vec3 normal(0, facingUp ? 1.0f : -1.0f, 0);
    const std::uint32_t centre = NextIndex(mesh);
    mesh.vertices.push_back({{0, y, 0}, normal});
    for (int slice = 0; slice <= slices; ++slice) {
        const float azimuth = 2.0f * kPi * static_cast<float>(slice) / static_cast<float>(slices);
        mesh.vertices.push_back({{0.5f * std::cos(azimuth), y, -0.5f * std::sin(azimuth)}, normal});
    }
    for (std::uint32_t slice = 0; slice < static_cast<std::uint32_t>(slices); ++slice) {
        const std::uint32_t a = centre + 1 + slice;
        if (facingUp) {
            // The rim runs counter-clockwise from above, so a cap facing down has to swap its last
            // two indices to be counter-clockwise from below.
            AddTriangle(mesh, centre, a, a + 1);
        } else {
            AddTriangle(mesh, centre, a + 1, a);
        }
    }
}

}  // namespace

MeshData MakeCylinder(int slices) {
    slices = std::max(slices, 3);
    MeshData mesh;
    const std::uint32_t base = NextIndex(mesh);
    for (int slice = 0; slice <= slices; ++slice) {
        const float azimuth = 2.0f * kPi * static_cast<float>(slice) / static_cast<float>(slices);
        const glm::vec3 normal(std::cos(azimuth), 0, -std::sin(azimuth));
        // Bottom and top vertices alternate: for each slice the even offset is the bottom and the
        // odd one the top. The quads below step by 2 on that basis.
        mesh.vertices.push_back({normal * 0.5f + glm::vec3(0, -0.5f, 0), normal});
        mesh.vertices.push_back({normal * 0.5f + glm::vec3(0, 0.5f, 0), normal});
    }
    for (std::uint32_t slice = 0; slice < static_cast<std::uint32_t>(slices); ++slice) {
        const std::uint32_t a = base + slice * 2;
        AddQuadIndices(mesh, a, a + 2, a + 3, a + 1);
    }
    AddCap(mesh, slices, 0.5f, true);
    AddCap(mesh, slices, -0.5f, false);
    return mesh;
}

MeshData MakeCone(int slices) {
    slices = std::max(slices, 3);
    MeshData mesh;
    // The side leans by atan(radius / height); its normals tilt up by the same angle.
    const float slope = 0.5f;
    // Makes the side normals unit length. Here it is 1 / sqrt(1.25) = 0.894, so the normal at
    // azimuth 0 is (0.894, 0.447, 0).
    const float normalScale = 1.0f / std::sqrt(1.0f + slope * slope);
    for (int slice = 0; slice < slices; ++slice) {
        const float a0 = 2.0f * kPi * static_cast<float>(slice) / static_cast<float>(slices);
        const float a1 = 2.0f * kPi * static_cast<float>(slice + 1) / static_cast<float>(slices);
        const float am = 0.5f * (a0 + a1);
        auto sideNormal = [&](float azimuth) {
            return glm::vec3(std::cos(azimuth), slope, -std::sin(azimuth)) * normalScale;
        };
        const std::uint32_t base = NextIndex(mesh);
        mesh.vertices.push_back(
            {{0.5f * std::cos(a0), -0.5f, -0.5f * std::sin(a0)}, sideNormal(a0)});
        mesh.vertices.push_back(
            {{0.5f * std::cos(a1), -0.5f, -0.5f * std::sin(a1)}, sideNormal(a1)});
        // The tip has no single normal, so each slice gets its own tip vertex with the normal of
        // its middle azimuth. With 24 slices the first spans 0 to 15 degrees and its tip uses 7.5.
        mesh.vertices.push_back({{0, 0.5f, 0}, sideNormal(am)});
        AddTriangle(mesh, base, base + 1, base + 2);
    }
    AddCap(mesh, slices, -0.5f, false);
    return mesh;
}

MeshData MakeTorus(int ringSegments, int tubeSegments) {
    ringSegments = std::max(ringSegments, 3);
    tubeSegments = std::max(tubeSegments, 3);
    const float ringRadius = 0.35f;
    const float tubeRadius = 0.15f;
    MeshData mesh;
    // One extra vertex closes the tube, as the extra ring closes the torus, so a + 1 and a +
    // tubeCount need no wrap-around.
    const auto tubeCount = static_cast<std::uint32_t>(tubeSegments + 1);
    for (int ring = 0; ring <= ringSegments; ++ring) {
        const float around =
            2.0f * kPi * static_cast<float>(ring) / static_cast<float>(ringSegments);
        const glm::vec3 outward(std::cos(around), 0, -std::sin(around));
        for (int tube = 0; tube <= tubeSegments; ++tube) {
            const float angle =
                2.0f * kPi * static_cast<float>(tube) / static_cast<float>(tubeSegments);
            // outward and up are perpendicular unit vectors, so this mix is already unit length.
            // The surface reaches 0.35 + 0.15 = 0.5 from the axis but only 0.15 above and below
            // the centre.
            const glm::vec3 normal = outward * std::cos(angle) + glm::vec3(0, std::sin(angle), 0);
            mesh.vertices.push_back({outward * ringRadius + normal * tubeRadius, normal});
        }
    }
    for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(ringSegments); ++ring) {
        for (std::uint32_t tube = 0; tube < static_cast<std::uint32_t>(tubeSegments); ++tube) {
            const std::uint32_t a = ring * tubeCount + tube;
            const std::uint32_t b = a + tubeCount;
            AddQuadIndices(mesh, a, b, b + 1, a + 1);
        }
    }
    return mesh;
}

MeshData MakePlane() {
    MeshData mesh;
    // The second axis is -z because x cross -z is +y; with +z the plane would face down.
    AddFace(mesh, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, -0.5f});
    return mesh;
}

MeshData MakeQuad() {
    MeshData mesh;
    AddFace(mesh, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return mesh;
}

// Matching is exact and case-sensitive. The names repeat those in EnumNames<MeshShape>, so a new
// shape needs a branch here as well as an entry there.
std::optional<MeshData> MakeMeshByName(std::string_view name) {
    if (name == "box") {
        return MakeBox();
    }
    if (name == "roundedBox") {
        return MakeRoundedBox();
    }
    if (name == "sphere") {
        return MakeSphere();
    }
    if (name == "cylinder") {
        return MakeCylinder();
    }
    if (name == "cone") {
        return MakeCone();
    }
    if (name == "torus") {
        return MakeTorus();
    }
    if (name == "plane") {
        return MakePlane();
    }
    if (name == "quad") {
        return MakeQuad();
    }
    return std::nullopt;
}

}  // namespace engine
