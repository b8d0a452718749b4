#pragma once

#include <string>
#include <string_view>

#include "platform/render/FrameBatches.hpp"

namespace engine {

// Every shader body is written once in the subset shared by desktop GLSL 3.30 and GLSL ES 3.00;
// only the first lines differ.
enum class GlslDialect { Core330, Es300 };

struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

std::string ComposeShader(GlslDialect dialect, std::string_view body);

// Flat-coloured meshes, instanced: a key light, a soft fill and ambient, lit at every pixel.
ShaderSource LitShader(GlslDialect dialect);
// The same light for triangles whose corners share one normal, lit once per corner.
ShaderSource FlatLitShader(GlslDialect dialect);
// Soft dark discs on the ground under meshes, instanced on the plane mesh.
ShaderSource BlobShadowShader(GlslDialect dialect);
// UI quads in pixels, one program for each way a quad takes its colour.
ShaderSource UiShader(GlslDialect dialect, UiShading shading);

}  // namespace engine
