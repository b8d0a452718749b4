// Draws a small known scene through a real GL context (SDL's offscreen driver unless the caller
// chose another) and checks colours where the scene puts them.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraMath.hpp"
#include "platform/render/GlProgram.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/GlyphAtlas.hpp"
#include "platform/render/TextLayout.hpp"
#include "platform/render/Window.hpp"

#ifdef PROJECT_SANITIZED
// Mesa's offscreen (EGL) driver leaks its multisample buffer when a multisampled context is
// destroyed, and the X11 path leaves a block in libdbus; neither is ours. Leaks from our own
// code are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libdbus-1.so\n";
}
#endif

namespace engine {
namespace {

constexpr glm::ivec2 kSize(540, 960);
const glm::vec4 kSky(0.55f, 0.80f, 0.95f, 1.0f);

class GlRenderTest : public testing::Test {
protected:
    void SetUp() override {
        // No screen on build machines: SDL's offscreen driver gives an EGL context.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        WindowSettings settings;
        settings.size = kSize;
        settings.vsync = false;
        window_ = Window::Open(settings, Sink());
        ASSERT_NE(window_, nullptr) << Messages();
    }

    DiagnosticSink Sink() {
        return [this](DiagnosticLevel level, std::string_view text) {
            if (level != DiagnosticLevel::Info) {
                messages_ += std::string(text) + "\n";
            }
        };
    }
    const std::string& Messages() const { return messages_; }

