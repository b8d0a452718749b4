/*
 * Checks the frame statistics and warnings of a render backend, so that batching rules can be
 * tested by counting. A test registers its meshes or textures, calls Begin, issues draws, calls
 * EndFrame and then reads Stats. The fixture collects diagnostics as strings, which lets tests
 * compare the messages as well as the counts.
 */
#include "platform/render/NullRenderBackend.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

class NullBackendTest : public testing::Test {
protected:
    NullBackendTest()
        : backend_(nullptr, [this](DiagnosticLevel, std::string_view text) {
              // The text arrives as a view, so it is copied into a string that outlives the call.
              warnings_.emplace_back(text);
          }) {}

    void Begin() {
        // The frame size and clear colour are read back in the last test; tests that check just
        // the counts do not depend on them.
        backend_.BeginFrame(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f), {64, 32});
        backend_.SetCamera(glm::mat4(1), glm::mat4(1), SceneLighting{});
    }

    NullRenderBackend backend_;
    std::vector<std::string> warnings_;
};

TEST_F(NullBackendTest, ThousandsOfBlocksCostOneDrawPerMesh) {
    const MeshHandle box = backend_.RegisterMesh(MakeBox());
    const MeshHandle sphere = backend_.RegisterMesh(MakeSphere(8, 4));
    // Taken from a mesh built with the same arguments, so the expected total follows the sphere's
    // tessellation.
    const std::uint64_t sphereTriangles = MakeSphere(8, 4).indices.size() / 3;
    Begin();
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3000; ++i) {
        // Three colours alternate from one box to the next, yet must not split the batch: colour
        // belongs to the instance.
        backend_.DrawMesh(box, colours[i % 3], glm::translate(glm::mat4(1), {i, 0, 0}), false);
    }
    for (int i = 0; i < 10; ++i) {
        backend_.DrawMesh(sphere, colours[0], glm::mat4(1), true);
    }
    // Half alpha puts this box in a draw of its own, although it shares its mesh with the opaque
    // ones.
    backend_.DrawMesh(box, glm::vec4(1, 1, 1, 0.5f), glm::mat4(1), false);
    backend_.EndFrame();

    const FrameStats& stats = backend_.Stats();
    // Opaque boxes, spheres, the translucent box, and all shadows together.
    EXPECT_EQ(stats.drawCalls, 4);
    // 3000 opaque boxes, 10 spheres and 1 translucent box; shadows are counted separately.
    EXPECT_EQ(stats.meshInstances, 3011);
    EXPECT_EQ(stats.shadows, 10);
    // A box has 12 triangles, and each of the 10 shadows adds a quad of 2.
    EXPECT_EQ(stats.triangles, 3001u * 12u + 10u * sphereTriangles + 10u * 2u);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(NullBackendTest, UiRunsSplitWhereTheKindOrTheTextureChanges) {
    const TextureHandle icon = backend_.RegisterTexture(RgbaImage{1, 1, {255, 255, 255, 255}});
    const TextureHandle badge = backend_.RegisterTexture(RgbaImage{1, 1, {255, 255, 255, 255}});
    Begin();
    const PixelRect rect{{0, 0}, {10, 10}};
    backend_.DrawUiQuad(UiQuad{rect, glm::vec4(1), {}, {}});
    backend_.DrawUiQuad(UiQuad{rect, glm::vec4(0.5f), {}, {}});
    backend_.DrawUiQuad(UiQuad{rect, glm::vec4(1), icon, {}});
    backend_.DrawUiQuad(UiQuad{rect, glm::vec4(1), icon, {}});
    backend_.DrawUiQuad(UiQuad{rect, glm::vec4(1), badge, {}});
    backend_.DrawText(UiText{"Level 12", rect, 20, glm::vec4(1), {}, false});
    backend_.DrawText(UiText{"OK", rect, 20, glm::vec4(1), {}, false});
    // This quad matches the first two but comes after other content. Joining it to their run would
    // change the painting order, so it costs another call.
    backend_.DrawUiQuad(UiQuad{rect, glm::vec4(1), {}, {}});
    backend_.EndFrame();

    const FrameStats& stats = backend_.Stats();
    // Flat, icon, badge, both labels, flat again.
    EXPECT_EQ(stats.drawCalls, 5);
    // Text counts one quad per visible glyph: "Level 12" has 8 characters but its space draws
    // nothing, leaving 7, and "OK" adds 2. The 15 quads make 30 triangles.
    EXPECT_EQ(stats.uiQuads, 2 + 2 + 1 + 7 + 2 + 1);
    EXPECT_EQ(stats.triangles, 2u * 15u);
}

