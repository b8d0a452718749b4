#include "platform/render/GlShaders.hpp"

namespace engine {
namespace {

// Instanced attributes: locations 2-5 are the model matrix columns, 6 the colour.
constexpr std::string_view kInstanceInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
)";

// Rotation times inverse scale: the normal matrix of a model without shear, without an inverse
// per vertex.
constexpr std::string_view kWorldNormal = R"(
vec3 WorldNormal(mat4 model) {
    vec3 scaleSquared = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz),
                             dot(aModel2.xyz, aModel2.xyz));
    return mat3(model) * (aNormal / max(scaleSquared, vec3(1e-8)));
}
)";

constexpr std::string_view kLighting = R"(
uniform vec3 uKeyDirection;
uniform vec3 uKeyColour;
uniform vec3 uFillDirection;
uniform vec3 uFillColour;
uniform vec3 uAmbient;
vec4 Lit(vec3 normal, vec4 colour) {
    vec3 n = normalize(normal);
    // Wrapped diffuse keeps the unlit sides soft instead of flat grey.
    float key = clamp((dot(n, -uKeyDirection) + 0.3) / 1.3, 0.0, 1.0);
    float fill = max(dot(n, -uFillDirection), 0.0);
    vec3 light = uAmbient + uKeyColour * key + uFillColour * fill;
    return vec4(min(colour.rgb * light, vec3(1.0)), colour.a);
}
)";

// Colours are alike at a triangle's three corners (an instance's colour, or a flat face's light),
// so they are not interpolated: a software rasteriser then sets up fewer gradients per triangle.
constexpr std::string_view kLitVertexMain = R"(
out vec3 vNormal;
flat out vec4 vColour;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = WorldNormal(model);
    vColour = aColour;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

constexpr std::string_view kLitFragmentMain = R"(
in vec3 vNormal;
flat in vec4 vColour;
layout(location = 0) out vec4 fragColour;
void main() {
    fragColour = Lit(vNormal, vColour);
}
)";

// A triangle whose corners share one normal has one colour all over: lit once per corner, it
// shows the very colour that lighting every pixel gives.
constexpr std::string_view kFlatLitVertexMain = R"(
flat out vec4 vColour;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vColour = Lit(WorldNormal(model), aColour);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

constexpr std::string_view kFlatLitFragment = R"(
flat in vec4 vColour;
layout(location = 0) out vec4 fragColour;
void main() {
    fragColour = vColour;
}
)";

constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
out vec2 vDisc;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vDisc = aPosition.xz * 2.0;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

constexpr std::string_view kShadowFragment = R"(
uniform float uOpacity;
in vec2 vDisc;
layout(location = 0) out vec4 fragColour;
void main() {
    float r = length(vDisc);
    float alpha = uOpacity * (1.0 - smoothstep(0.2, 1.0, r));
    if (alpha <= 0.0) {
        discard;
    }
    fragColour = vec4(0.0, 0.0, 0.0, alpha);
}
)";

// A quad's colour and fill are alike at its corners, so they are not interpolated.
constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec4 aFill;
uniform vec2 uViewport;
out vec2 vUv;
out vec2 vLocal;
flat out vec4 vColour;
flat out vec4 vFill;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColour = aColour;
    vFill = aFill;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// No UI program discards a pixel it would draw transparent: blending leaves such a pixel as it
// was, and a software rasteriser saves the test.
constexpr std::string_view kUiFragmentInputs = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec2 vLocal;
flat in vec4 vColour;
flat in vec4 vFill;
layout(location = 0) out vec4 fragColour;
)";

// Radial fills only; fill is (method, amount, origin, clockwise) and the origins are 0 left,
// 1 right, 2 bottom, 3 top.
constexpr std::string_view kUiSwept = R"(
void DiscardUnswept(vec2 local, vec4 fill) {
    int origin = int(fill.z + 0.5);
    vec2 p = local - 0.5;
    float start = origin == 0 ? 3.14159265 : origin == 1 ? 0.0 : origin == 2 ? -1.5707963 : 1.5707963;
    float turn = (fill.w > 0.5 ? start - atan(p.y, p.x) : atan(p.y, p.x) - start) / 6.2831853;
    if (fract(turn + 1.0) > fill.y) {
        discard;
    }
}
)";

constexpr std::string_view kUiFlatMain = R"(
void main() {
    fragColour = vColour;
}
)";

constexpr std::string_view kUiPictureMain = R"(
void main() {
    fragColour = vColour * texture(uTexture, vUv);
}
)";

constexpr std::string_view kUiFlatSweptMain = R"(
void main() {
    DiscardUnswept(vLocal, vFill);
    fragColour = vColour;
}
)";

constexpr std::string_view kUiPictureSweptMain = R"(
void main() {
    DiscardUnswept(vLocal, vFill);
    fragColour = vColour * texture(uTexture, vUv);
}
)";

constexpr std::string_view kUiDistanceFieldMain = R"(
void main() {
    float distance = texture(uTexture, vUv).r;
    float edge = max(fwidth(distance) * 0.75, 1e-4);
    float alpha = smoothstep(0.5 - edge, 0.5 + edge, distance);
    fragColour = vec4(vColour.rgb, vColour.a * alpha);
}
)";

}  // namespace

std::string ComposeShader(GlslDialect dialect, std::string_view body) {
    std::string source = dialect == GlslDialect::Core330
                             ? "#version 330 core\n"
                             : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    source += body;
    return source;
}

ShaderSource LitShader(GlslDialect dialect) {
    const std::string vertex =
        std::string(kInstanceInputs) + std::string(kWorldNormal) + std::string(kLitVertexMain);
    const std::string fragment = std::string(kLighting) + std::string(kLitFragmentMain);
    return {ComposeShader(dialect, vertex), ComposeShader(dialect, fragment)};
}

ShaderSource FlatLitShader(GlslDialect dialect) {
    const std::string vertex = std::string(kInstanceInputs) + std::string(kWorldNormal) +
                               std::string(kLighting) + std::string(kFlatLitVertexMain);
    return {ComposeShader(dialect, vertex), ComposeShader(dialect, kFlatLitFragment)};
}

ShaderSource BlobShadowShader(GlslDialect dialect) {
    return {ComposeShader(dialect, kShadowVertex), ComposeShader(dialect, kShadowFragment)};
}

ShaderSource UiShader(GlslDialect dialect, UiShading shading) {
    std::string fragment(kUiFragmentInputs);
    switch (shading) {
        case UiShading::Flat:
            fragment += kUiFlatMain;
            break;
        case UiShading::Picture:
            fragment += kUiPictureMain;
            break;
        case UiShading::DistanceField:
            fragment += kUiDistanceFieldMain;
            break;
        case UiShading::FlatRadial:
            fragment += std::string(kUiSwept) + std::string(kUiFlatSweptMain);
            break;
        case UiShading::PictureRadial:
            fragment += std::string(kUiSwept) + std::string(kUiPictureSweptMain);
            break;
    }
    return {ComposeShader(dialect, kUiVertex), ComposeShader(dialect, fragment)};
}

}  // namespace engine
