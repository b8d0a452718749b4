#pragma once

#include <string>
#include <string_view>

namespace engine {

// Every shader body is written once in the subset shared by desktop GLSL 3.30 and GLSL ES 3.00;
// only the first lines differ.
enum class GlslDialect { Core330, Es300 };

struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

std::string ComposeShader(GlslDialect dialect, std::string_view body);

// Flat-coloured meshes, instanced: a key light, a soft fill and ambient.
ShaderSource LitShader(GlslDialect dialect);
// Soft dark discs on the ground under meshes, instanced on the plane mesh.
ShaderSource BlobShadowShader(GlslDialect dialect);
// UI quads in pixels: flat, textured, filled (horizontal, vertical, radial) or distance-field text.
ShaderSource UiShader(GlslDialect dialect);

}  // namespace engine
