/*
 * Turns anchors, size and pivot into a pixel rectangle within the parent's.
 */
#include "platform/ui/RectTransform.hpp"

namespace engine {

PixelRect RectTransform::Place(const PixelRect& parent, float scale, glm::vec2 ownScale) const {
    const glm::vec2 anchoredMin = parent.position + parent.size * anchorMin;
    const glm::vec2 anchoredMax = parent.position + parent.size * anchorMax;
    const glm::vec2 span = anchoredMax - anchoredMin;
    const glm::vec2 pixelSize = (span + size * scale) * ownScale;
    const glm::vec2 pivotPoint = anchoredMin + span * pivot + position * scale;
    // Scaling keeps the pivot fixed: 100 wide, centred on 300, starts at 250; doubled, at 200.
    return PixelRect{pivotPoint - pixelSize * pivot, pixelSize};
}

}  // namespace engine
