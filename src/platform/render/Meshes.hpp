#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Triangles wind counter-clockwise seen from outside; normals point outwards and are unit length.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Every shape fits the unit cube centred on the origin, so a scale of s makes it s units wide.
MeshData MakeBox();
// Two segments per quarter round keep the bevel's shading smooth at a phone's block size for a
// third of the triangles of four (300 against 972); road blocks are most of what a frame draws.
MeshData MakeRoundedBox(float cornerRadius = 0.1f, int cornerSegments = 2);
MeshData MakeSphere(int slices = 24, int stacks = 16);
MeshData MakeCylinder(int slices = 24);
MeshData MakeCone(int slices = 24);
// Ring in the XZ plane: tube centre at radius 0.35, tube radius 0.15.
MeshData MakeTorus(int ringSegments = 32, int tubeSegments = 12);
// Unit square in XZ facing +y (ground, shadows).
MeshData MakePlane();
// Unit square in XY facing +z (billboards, UI).
MeshData MakeQuad();

// Shapes by the names scene data uses: "box", "roundedBox", "sphere", "cylinder", "cone",
// "torus", "plane", "quad". Unknown names give nullopt so the loader can say which one was wrong.
std::optional<MeshData> MakeMeshByName(std::string_view name);

}  // namespace engine
