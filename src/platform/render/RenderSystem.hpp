#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/EngineSystem.hpp"
#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/SceneView.hpp"

namespace engine {

class Engine;

// Draws the frame (windowed runs only): every enabled MeshRenderer on an active object with its
// world matrix and the particles of every emitter, instanced by the backend, then every Canvas
// through the UI system.
class RenderSystem : public EngineSystem {
public:
    // viewport answers the framebuffer size in pixels at the time of the frame.
    RenderSystem(Engine& engine, RenderBackend& backend, std::filesystem::path iconsDir,
                 std::function<glm::ivec2()> viewport, DiagnosticSink sink);

    RenderBackend& Backend() { return backend_; }

    void Render() override;

private:
    TextureHandle Picture(const std::string& name);

    Engine& engine_;
    RenderBackend& backend_;
    std::filesystem::path iconsDir_;
    std::function<glm::ivec2()> viewport_;
    DiagnosticSink sink_;
    std::array<MeshHandle, 8> meshes_{};
    std::map<std::string, TextureHandle> pictures_;
};

}  // namespace engine
