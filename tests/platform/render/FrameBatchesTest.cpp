/*
 * Hands UI quads to FrameBatches and checks the vertices and draws that come back, without drawing
 * anything. One table-driven suite adds a single quad per case and compares its shading, corners
 * and texture coordinates. Another adds three quads and counts how many draws they end up in,
 * while a plain test between them adds quads that must leave no trace. Each test starts from its
 * own FrameBatches, so nothing carries over, but the order of the AddUiQuad calls matters: a later
 * quad lies over an earlier one.
 */
#include "platform/render/FrameBatches.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The table below fills these fields by position, so a new field belongs at the end or every row
// changes. The two v values have defaults for a quad of full height, which leaves only the cut
// vertical fills to state their own.
struct QuadCase {
    std::string name;
    bool picture;
    UiFill fill;
    UiShading shading;
    // The part of the 200 x 100 quad at (10, 20) the triangles cover, and its picture's v at
    // the covered part's bottom and top (pictures keep their top row at v = 0).
    PixelRect covered;
    float vBottom = 1.0f;
    float vTop = 0.0f;
};

// GoogleTest finds this when it prints a parameter; without it a failing case would show up as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const QuadCase& quad) {
    return out << quad.name;
}

// A case's name as a test name: letters and digits, the rest underscores.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    // GoogleTest accepts only letters, digits and underscores here and wants each name once per
    // suite. "radial fill" becomes "radial_fill", so two cases that differ only in punctuation
    // would clash.
    std::string name = info.param.name;
    for (char& c : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

class UiQuadKinds : public testing::TestWithParam<QuadCase> {};

// Straight fills are cut on the CPU, so only a radial fill still needs a program that tests
// each pixel.
TEST_P(UiQuadKinds, EachQuadGoesToTheProgramOfItsKindAndCoversWhatItShows) {
    const QuadCase& quad = GetParam();
    FrameBatches batches(nullptr);
    // The slot is taken in flat cases too, but only picture cases put its handle in the quad. A
    // default handle means no picture.
    const TextureHandle texture = batches.AddTextureSlot();
    batches.AddUiQuad(UiQuad{PixelRect{{10, 20}, {200, 100}}, glm::vec4(1),
                             quad.picture ? texture : TextureHandle{}, quad.fill});

    // An assertion rather than an expectation, since the next line reads the first batch.
    ASSERT_EQ(batches.UiBatches().size(), 1u);
    EXPECT_EQ(batches.UiBatches()[0].shading, quad.shading);
    const std::vector<UiVertex>& vertices = batches.UiVertices();
    // Two triangles with three corners each, none shared through an index.
    ASSERT_EQ(vertices.size(), 6u);
    // The bounds start at the opposite extremes so that the first vertex replaces both. The upper
    // one needs lowest(), because min() is the smallest positive float.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const UiVertex& vertex : vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    EXPECT_FLOAT_EQ(low.x, quad.covered.position.x);
    EXPECT_FLOAT_EQ(low.y, quad.covered.position.y);
    EXPECT_FLOAT_EQ(high.x, quad.covered.Max().x);
    EXPECT_FLOAT_EQ(high.y, quad.covered.Max().y);
    for (const UiVertex& vertex : vertices) {
        // Exact comparison works because low.y was copied from one of these vertices. A corner
        // that is not on the bottom edge is held to the top value.
        const float v = vertex.position.y == low.y ? quad.vBottom : quad.vTop;
        EXPECT_FLOAT_EQ(vertex.uv.y, v);
        // u is measured across the whole quad, not the covered part, so a cut picture is cropped
        // and not squeezed. With a quarter filled from the right, x runs from 160 to 210 and u
        // from 0.75 to 1.
        EXPECT_FLOAT_EQ(vertex.uv.x, (vertex.position.x - 10.0f) / 200.0f);
    }
}

// Covered parts follow from the fill amount. A quarter of 200 is 50, so a fill from the right
// starts at 210 - 50 = 160. Half of 100 from the top starts at 120 - 50 = 70, where v is 0.5. An
// amount of 3 counts as full. A partial radial fill keeps the whole rectangle, and a full one goes
// back to the plain program.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UiQuadKinds,
    testing::Values(QuadCase{"flat", false, {}, UiShading::Flat, {{10, 20}, {200, 100}}},
                    QuadCase{"picture", true, {}, UiShading::Picture, {{10, 20}, {200, 100}}},
                    QuadCase{"full horizontal fill",
                             false,
                             {FillMethod::Horizontal, 1.0f},
                             UiShading::Flat,
                             {{10, 20}, {200, 100}}},
                    QuadCase{"horizontal fill from the left",
                             false,
                             {FillMethod::Horizontal, 0.25f, FillOrigin::Left},
                             UiShading::Flat,
                             {{10, 20}, {50, 100}}},
                    QuadCase{"horizontal fill from the right",
                             true,
                             {FillMethod::Horizontal, 0.25f, FillOrigin::Right},
                             UiShading::Picture,
                             {{160, 20}, {50, 100}}},
                    QuadCase{"vertical fill from the bottom",
                             true,
                             {FillMethod::Vertical, 0.5f, FillOrigin::Bottom},
                             UiShading::Picture,
                             {{10, 20}, {200, 50}},
                             1.0f,
                             0.5f},
                    QuadCase{"vertical fill from the top",
                             true,
                             {FillMethod::Vertical, 0.5f, FillOrigin::Top},
                             UiShading::Picture,
                             {{10, 70}, {200, 50}},
                             0.5f,
                             0.0f},
                    QuadCase{"fill over its end",
                             false,
                             {FillMethod::Vertical, 3.0f, FillOrigin::Top},
                             UiShading::Flat,
                             {{10, 20}, {200, 100}}},
                    QuadCase{"radial fill",
                             false,
                             {FillMethod::Radial, 0.25f, FillOrigin::Top},
                             UiShading::FlatRadial,
                             {{10, 20}, {200, 100}}},
                    QuadCase{"radial fill of a picture",
                             true,
                             {FillMethod::Radial, 0.6f, FillOrigin::Left, false},
                             UiShading::PictureRadial,
                             {{10, 20}, {200, 100}}},
                    QuadCase{"full radial fill",
                             true,
                             {FillMethod::Radial, 1.0f, FillOrigin::Left, false},
                             UiShading::Picture,
                             {{10, 20}, {200, 100}}}),
    CaseName<QuadCase>);

