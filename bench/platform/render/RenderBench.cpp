// Frame cost of a long road (5,000 instanced blocks plus a UI pass) on GL, and the null
// backend's submit cost per mesh. GL runs on SDL's offscreen driver unless told otherwise.
#include <cstdlib>
#include <optional>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraMath.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/Window.hpp"

namespace engine {
namespace {

constexpr int kBlocks = 5000;
const glm::vec4 kColours[] = {{0.98f, 0.62f, 0.25f, 1},
                              {0.35f, 0.75f, 0.95f, 1},
                              {0.95f, 0.35f, 0.45f, 1},
                              {0.5f, 0.85f, 0.4f, 1}};

// A winding road of blocks with the runner on it.
void SubmitRoad(RenderBackend& backend, MeshHandle block, MeshHandle runner) {
    glm::vec3 at(0.0f);
    for (int i = 0; i < kBlocks; ++i) {
        // The heading changes every seven blocks: 0 to 6 advance along x, 7 to 13 along z, then x
        // again. The step comes before the draw, so the first block sits at (1, 0, 0).
        at += (i / 7) % 2 == 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        // Colours change every 40 blocks and repeat after 160: block 39 takes the first, block 40
        // the second, block 160 the first again. The mesh stays the same throughout, so
        // consecutive draws differ only in colour and transform.
        backend.DrawMesh(block, kColours[(i / 40) % 4], glm::translate(glm::mat4(1), at), false);
    }
    backend.DrawMesh(runner, glm::vec4(1, 1, 1, 1), glm::translate(glm::mat4(1), {0, 1, 0}), true);
}

// Covers the kinds of UI work in one pass: textured quads, a partly filled quad without a texture,
// and two centred texts. The coordinates suit a canvas 540 wide; the eighth icon starts at 440 and
// ends at 490.
void SubmitUi(RenderBackend& backend, TextureHandle icon) {
    for (int i = 0; i < 8; ++i) {
        backend.DrawUiQuad(UiQuad{{{20.0f + 60.0f * i, 20}, {50, 50}}, glm::vec4(1), icon, {}});
    }
    backend.DrawUiQuad(UiQuad{{{40, 900}, {460, 20}},
                              glm::vec4(1, 1, 1, 0.6f),
                              {},
                              UiFill{FillMethod::Horizontal, 0.4f}});
    backend.DrawText(UiText{"Level 100",
                            {{0, 820}, {540, 60}},
                            48,
                            glm::vec4(1),
                            {HorizontalAlign::Centre, VerticalAlign::Middle},
                            false});
    backend.DrawText(UiText{"COMPLETE 60%",
                            {{0, 400}, {540, 60}},
                            40,
                            glm::vec4(1),
                            {HorizontalAlign::Centre, VerticalAlign::Middle},
                            false});
}

// Looks down along the road's diagonal. From (-20, 30, -20) the line of sight meets the ground at
// (5, 0, 5), and the view is only 24 units high, so most of the 5,000 blocks are submitted but lie
// outside the picture.
OrthographicCamera RoadCamera(glm::ivec2 viewport) {
    OrthographicCamera camera;
    camera.halfHeight = 12.0f;
    // The casts keep the fraction: 540 by 960 gives 0.5625, where integer division would give 0.
    // The height must not be zero.
    camera.aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    camera.farPlane = 500.0f;
    camera.position = {-20.0f, 30.0f, -20.0f};
    // quatLookAt expects a unit direction, hence the normalize.
    camera.rotation = glm::quatLookAt(glm::normalize(glm::vec3(1, -1.2f, 1)), glm::vec3(0, 1, 0));
    return camera;
}

void GlFrame(benchmark::State& state) {
    // The last argument, 0, keeps a driver the caller has already set. This has to come before the
    // window opens, because SDL reads the variable when its video subsystem starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    // With vsync on, the swap could wait for the display and the figure would show the refresh
    // rate instead of the work.
    settings.vsync = false;
    auto window = Window::Open(settings, {});
    std::optional<GlyphAtlas> atlas = GlyphAtlas::Bake(GlyphAtlasConfig{}, {});
    if (!window || !atlas) {
        state.SkipWithError("no GL window or no fonts");
        return;
    }
    // The backend is handed the atlas's address and needs the window's GL context. Locals are
    // destroyed in reverse order, so declaring it last makes it go first, while both still exist.
    auto backend = GlRenderBackend::Create(&*atlas, {});
    if (!backend) {
        state.SkipWithError("shaders did not build");
        return;
    }
    const MeshHandle block = backend->RegisterMesh(MakeBox());
    const MeshHandle runner = backend->RegisterMesh(MakeSphere());
    const TextureHandle icon = backend->RegisterTexture(RgbaImage{1, 1, {255, 255, 255, 255}});
    const glm::ivec2 viewport = window->DrawableSize();
    const OrthographicCamera camera = RoadCamera(viewport);
    auto frame = [&] {
        backend->BeginFrame(glm::vec4(0.55f, 0.8f, 0.95f, 1), viewport);
        backend->SetCamera(ViewMatrix(camera), ProjectionMatrix(camera), SceneLighting{});
        SubmitRoad(*backend, block, runner);
        SubmitUi(*backend, icon);
        backend->EndFrame();
        window->Swap();
        // Waits until the GPU has finished the frame. Without it the loop could time little more
        // than the queueing of commands.
        glFinish();
    };
    // The driver compiles its shader variants on the first draw; keep that out of the figure.
    frame();
    for (auto _ : state) {
        frame();
    }
    state.counters["drawCalls"] = backend->Stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(backend->Stats().triangles);
}
// Waiting on the GPU uses little CPU time, so wall-clock time is what has to be measured and used
// to choose the iteration count.
BENCHMARK(GlFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void NullSubmitPerMesh(benchmark::State& state) {
    NullRenderBackend backend;
    const MeshHandle block = backend.RegisterMesh(MakeBox());
    const MeshHandle runner = backend.RegisterMesh(MakeSphere());
    for (auto _ : state) {
        // There is no window to ask for a size, so the viewport is fixed. The camera and the UI
        // pass are left out to keep the figure to mesh submission.
        backend.BeginFrame(glm::vec4(0, 0, 0, 1), {540, 960});
        SubmitRoad(backend, block, runner);
        backend.EndFrame();
    }
    // The extra one is the runner: each iteration submits 5,001 meshes, so the reported rate is
    // meshes per second.
    state.SetItemsProcessed(state.iterations() * (kBlocks + 1));
}
BENCHMARK(NullSubmitPerMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
