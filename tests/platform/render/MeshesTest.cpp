/*
 * Checks generated meshes for valid indices, unit normals that face outwards, counter-clockwise
 * winding and expected bounds. A ShapeCase gives a shape's name, its bounds and a function that
 * finds a point behind the surface; ShapeTest builds the mesh from that name, and its tests
 * compare the result with the case. Two separate tests cover names that match no shape and extreme
 * rounding radii.
 */
#include "platform/render/Meshes.hpp"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine {
namespace {

// The point a vertex's normal should point away from.
using InsidePoint = std::function<glm::vec3(glm::vec3 position)>;

glm::vec3 Origin(glm::vec3) {
    return glm::vec3(0.0f);
}

// The ring has radius 0.35 in the xz plane, so with a tube radius of 0.15 the torus reaches 0.5. A
// vertex at (0.5, 0, 0) maps to (0.35, 0, 0), so its normal must lean towards +x. The point must
// not lie on the y axis, where normalize would divide by zero.
glm::vec3 NearestOnTorusRing(glm::vec3 p) {
    const glm::vec2 flat(p.x, p.z);
    const glm::vec2 ring = glm::normalize(flat) * 0.35f;
    return {ring.x, 0.0f, ring.y};
}

// A flat shape has no inside, so a point one unit behind the surface stands in. The vector away
// from it is then the expected normal itself.
glm::vec3 BelowSurface(glm::vec3 p, glm::vec3 normal) {
    return p - normal;
}

struct ShapeCase {
    // Also becomes the test's name suffix, so it must be unique and free of spaces and
    // punctuation.
    std::string name;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
    InsidePoint inside;
};

void PrintTo(const ShapeCase& shape, std::ostream* out) {
    *out << shape.name;
}

class ShapeTest : public testing::TestWithParam<ShapeCase> {
protected:
    MeshData Mesh() const {
        auto mesh = MakeMeshByName(GetParam().name);
        // ASSERT_TRUE cannot be used in a function that returns a value. After a failure here the
        // caller gets an empty mesh instead of reading an empty optional.
        EXPECT_TRUE(mesh.has_value());
        return mesh.value_or(MeshData{});
    }
};

TEST_P(ShapeTest, IndicesFormTrianglesWithinTheVertexList) {
    const MeshData mesh = Mesh();
    ASSERT_FALSE(mesh.indices.empty());
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    for (std::uint32_t index : mesh.indices) {
        ASSERT_LT(index, mesh.vertices.size());
    }
}

TEST_P(ShapeTest, NormalsAreUnitAndPointOutwards) {
    for (const Vertex& vertex : Mesh().vertices) {
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        const glm::vec3 away = vertex.position - GetParam().inside(vertex.position);
        // A vertex lying on its inside point has no outward direction to compare with, so just its
        // normal's length is checked.
        if (glm::length(away) > 1e-4f) {
            EXPECT_GT(glm::dot(vertex.normal, away), 0.0f)
                << "at " << vertex.position.x << "," << vertex.position.y << ","
                << vertex.position.z;
        }
    }
}

TEST_P(ShapeTest, TrianglesWindCounterClockwiseSeenFromOutside) {
    const MeshData mesh = Mesh();
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[t]];
        const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
        // (0,0,1), (1,0,0) gives (0,1,0). Its length is twice the triangle's area, so a value near
        // zero means the corners have collapsed onto a line.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << t / 3;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
    }
}

TEST_P(ShapeTest, FillsItsExpectedBounds) {
    // Both start values lie far beyond the shapes, so the first vertex replaces them; an empty
    // mesh would keep them and fail.
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const Vertex& vertex : Mesh().vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low[axis], GetParam().boundsMin[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(high[axis], GetParam().boundsMax[axis], 1e-4f) << "axis " << axis;
    }
}

const glm::vec3 kUnitMin(-0.5f);
const glm::vec3 kUnitMax(0.5f);

INSTANTIATE_TEST_SUITE_P(
    AllShapes, ShapeTest,
    testing::Values(ShapeCase{"box", kUnitMin, kUnitMax, Origin},
                    ShapeCase{"roundedBox", kUnitMin, kUnitMax, Origin},
                    ShapeCase{"sphere", kUnitMin, kUnitMax, Origin},
                    ShapeCase{"cylinder", kUnitMin, kUnitMax, Origin},
                    ShapeCase{"cone", kUnitMin, kUnitMax, Origin},
                    ShapeCase{
                        "torus", {-0.5f, -0.15f, -0.5f}, {0.5f, 0.15f, 0.5f}, NearestOnTorusRing},
                    ShapeCase{"plane",
                              {-0.5f, 0, -0.5f},
                              {0.5f, 0, 0.5f},
                              [](glm::vec3 p) {
                                  return BelowSurface(p, {0, 1, 0});
                              }},
                    ShapeCase{"quad",
                              {-0.5f, -0.5f, 0},
                              {0.5f, 0.5f, 0},
                              [](glm::vec3 p) {
                                  return BelowSurface(p, {0, 0, 1});
                              }}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(MeshByName, UnknownNamesGiveNothing) {
    // Matching is exact: a different case or a trailing space is enough to miss "box".
    for (const char* name : {"", "Box", "cube", "box "}) {
        EXPECT_FALSE(MakeMeshByName(name).has_value()) << '"' << name << '"';
    }
}

TEST(RoundedBox, ExtremeRadiiStayInsideTheUnitCube) {
    // Half the side, 0.5, is the largest radius a unit cube can hold; 2 and -1 fall outside the
    // range and must still yield a mesh.
    for (float radius : {0.0f, 0.5f, 2.0f, -1.0f}) {
        const MeshData mesh = MakeRoundedBox(radius, 3);
        ASSERT_FALSE(mesh.indices.empty());
        for (const Vertex& vertex : mesh.vertices) {
            // The max drops the axes that are within the cube and leaves the overshoot: (0.6, 0,
            // 0) gives (0.1, 0, 0), a distance of 0.1.
            EXPECT_LE(glm::length(glm::max(glm::abs(vertex.position) - 0.5f, 0.0f)), 1e-5f);
            EXPECT_FALSE(std::isnan(vertex.normal.x)) << "radius " << radius;
        }
    }
}

}  // namespace
}  // namespace engine
