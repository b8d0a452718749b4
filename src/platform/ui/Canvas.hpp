#pragma once

#include <array>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace engine {

// Which side of the 1080 x 1920 reference follows the real screen exactly.
enum class CanvasMatch { width, height };

template <>
struct EnumNames<CanvasMatch> {
    static constexpr std::array<std::pair<std::string_view, CanvasMatch>, 2> kNames{
        {{"width", CanvasMatch::width}, {"height", CanvasMatch::height}}};
};

// The root of a UI tree. Its children with a RectTransform are laid out in reference units of a
// 1080 x 1920 portrait screen and scaled to the real one; canvases draw after the scene, lower
// sortOrder first.
class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceSize{1080.0F, 1920.0F};

    CanvasMatch match = CanvasMatch::width;
    int sortOrder = 0;

    // Screen pixels per reference unit.
    float ScaleFor(glm::vec2 screenPixels) const {
        return match == CanvasMatch::width ? screenPixels.x / kReferenceSize.x
                                           : screenPixels.y / kReferenceSize.y;
    }

    static void Reflect(TypeBuilder<Canvas>& type) {
        type.Field("match", &Canvas::match).Field("sortOrder", &Canvas::sortOrder);
    }
};

}  // namespace engine
