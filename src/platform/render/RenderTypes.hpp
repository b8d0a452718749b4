#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Handles are small ids; 0 is never handed out, so a default handle is "none".
struct MeshHandle {
    std::uint32_t id = 0;
    bool IsValid() const { return id != 0; }
    friend bool operator==(MeshHandle, MeshHandle) = default;
};

struct TextureHandle {
    std::uint32_t id = 0;
    bool IsValid() const { return id != 0; }
    friend bool operator==(TextureHandle, TextureHandle) = default;
};

// 8-bit RGBA pixels. Pictures loaded from files keep their rows top first; framebuffer reads
// come bottom row first, as GL returns them (see ReadPixels).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    glm::u8vec4 At(int x, int row) const {
        const auto i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)) *
                       4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

// A rectangle in screen pixels: origin bottom-left, y up.
struct PixelRect {
    glm::vec2 position{0.0f};  // bottom-left corner
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return position + size; }
    bool operator==(const PixelRect&) const = default;
};

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextAlignment {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool operator==(const TextAlignment&) const = default;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

// Where the filled part starts: Left/Right for horizontal fills, Bottom/Top for vertical ones,
// and for radial fills the side of the rectangle the sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

struct UiFill {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;  // 0..1
    FillOrigin origin = FillOrigin::Left;
    bool clockwise = true;  // radial only
    bool operator==(const UiFill&) const = default;
};

struct UiQuad {
    PixelRect rect;
    glm::vec4 colour{1.0f};
    TextureHandle texture;  // none: a flat colour
    UiFill fill;
    bool operator==(const UiQuad&) const = default;
};

struct UiText {
    std::string_view utf8;
    PixelRect rect;
    float pixelSize = 32.0f;
    glm::vec4 colour{1.0f};
    TextAlignment alignment;
    bool wrap = true;
};

// Lights of the 3D pass. Directions point the way the light travels.
struct SceneLighting {
    glm::vec3 keyDirection{-0.35f, -1.0f, -0.55f};
    glm::vec3 keyColour{0.62f, 0.60f, 0.56f};
    glm::vec3 fillDirection{0.6f, -0.3f, 0.7f};
    glm::vec3 fillColour{0.16f, 0.18f, 0.24f};
    glm::vec3 ambient{0.44f, 0.44f, 0.48f};
    float shadowOpacity = 0.35f;
    bool operator==(const SceneLighting&) const = default;
};

struct FrameStats {
    int drawCalls = 0;
    std::uint64_t triangles = 0;
    int meshInstances = 0;
    int shadows = 0;
    int uiQuads = 0;
};

}  // namespace engine