TEST_F(NullBackendTest, UiThatWouldShowNothingIsNotDrawn) {
    Begin();
    const PixelRect rect{{0, 0}, {10, 10}};
    backend_.DrawUiQuad(UiQuad{rect, glm::vec4(1, 1, 1, 0), {}, {}});
    backend_.DrawText(UiText{"Hidden", rect, 20, glm::vec4(1, 1, 1, 0), {}, false});
    // Barely visible still counts: an alpha of 0.01 is drawn, and its five letters are the whole
    // expected total.
    backend_.DrawText(UiText{"Shown", rect, 20, glm::vec4(1, 1, 1, 0.01f), {}, false});
    backend_.EndFrame();
    EXPECT_EQ(backend_.Stats().uiQuads, 5);
}

TEST_F(NullBackendTest, EmptyFillsDrawNothing) {
    Begin();
    const PixelRect rect{{0, 0}, {10, 10}};
    backend_.DrawUiQuad(UiQuad{rect, glm::vec4(1), {}, {FillMethod::Radial, 0.0f}});
    backend_.DrawUiQuad(UiQuad{rect, glm::vec4(1), {}, {FillMethod::Horizontal, -1.0f}});
    // Without a fill method the amount is ignored, so 0 here still draws the full quad, whereas
    // the two fills above come out empty.
    backend_.DrawUiQuad(UiQuad{rect, glm::vec4(1), {}, {FillMethod::None, 0.0f}});
    backend_.EndFrame();
    EXPECT_EQ(backend_.Stats().uiQuads, 1);
}

TEST_F(NullBackendTest, UnknownHandlesAreReportedOnceAndSkipped) {
    // One mesh is registered so that handle 0 is shown to be invalid even when the backend holds a
    // mesh.
    backend_.RegisterMesh(MakeBox());
    Begin();
    // Both passes fall within a single BeginFrame and EndFrame pair, so the counts cover both
    // while each warning must appear once.
    for (int frame = 0; frame < 2; ++frame) {
        backend_.DrawMesh(MeshHandle{7}, glm::vec4(1), glm::mat4(1), true);
        backend_.DrawMesh(MeshHandle{}, glm::vec4(1), glm::mat4(1), false);
        backend_.DrawUiQuad(UiQuad{{{0, 0}, {1, 1}}, glm::vec4(1), TextureHandle{42}, {}});
    }
    backend_.EndFrame();
    EXPECT_EQ(backend_.Stats().meshInstances, 0);
    EXPECT_EQ(backend_.Stats().shadows, 0);
    // An unknown texture still leaves a usable rectangle and colour, whereas an unknown mesh
    // leaves nothing to draw and casts no shadow.
    EXPECT_EQ(backend_.Stats().uiQuads, 2);  // drawn flat
    EXPECT_EQ(warnings_, (std::vector<std::string>{
                             "DrawMesh: mesh handle 7 was never registered",
                             "DrawMesh: mesh handle 0 was never registered",
                             "DrawUiQuad: texture handle 42 was never registered; drawing a flat "
                             "quad"}));
}

TEST_F(NullBackendTest, EachFrameStartsEmptyAndReadsBackTheClearColour) {
    const MeshHandle box = backend_.RegisterMesh(MakeBox());
    Begin();
    backend_.DrawMesh(box, glm::vec4(1), glm::mat4(1), true);
    backend_.EndFrame();
    Begin();
    backend_.EndFrame();
    EXPECT_EQ(backend_.Stats().drawCalls, 0);
    EXPECT_EQ(backend_.Stats().triangles, 0u);

    const RgbaImage image = backend_.ReadPixels();
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    // The clear colour scaled to bytes: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153. The last
    // texel is read to show that the whole image is filled.
    EXPECT_EQ(image.At(63, 31), glm::u8vec4(51, 102, 153, 255));
}

}  // namespace
}  // namespace engine
