#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"

namespace engine {

// The procedural shapes a renderer can draw; scene data names them as written here.
enum class MeshShape { box, roundedBox, sphere, cylinder, cone, torus, plane, quad };

template <>
struct EnumNames<MeshShape> {
    static constexpr std::array<std::pair<std::string_view, MeshShape>, 8> kNames{
        {{"box", MeshShape::box},
         {"roundedBox", MeshShape::roundedBox},
         {"sphere", MeshShape::sphere},
         {"cylinder", MeshShape::cylinder},
         {"cone", MeshShape::cone},
         {"torus", MeshShape::torus},
         {"plane", MeshShape::plane},
         {"quad", MeshShape::quad}}};
};

// Draws one procedural shape in a flat colour with the object's world transform. Disabling the
// component hides the shape. Headless runs keep renderers as data only; in a window, a running
// renderer is on the render system's list, so a frame visits renderers, not every object.
class MeshRenderer : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    MeshShape mesh = MeshShape::box;
    Color color{1.0F, 1.0F, 1.0F, 1.0F};
    bool blobShadow = false;

    static void Reflect(TypeBuilder<MeshRenderer>& type) {
        type.Field("mesh", &MeshRenderer::mesh)
            .Field("color", &MeshRenderer::color)
            .Field("blobShadow", &MeshRenderer::blobShadow);
    }
};

}  // namespace engine
