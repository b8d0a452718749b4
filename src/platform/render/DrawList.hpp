#pragma once

#include <string>
#include <variant>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/RenderBackend.hpp"

namespace engine {

// One frame's draw calls kept as values: a frame can then be compared with the one on screen,
// and the one on screen drawn again, without asking the scene.
struct DrawList {
    struct Mesh {
        MeshHandle mesh;
        glm::vec4 colour{1.0F};
        glm::mat4 model{1.0F};
        bool blobShadow = false;
        bool operator==(const Mesh&) const = default;
    };
    // UiText with its own copy of the characters.
    struct Text {
        std::string utf8;
        PixelRect rect;
        float pixelSize = 0.0F;
        glm::vec4 colour{1.0F};
        TextAlignment alignment;
        bool wrap = true;
        bool operator==(const Text&) const = default;
    };

    glm::vec4 clearColour{0.0F};
    glm::ivec2 viewport{0};
    glm::mat4 view{1.0F};
    glm::mat4 projection{1.0F};
    SceneLighting lighting;
    std::vector<Mesh> meshes;
    // Quads and texts in submission order: later ones cover earlier ones.
    std::vector<std::variant<UiQuad, Text>> ui;

    bool operator==(const DrawList&) const = default;

    void Clear();
    // The whole frame, BeginFrame to EndFrame, into a backend.
    void Replay(RenderBackend& backend) const;
};

// A backend that draws nothing and writes every call of a frame into a DrawList. Meshes and
// textures are still registered with the backend the list is meant for, so its handles hold.
class DrawListRecorder final : public RenderBackend {
public:
    DrawListRecorder(RenderBackend& target, DrawList& list) : target_(target), list_(list) {}

    MeshHandle RegisterMesh(const MeshData& mesh) override { return target_.RegisterMesh(mesh); }
    TextureHandle RegisterTexture(const RgbaImage& image) override {
        return target_.RegisterTexture(image);
    }
    void BeginFrame(glm::vec4 clearColour, glm::ivec2 viewportPixels) override;
    void SetCamera(const glm::mat4& view, const glm::mat4& projection,
                   const SceneLighting& lighting) override;
    void DrawMesh(MeshHandle mesh, glm::vec4 colour, const glm::mat4& model,
                  bool blobShadow) override;
    void DrawUiQuad(const UiQuad& quad) override;
    void DrawText(const UiText& text) override;
    void EndFrame() override {}
    RgbaImage ReadPixels() override { return target_.ReadPixels(); }
    const FrameStats& Stats() const override { return target_.Stats(); }

private:
    RenderBackend& target_;
    DrawList& list_;
};

}  // namespace engine
