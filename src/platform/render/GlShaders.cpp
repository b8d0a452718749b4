#include "platform/render/GlShaders.hpp"

namespace engine {
namespace {

// Instanced attributes: locations 2-5 are the model matrix columns, 6 the colour.
constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColour;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // Rotation times inverse scale: the normal matrix of a model without shear, without an
    // inverse per vertex.
    vec3 scaleSquared = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz),
                             dot(aModel2.xyz, aModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(scaleSquared, vec3(1e-8)));
    vColour = aColour;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

constexpr std::string_view kLitFragment = R"(
uniform vec3 uKeyDirection;
uniform vec3 uKeyColour;
uniform vec3 uFillDirection;
uniform vec3 uFillColour;
uniform vec3 uAmbient;
in vec3 vNormal;
in vec4 vColour;
layout(location = 0) out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    // Wrapped diffuse keeps the unlit sides soft instead of flat grey.
    float key = clamp((dot(n, -uKeyDirection) + 0.3) / 1.3, 0.0, 1.0);
    float fill = max(dot(n, -uFillDirection), 0.0);
    vec3 light = uAmbient + uKeyColour * key + uFillColour * fill;
    fragColour = vec4(min(vColour.rgb * light, vec3(1.0)), vColour.a);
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

constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec4 aFill;
layout(location = 5) in float aShading;
uniform vec2 uViewport;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColour;
out vec4 vFill;
out float vShading;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColour = aColour;
    vFill = aFill;
    vShading = aShading;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fill methods: 0 none, 1 horizontal, 2 vertical, 3 radial. Origins: 0 left, 1 right,
// 2 bottom, 3 top. Shading: 0 picture, 1 distance-field text, 2 flat colour.
constexpr std::string_view kUiFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColour;
in vec4 vFill;
in float vShading;
layout(location = 0) out vec4 fragColour;

bool Filled(vec2 local, vec4 fill) {
    int method = int(fill.x + 0.5);
    int origin = int(fill.z + 0.5);
    float amount = fill.y;
    if (method == 0 || amount >= 1.0) {
        return true;
    }
    if (method == 1) {
        return (origin == 1 ? 1.0 - local.x : local.x) <= amount;
    }
    if (method == 2) {
        return (origin == 3 ? 1.0 - local.y : local.y) <= amount;
    }
    vec2 p = local - 0.5;
    float start = origin == 0 ? 3.14159265 : origin == 1 ? 0.0 : origin == 2 ? -1.5707963 : 1.5707963;
    float turn = (fill.w > 0.5 ? start - atan(p.y, p.x) : atan(p.y, p.x) - start) / 6.2831853;
    return fract(turn + 1.0) <= amount;
}

void main() {
    if (!Filled(vLocal, vFill)) {
        discard;
    }
    vec4 texel = texture(uTexture, vUv);
    if (vShading > 1.5) {
        fragColour = vColour;
    } else if (vShading > 0.5) {
        float distance = texel.r;
        float edge = max(fwidth(distance) * 0.75, 1e-4);
        float alpha = smoothstep(0.5 - edge, 0.5 + edge, distance);
        fragColour = vec4(vColour.rgb, vColour.a * alpha);
    } else {
        fragColour = vColour * texel;
    }
    if (fragColour.a <= 0.0) {
        discard;
    }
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
    return {ComposeShader(dialect, kLitVertex), ComposeShader(dialect, kLitFragment)};
}

ShaderSource BlobShadowShader(GlslDialect dialect) {
    return {ComposeShader(dialect, kShadowVertex), ComposeShader(dialect, kShadowFragment)};
}

ShaderSource UiShader(GlslDialect dialect) {
    return {ComposeShader(dialect, kUiVertex), ComposeShader(dialect, kUiFragment)};
}

}  // namespace engine
