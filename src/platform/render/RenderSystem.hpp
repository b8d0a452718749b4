#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/EngineSystem.hpp"
#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/SceneView.hpp"
#include "platform/render/ViewVolume.hpp"

namespace engine {

class Engine;
class MeshRenderer;

// Draws the frame (windowed runs only): every running MeshRenderer the camera can see, with its
// world matrix, and the particles of every emitter, instanced by the backend, then every Canvas
// through the UI system. Renderers
// join and leave the list as they are enabled and disabled; those out of view are culled
// before they reach the backend's batches.
//
// A frame reaches the backend only when it is needed: when anything it would draw differs from
// the frame on screen (a moving object, a running animation, particles, a UI transition, a
// delayed call or sequence that changed the screen), when the player did something, or when the
// runtime asks for one. Otherwise the screen rests and keeps its last frame.
class RenderSystem : public EngineSystem {
public:
    // viewport answers the framebuffer size in pixels at the time of the frame.
    RenderSystem(Engine& engine, RenderBackend& backend, std::filesystem::path iconsDir,
                 std::function<glm::ivec2()> viewport, DiagnosticSink sink);

    RenderBackend& Backend() { return backend_; }

    void Track(const MeshRenderer& renderer);
    void Untrack(const MeshRenderer& renderer);

    void Render() override;

    // Whether the last Render reached the backend (a frame to present).
    bool DrewLastFrame() const { return drewLastFrame_; }
    // The next Render draws whatever happens (the window was exposed, resized or restored).
    void RequestFrame() { frameRequested_ = true; }
    // Off: every Render draws (for measuring what frames cost).
    void SetResting(bool allowed) { restingAllowed_ = allowed; }
    // Frames a replay passes on its way to a frame it jumps to are not drawn.
    void SetSkipping(bool skipping);

private:
    void Record(RenderBackend& recorder);
    bool PlayerActed();
    TextureHandle Picture(const std::string& name);

    Engine& engine_;
    RenderBackend& backend_;
    std::filesystem::path iconsDir_;
    std::function<glm::ivec2()> viewport_;
    DiagnosticSink sink_;
    std::array<MeshHandle, 8> meshes_{};
    std::array<LocalBounds, 8> meshBounds_{};
    // In the order they started running, so batches fill the same way frame after frame.
    std::vector<const MeshRenderer*> renderers_;
    std::map<std::string, TextureHandle> pictures_;
    DrawList shown_;
    DrawList next_;
    InputFrame lastInput_;
    bool drewLastFrame_ = false;
    bool frameRequested_ = true;
    bool restingAllowed_ = true;
    bool skipping_ = false;
};

}  // namespace engine