// Both lists must stay empty, so a batch without vertices would fail as well. The NaN cases matter
// because every ordered comparison with NaN is false: a check such as "amount <= 0" would let them
// through.
TEST(UiQuadsShowingNothing, AreLeftOut) {
    FrameBatches batches(nullptr);
    const PixelRect rect{{0, 0}, {10, 10}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    batches.AddUiQuad(UiQuad{rect, glm::vec4(1, 1, 1, 0), {}, {}});
    batches.AddUiQuad(UiQuad{rect, glm::vec4(1, 1, 1, nan), {}, {}});
    batches.AddUiQuad(UiQuad{rect, glm::vec4(1), {}, {FillMethod::Horizontal, nan}});
    batches.AddUiQuad(UiQuad{rect, glm::vec4(1), {}, {FillMethod::Radial, 0.0f}});
    EXPECT_TRUE(batches.UiVertices().empty());
    EXPECT_TRUE(batches.UiBatches().empty());
}

// Where the third quad goes, and how many draws the three quads should then take.
struct ReorderCase {
    std::string name;
    glm::vec2 secondFlatAt;
    std::size_t batches;
};

std::ostream& operator<<(std::ostream& out, const ReorderCase& reorder) {
    return out << reorder.name;
}

class UiBatching : public testing::TestWithParam<ReorderCase> {};

// A flat quad, a picture beside it, then another flat quad: the second flat quad joins the
// first one's draw unless it overlaps the picture, which must stay under it.
TEST_P(UiBatching, AQuadJoinsAnEarlierRunOfItsKindOnlyWhenNothingBetweenOverlapsIt) {
    FrameBatches batches(nullptr);
    const TextureHandle texture = batches.AddTextureSlot();
    batches.AddUiQuad(UiQuad{PixelRect{{0, 0}, {100, 100}}, glm::vec4(1), {}, {}});
    batches.AddUiQuad(UiQuad{PixelRect{{200, 0}, {100, 100}}, glm::vec4(1), texture, {}});
    batches.AddUiQuad(UiQuad{PixelRect{GetParam().secondFlatAt, {100, 100}}, glm::vec4(1), {}, {}});

    const std::vector<UiBatch>& drawn = batches.UiBatches();
    ASSERT_EQ(drawn.size(), GetParam().batches);
    std::size_t next = 0;
    for (const UiBatch& batch : drawn) {
        // Batches must cover the vertex list in order, with no gap or overlap. At six vertices a
        // quad, two draws start at 0 and 12, and three start at 0, 6 and 12; both end at 18.
        EXPECT_EQ(batch.firstVertex, next);
        next += batch.vertexCount;
    }
    EXPECT_EQ(next, batches.UiVertices().size());
    // The first flat quad is drawn first either way, and the picture before any quad over it.
    EXPECT_EQ(batches.UiVertices().front().position, glm::vec2(0, 0));
    // When the flat quads share a draw, the second one's vertices sit before the picture's, so the
    // list ends with the picture at x = 200. Otherwise it ends with the second flat quad. Either
    // way the last vertex must be a left corner.
    EXPECT_EQ(batches.UiVertices().back().position.x,
              drawn.size() == 2 ? 200.0f : GetParam().secondFlatAt.x);
}

// The picture spans x from 200 to 300. A quad starting at exactly 300 shares only an edge, which
// does not count as overlap, while one at (250, 50) covers a 50 x 50 corner and needs a third
// draw.
INSTANTIATE_TEST_SUITE_P(Placements, UiBatching,
                         testing::Values(ReorderCase{"apart", {400, 0}, 2},
                                         ReorderCase{"touching the picture", {300, 0}, 2},
                                         ReorderCase{"over the picture", {250, 50}, 3}),
                         CaseName<ReorderCase>);

}  // namespace
}  // namespace engine
