#include "presentation/RoadAhead.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "level/LevelBuilder.hpp"
#include "player/PlayerMovement.hpp"

namespace presentation {

namespace {

constexpr int kBlocksAtLeast = 3;

engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0.0F, v.z};
}

// The point at a distance along a path, and the direction of the path there.
struct AlongPath {
    std::vector<engine::Vector3> path;
    std::vector<float> distance;  // from the first vertex to each

    explicit AlongPath(std::vector<engine::Vector3> vertices) : path(std::move(vertices)) {
        distance.push_back(0.0F);
        for (std::size_t i = 1; i < path.size(); ++i) {
            distance.push_back(distance.back() + glm::length(Flat(path[i] - path[i - 1])));
        }
    }
    float End() const { return distance.back(); }
    std::size_t SegmentAt(float along) const {
        std::size_t i = 1;
        while (i + 1 < path.size() && distance[i] <= along) {
            ++i;
        }
        return i;
    }
    engine::Vector3 PointAt(float along) const {
        const std::size_t i = SegmentAt(along);
        const float length = distance[i] - distance[i - 1];
        const float t =
            length > 0.0F ? std::clamp((along - distance[i - 1]) / length, 0.0F, 1.0F) : 1.0F;
        return path[i - 1] + (path[i] - path[i - 1]) * t;
    }
};

}  // namespace

RoadAhead RoadAhead::Of(const player::PlayerMovement& runner, const level::LevelBuilder* builder,
                        const engine::Vector3& start) {
    RoadAhead ahead;
    const engine::Vector3 here = runner.transform().Position();
    if (runner.turnPositions.empty()) {
        return ahead;
    }
    std::vector<engine::Vector3> vertices{{start.x, here.y, start.z}};
    for (const engine::Vector3& turn : runner.turnPositions) {
        vertices.push_back({turn.x, here.y, turn.z});
    }
    const AlongPath road(std::move(vertices));
    const std::size_t next = static_cast<std::size_t>(
        std::clamp(runner.curTurn, 0, static_cast<int>(runner.turnPositions.size()) - 1));
    const float fromCorner = glm::length(Flat(here - road.path[next]));
    const float along = std::min(road.distance[next] + fromCorner, road.distance[next + 1]);

    const float block = builder != nullptr ? glm::length(builder->BlockStep(0.0F)) : 1.0F;
    float stop = road.End();
    // A corner less than half a block ahead is the block the runner is on already.
    for (const float corner : road.distance) {
        if (corner > along + 0.5F * block) {
            stop = std::min(stop, corner);
        }
    }
    const float end = std::min(std::max(stop, along + kBlocksAtLeast * block), road.End());
    // A point a block apart all the way, so that the nearest part can be told from the rest.
    float step = along;
    for (std::size_t i = 1; i < road.path.size() && step < end; ++i) {
        while (step + block < std::min(road.distance[i], end)) {
            step += block;
            ahead.points.push_back(road.PointAt(step));
        }
        if (road.distance[i] > along && road.distance[i] < end) {
            step = road.distance[i];
            ahead.points.push_back(road.path[i]);
        }
    }
    ahead.points.push_back(road.PointAt(end));
    return ahead;
}

}  // namespace presentation
