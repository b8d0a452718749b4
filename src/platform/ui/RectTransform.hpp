#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/render/RenderTypes.hpp"

namespace engine {

// The rectangle of a UI object inside its parent's. Anchors are fractions of the parent
// rectangle (equal anchors pin a point, different ones stretch); size is added to the anchored
// span and position moves the pivot away from its anchored place, both in reference units.
// The object's own transform scale scales the result about the pivot (for pop animations).
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5F, 0.5F};
    glm::vec2 anchorMax{0.5F, 0.5F};
    glm::vec2 pivot{0.5F, 0.5F};
    glm::vec2 size{100.0F, 100.0F};
    glm::vec2 position{0.0F, 0.0F};

    // Where the last layout put it, in screen pixels (origin bottom-left).
    const PixelRect& ScreenRect() const { return screenRect_; }
    bool Contains(glm::vec2 pixel) const {
        const glm::vec2 max = screenRect_.Max();
        return pixel.x >= screenRect_.position.x && pixel.y >= screenRect_.position.y &&
               pixel.x < max.x && pixel.y < max.y;
    }

    // The rectangle inside a parent's, at `scale` pixels per reference unit.
    PixelRect Place(const PixelRect& parent, float scale, glm::vec2 ownScale) const;
    void SetScreenRect(const PixelRect& rect) { screenRect_ = rect; }

    static void Reflect(TypeBuilder<RectTransform>& type) {
        type.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("size", &RectTransform::size)
            .Field("position", &RectTransform::position);
    }

private:
    PixelRect screenRect_;
};

}  // namespace engine
