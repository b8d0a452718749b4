/*
 * Checks how HalfSizeLevel shrinks an image to its next mip level. Filled and Set build small
 * images whose averages can be worked out by hand, and the tests compare the resulting size and
 * texels. They cover odd sides, sides already at one, and how alpha weighs on the colour.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/render/MipChain.hpp"

namespace engine {
namespace {

RgbaImage Filled(int width, int height, glm::u8vec4 colour) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    }
    return image;
}

void Set(RgbaImage& image, int x, int y, glm::u8vec4 colour) {
    // Rows are stored one after another with four bytes per texel, so (2, 0) in a 3 x 1 image
    // starts at byte 8.
    const auto i = static_cast<std::size_t>((y * image.width + x) * 4);
    image.pixels[i] = colour.r;
    image.pixels[i + 1] = colour.g;
    image.pixels[i + 2] = colour.b;
    image.pixels[i + 3] = colour.a;
}

// Halves round down but stop at one: 5 x 3 becomes 2 x 1, and 1 x 7 becomes 1 x 3.
struct SizeCase {
    int width, height, halfWidth, halfHeight;
};

class HalfSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(HalfSizeTest, HalvesEachSideDownToOneAndKeepsAFlatColour) {
    const SizeCase size = GetParam();
    const glm::u8vec4 teal{20, 160, 150, 255};
    const RgbaImage half = HalfSizeLevel(Filled(size.width, size.height, teal));
    ASSERT_EQ(half.width, size.halfWidth);
    ASSERT_EQ(half.height, size.halfHeight);
    ASSERT_EQ(half.pixels.size(), static_cast<std::size_t>(size.halfWidth * size.halfHeight * 4));
    // The far corner is the texel that takes in the leftover row or column of an odd side, so a
    // wrong divisor there would change the flat colour.
    EXPECT_EQ(half.At(size.halfWidth - 1, size.halfHeight - 1), teal);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HalfSizeTest,
                         testing::Values(SizeCase{256, 256, 128, 128}, SizeCase{5, 3, 2, 1},
                                         SizeCase{1, 7, 1, 3}, SizeCase{2, 1, 1, 1},
                                         SizeCase{1, 1, 1, 1}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(HalfSize, AnOddEdgeFoldsItsLastTexelIntoTheLastBlock) {
    RgbaImage row = Filled(3, 1, {0, 0, 0, 255});
    Set(row, 2, 0, {255, 255, 255, 255});
    const RgbaImage half = HalfSizeLevel(row);
    ASSERT_EQ(half.width, 1);
    // All three texels share one block: (0 + 0 + 255) / 3 = 85. Dropping the last one would give
    // 0.
    EXPECT_EQ(half.At(0, 0).r, 85);
}

TEST(HalfSize, TransparentGroundDoesNotDarkenAnOpaqueEdge) {
    RgbaImage image = Filled(2, 2, {0, 0, 0, 0});
    Set(image, 0, 0, {240, 40, 30, 255});
    const glm::u8vec4 texel = HalfSizeLevel(image).At(0, 0);
    // Colour is weighted by alpha, so the one opaque texel decides it alone; a plain average would
    // darken red to 60. Alpha itself is averaged plainly: 255 / 4 = 63.75, rounded to 64.
    EXPECT_EQ(texel, (glm::u8vec4{240, 40, 30, 64}));
}

TEST(HalfSize, AFullyTransparentBlockKeepsItsPlainAverage) {
    RgbaImage image = Filled(2, 2, {0, 0, 0, 0});
    // With all alphas at zero the weights sum to zero, so the colour falls back to an unweighted
    // mean: 200 / 4 = 50, 100 / 4 = 25, 40 / 4 = 10.
    Set(image, 1, 1, {200, 100, 40, 0});
    EXPECT_EQ(HalfSizeLevel(image).At(0, 0), (glm::u8vec4{50, 25, 10, 0}));
}

}  // namespace
}  // namespace engine
