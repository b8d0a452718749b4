// What the bot sees of the road, as a player would: whether the runner rests, and what stands on
// the segment ahead.
#include "autoplay/RoadAhead.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "player/PlayerMovement.hpp"

namespace autoplay {

// The speed is compared with exactly zero, so a runner still slowing down does not count as
// resting. A runner without turn positions does not count either, and that keeps ObstaclesAhead,
// which indexes them unchecked, usable after a true answer as long as curTurn is in range.
bool AtRest(const player::PlayerMovement& runner) {
    return !runner.dead && !runner.Finished() && runner.speed == 0.0F &&
           !runner.turnPositions.empty();
}

std::vector<std::string> ObstaclesAhead(engine::Engine& engine,
                                        const player::PlayerMovement& runner) {
    const engine::Vector3 from = runner.transform().Position();
    const engine::Vector3 to = runner.turnPositions[static_cast<std::size_t>(runner.curTurn)];
    const glm::vec2 start(from.x, from.z);
    const glm::vec2 along = glm::vec2(to.x, to.z) - start;
    const float length = glm::length(along);
    std::vector<std::pair<float, std::string>> found;
    for (const engine::GameObject* object : engine.AllObjects()) {
        const std::string& name = object->TemplateName();
        // Objects without a template name, the ground and the pan are not obstacles. The length
        // test guards the divisions below when the runner already stands on the turn point.
        if (name.empty() || name.ends_with("ground.json") || name.ends_with("pan.json") ||
            length <= 0.0F) {
            continue;
        }
        const engine::Vector3 at = object->transform().Position();
        const glm::vec2 offset = glm::vec2(at.x, at.z) - start;
        // Projects the object onto the road in the ground plane, height ignored. With a road of
        // (4, 0) and an offset of (3, 0.4), distance is 12 / 4 = 3 and aside is 0.4, so it counts.
        const float distance = glm::dot(offset, along) / length;
        const float aside = glm::length(offset - along * (distance / length));
        if (distance > 0.0F && distance < length && aside < 0.5F) {
            const std::size_t slash = name.find_last_of('/');
            // Keeps the bare file name: the 5 is the length of ".json", so "a/saw.json" gives
            // "saw". Without a slash, npos + 1 wraps to 0 and the name starts at its beginning.
            const std::string kind = name.substr(slash + 1, name.size() - slash - 1 - 5);
            found.emplace_back(distance, kind);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> kinds;
    for (auto& [distance, kind] : found) {
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

}  // namespace autoplay