    std::string messages_;
    std::unique_ptr<Window> window_;
};

int Brightness(glm::u8vec4 pixel) {
    return pixel.r + pixel.g + pixel.b;
}

TEST_F(GlRenderTest, ShadersCompileInBothDialects) {
    struct Named {
        std::string name;
        ShaderSource (*source)(GlslDialect);
    };
    const std::vector<Named> shaders = {
        {"lit", LitShader}, {"flat lit", FlatLitShader}, {"shadow", BlobShadowShader}};
    // Desktop contexts with ES 3 compatibility also take "#version 300 es" sources.
    const bool esAccepted =
        !epoxy_is_desktop_gl() || epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
    for (GlslDialect dialect : {GlslDialect::Core330, GlslDialect::Es300}) {
        if (dialect == GlslDialect::Es300 && !esAccepted) {
            continue;
        }
        std::vector<std::pair<std::string, ShaderSource>> sources;
        for (const Named& shader : shaders) {
            sources.emplace_back(shader.name, shader.source(dialect));
        }
        for (std::size_t kind = 0; kind < kUiShadingCount; ++kind) {
            sources.emplace_back("ui " + std::to_string(kind),
                                 UiShader(dialect, static_cast<UiShading>(kind)));
        }
        for (const auto& [name, source] : sources) {
            std::string log;
            EXPECT_TRUE(CompilesAsShader(GL_VERTEX_SHADER, source.vertex, &log))
                << name << ": " << log;
            EXPECT_TRUE(CompilesAsShader(GL_FRAGMENT_SHADER, source.fragment, &log))
                << name << ": " << log;
        }
    }
}

TEST_F(GlRenderTest, DrawsTheKnownScene) {
    std::optional<GlyphAtlas> atlas = GlyphAtlas::Bake(GlyphAtlasConfig{}, Sink());
    ASSERT_TRUE(atlas.has_value()) << Messages();
    auto backend = GlRenderBackend::Create(&*atlas, Sink());
    ASSERT_NE(backend, nullptr) << Messages();
    const glm::ivec2 viewport = window_->DrawableSize();
    ASSERT_EQ(viewport, kSize);

    OrthographicCamera camera;
    camera.halfHeight = 4.0f;
    camera.aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    camera.position = {0.0f, 10.0f, 10.0f};
    camera.rotation = glm::quatLookAt(glm::normalize(-camera.position), glm::vec3(0, 1, 0));

    const MeshHandle plane = backend->RegisterMesh(MakePlane());
    const MeshHandle box = backend->RegisterMesh(MakeBox());
    const MeshHandle sphere = backend->RegisterMesh(MakeSphere());
    const RgbaImage green{
        2, 2, {40, 200, 60, 255, 40, 200, 60, 255, 40, 200, 60, 255, 40, 200, 60, 255}};
    const TextureHandle icon = backend->RegisterTexture(green);

    const glm::vec4 groundColour(0.9f, 0.9f, 0.85f, 1.0f);
    const glm::vec4 red(0.95f, 0.2f, 0.2f, 1.0f);
    backend->BeginFrame(kSky, viewport);
    backend->SetCamera(ViewMatrix(camera), ProjectionMatrix(camera), SceneLighting{});
    backend->DrawMesh(plane, groundColour,
                      glm::scale(glm::translate(glm::mat4(1), {0, 0, 0}), {8, 1, 8}), false);
    backend->DrawMesh(box, red, glm::translate(glm::mat4(1), {-2.0f, 0.5f, 0.0f}), false);
    backend->DrawMesh(sphere, glm::vec4(0.2f, 0.4f, 0.95f, 1.0f),
                      glm::translate(glm::mat4(1), {2.0f, 0.5f, 0.0f}), true);

    const PixelRect iconRect{{20, 20}, {100, 100}};
    backend->DrawUiQuad(UiQuad{iconRect, glm::vec4(1), icon, {}});
    // A countdown a quarter gone: the radial fill starts at the top and runs clockwise.
    const PixelRect dialRect{{400, 20}, {100, 100}};
    backend->DrawUiQuad(UiQuad{dialRect,
                               glm::vec4(1, 1, 0, 1),
                               {},
                               UiFill{FillMethod::Radial, 0.25f, FillOrigin::Top, true}});
    const PixelRect labelRect{{0, 800}, {540, 120}};
    const UiText label{"LEVEL 12",
                       labelRect,
                       72.0f,
                       glm::vec4(1),
                       {HorizontalAlign::Centre, VerticalAlign::Middle},
                       false};
    backend->DrawText(label);
    backend->EndFrame();
    const RgbaImage pixels = backend->ReadPixels();
    ASSERT_EQ(pixels.width, viewport.x);
    ASSERT_EQ(pixels.height, viewport.y);
    EXPECT_TRUE(Messages().empty()) << Messages();

    auto at = [&](glm::vec3 world) {
        const glm::vec3 screen = WorldToScreen(camera, viewport, world);
        return pixels.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    // Sky in the top corner, outside everything.
    const glm::u8vec4 sky = pixels.At(5, viewport.y - 5);
    EXPECT_NEAR(sky.r, 140, 2);
    EXPECT_NEAR(sky.g, 204, 2);
    EXPECT_NEAR(sky.b, 242, 2);

    // The box's top face: lit red.
    const glm::u8vec4 boxTop = at({-2.0f, 1.0f, 0.0f});
    EXPECT_GT(boxTop.r, 150);
    EXPECT_LT(boxTop.g, 90);
    EXPECT_LT(boxTop.b, 90);

    // The ground beside the sphere is darker inside its blob shadow than far away.
    const glm::u8vec4 shaded = at({2.45f, 0.0f, 0.0f});
    const glm::u8vec4 open = at({0.0f, 0.0f, 3.0f});
    EXPECT_GT(Brightness(open), 450);
    EXPECT_LT(Brightness(shaded), Brightness(open) - 30);

    // The icon, and the filled quarter of the dial (top right) with the rest left out.
    const glm::u8vec4 iconPixel = pixels.At(70, 70);
    EXPECT_NEAR(iconPixel.r, 40, 3);
    EXPECT_NEAR(iconPixel.g, 200, 3);
    EXPECT_NEAR(iconPixel.b, 60, 3);
    const glm::u8vec4 filled = pixels.At(475, 95);
    const glm::u8vec4 unfilled = pixels.At(425, 45);
    EXPECT_GT(filled.r, 240);
    EXPECT_GT(filled.g, 240);
    EXPECT_LT(filled.b, 20);
    EXPECT_LT(unfilled.r, 200);  // still the sky or the ground, not yellow

    // Text: white pixels inside the label's measured box, none above it.
    const TextLayout layout =
        LayOutText(*atlas, label.utf8, TextStyle{72.0f, label.alignment, false}, labelRect);
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        low = glm::min(low, glyph.min);
        high = glm::max(high, glyph.max);
    }
    int whiteInside = 0;
    for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
        for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
            whiteInside += Brightness(pixels.At(x, y)) > 740 ? 1 : 0;
        }
    }
    int whiteAbove = 0;
    for (int y = static_cast<int>(high.y) + 2; y < viewport.y; ++y) {
        for (int x = 0; x < viewport.x; ++x) {
            whiteAbove += Brightness(pixels.At(x, y)) > 740 ? 1 : 0;
        }
    }
    const float boxArea = (high.x - low.x) * (high.y - low.y);
    EXPECT_GT(whiteInside, static_cast<int>(boxArea * 0.1f));
    EXPECT_EQ(whiteAbove, 0);

