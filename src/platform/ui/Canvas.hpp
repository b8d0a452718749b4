#pragma once

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/render/RenderTypes.hpp"

namespace engine {

// How the 1080 x 1920 portrait reference meets the real screen. `width` and `height` follow
// that side of the window exactly. `column` lays the UI out in a portrait column: the whole
// window when it is 9:16 or narrower, else a column of 9:16 in its middle, so a wide window
// shows the same UI as a phone with the 3D view on both sides instead of UI blown up past the
// window's height.
enum class CanvasMatch { width, height, column };

template <>
struct EnumNames<CanvasMatch> {
    static constexpr std::array<std::pair<std::string_view, CanvasMatch>, 3> kNames{
        {{"width", CanvasMatch::width},
         {"height", CanvasMatch::height},
         {"column", CanvasMatch::column}}};
};

// The root of a UI tree. Its children with a RectTransform are laid out in reference units and
// scaled to the real screen; canvases draw after the scene, lower sortOrder first. A
// `fullWindow` canvas lays its children out over the whole window (backdrops, full-screen
// buttons) at the same scale as a column. What a `reservesEdges` canvas (the HUD, the banner)
// draws along the window's top and bottom edges is left out of the clear area the camera frames
// the runner in.
class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceSize{1080.0F, 1920.0F};

    CanvasMatch match = CanvasMatch::column;
    bool fullWindow = false;
    bool reservesEdges = false;
    int sortOrder = 0;

    // Screen pixels per reference unit.
    float ScaleFor(glm::vec2 screenPixels) const {
        switch (match) {
            case CanvasMatch::width:
                return screenPixels.x / kReferenceSize.x;
            case CanvasMatch::height:
                return screenPixels.y / kReferenceSize.y;
            case CanvasMatch::column:
                break;
        }
        return ColumnWidth(screenPixels) / kReferenceSize.x;
    }

    // The rectangle the canvas's children are laid out in, in screen pixels.
    PixelRect AreaFor(glm::vec2 screenPixels) const {
        if (match != CanvasMatch::column || fullWindow) {
            return {{0.0F, 0.0F}, screenPixels};
        }
        const float width = ColumnWidth(screenPixels);
        return {{(screenPixels.x - width) * 0.5F, 0.0F}, {width, screenPixels.y}};
    }

    static void Reflect(TypeBuilder<Canvas>& type) {
        type.Field("match", &Canvas::match)
            .Field("fullWindow", &Canvas::fullWindow)
            .Field("reservesEdges", &Canvas::reservesEdges)
            .Field("sortOrder", &Canvas::sortOrder);
    }

private:
    static float ColumnWidth(glm::vec2 screenPixels) {
        return std::min(screenPixels.x, screenPixels.y * kReferenceSize.x / kReferenceSize.y);
    }
};

}  // namespace engine