    // Three meshes, one shadow, then three UI runs: the icon, the dial, the text.
    const FrameStats& stats = backend->Stats();
    EXPECT_EQ(stats.drawCalls, 3 + 1 + 3);
    EXPECT_EQ(stats.shadows, 1);
    EXPECT_EQ(stats.uiQuads, 2 + 7);
}

// The light of one normal, as the lit programs compute it, in 0..255.
glm::vec3 LitColour(glm::vec3 normal, glm::vec3 colour, const SceneLighting& lighting) {
    const float key = glm::clamp(
        (glm::dot(normal, -glm::normalize(lighting.keyDirection)) + 0.3f) / 1.3f, 0.0f, 1.0f);
    const float fill = glm::max(glm::dot(normal, -glm::normalize(lighting.fillDirection)), 0.0f);
    const glm::vec3 light =
        lighting.ambient + lighting.keyColour * key + lighting.fillColour * fill;
    return glm::min(colour * light, glm::vec3(1.0f)) * 255.0f;
}

// Flat faces are lit per corner and curved ones per pixel: a rounded block's flat top and a
// sphere's crown, both facing straight up, must come out the colour the light gives.
TEST_F(GlRenderTest, FlatAndCurvedFacesTakeTheSameLight) {
    auto backend = GlRenderBackend::Create(nullptr, Sink());
    ASSERT_NE(backend, nullptr) << Messages();
    const glm::ivec2 viewport = window_->DrawableSize();
    OrthographicCamera camera;
    camera.halfHeight = 2.0f;
    camera.aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    camera.position = {0.0f, 10.0f, 0.0f};
    camera.rotation = glm::quatLookAt(glm::vec3(0, -1, 0), glm::vec3(0, 0, -1));
    const MeshHandle block = backend->RegisterMesh(MakeRoundedBox());
    const MeshHandle sphere = backend->RegisterMesh(MakeSphere(64, 48));
    const glm::vec4 colour(0.9f, 0.6f, 0.3f, 1.0f);
    const SceneLighting lighting;
    backend->BeginFrame(kSky, viewport);
    backend->SetCamera(ViewMatrix(camera), ProjectionMatrix(camera), lighting);
    backend->DrawMesh(block, colour, glm::translate(glm::mat4(1), {-0.8f, 0.0f, 0.0f}), false);
    backend->DrawMesh(sphere, colour, glm::translate(glm::mat4(1), {0.8f, 0.0f, 0.0f}), false);
    backend->EndFrame();
    const RgbaImage pixels = backend->ReadPixels();
    EXPECT_TRUE(Messages().empty()) << Messages();

    const glm::vec3 expected = LitColour({0, 1, 0}, glm::vec3(colour), lighting);
    for (const glm::vec3 world : {glm::vec3(-0.8f, 0.5f, 0.0f), glm::vec3(0.8f, 0.5f, 0.0f)}) {
        const glm::vec3 screen = WorldToScreen(camera, viewport, world);
        const glm::u8vec4 pixel = pixels.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
        EXPECT_NEAR(pixel.r, expected.r, 1.5f) << world.x;
        EXPECT_NEAR(pixel.g, expected.g, 1.5f) << world.x;
        EXPECT_NEAR(pixel.b, expected.b, 1.5f) << world.x;
    }
}

}  // namespace
}  // namespace engine
