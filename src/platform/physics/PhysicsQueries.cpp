// Ray casts against the colliders: Bullet's for the 3D world, a flat test for the XY outlines.
#include <algorithm>
#include <cmath>

#include "platform/physics/BulletWorld.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace engine {

// Takes the front of RaycastAll's sorted list, so it costs as much as asking for every hit.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    // The negated comparison also turns away a NaN distance. A zero direction has no unit vector,
    // so it must not reach normalize below.
    if (bullet_->proxies.empty() || !(maxDistance > 0.0F) ||
        glm::dot(ray.direction, ray.direction) == 0.0F) {
        return hits;
    }
    // Transforms may have moved since the last physics step, so poses are brought up to date
    // before the bounds are read.
    SyncColliders();
    // Without a limit, the ray ends just past the farthest corner of everything there is, so
    // Bullet's fractions keep their precision.
    btVector3 worldMin;
    btVector3 worldMax;
    bullet_->broadphase.getBroadphaseAabb(worldMin, worldMax);
    float reach = 0.0F;
    // The low three bits of corner pick max or min for each axis: corner 5 (binary 101) is max x,
    // min y, max z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 point((corner & 1) != 0 ? worldMax.x() : worldMin.x(),
                            (corner & 2) != 0 ? worldMax.y() : worldMin.y(),
                            (corner & 4) != 0 ? worldMax.z() : worldMin.z());
        reach = std::max(reach, glm::length(point - ray.origin));
    }
    // With a reach of 20, an unlimited ray is 21 long, while a maxDistance of 5 stays 5.
    const float length = std::min(maxDistance, reach + 1.0F);
    const Vector3 direction = glm::normalize(ray.direction);
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + direction * length);
    btCollisionWorld::AllHitsRayResultCallback result(from, to);
    bullet_->world.rayTest(from, to, result);
    for (int k = 0; k < result.m_collisionObjects.size(); ++k) {
        // A fraction runs from 0 at from to 1 at to, so on a ray 20 long a fraction of 0.25 is a
        // distance of 5.
        hits.push_back({BulletWorld::Of(result.m_collisionObjects[k]).collider,
                        FromBullet(result.m_hitPointWorld[k]),
                        FromBullet(result.m_hitNormalWorld[k]), result.m_hitFractions[k] * length});
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

int PhysicsWorld::RayIntersection2D(const Ray& ray, std::span<RaycastHit2D> results,
                                    float maxDistance) {
    if (std::abs(ray.direction.z) < 1e-6F) {
        return 0;  // a ray along the plane crosses no flat collider
    }
    SyncColliders();
    const Vector3 direction = glm::normalize(ray.direction);
    std::vector<RaycastHit2D> hits;
    for (const auto& proxy : bullet_->proxies) {
        const WorldShape& shape = proxy->world;
        // Solves origin.z + distance * direction.z = centre.z. From z = -10 with direction.z =
        // 0.5, a collider at z = 0 is 20 away; the unit direction makes this a world distance.
        const float distance = (shape.centre.z - ray.origin.z) / direction.z;
        if (distance < 0.0F || distance > maxDistance) {
            continue;
        }
        const Vector3 point = ray.origin + direction * distance;
        bool inside = false;
        if (shape.kind == ColliderKind::Box) {
            // The axes are unit columns at right angles, so the transpose is the inverse and
            // brings the point into the box's own frame, where each side needs one comparison.
            const Vector3 local = glm::transpose(shape.axes) * (point - shape.centre);
            inside = std::abs(local.x) <= shape.halfExtents.x &&
                     std::abs(local.y) <= shape.halfExtents.y;
        } else {
            // Building a Vector2 from the difference drops z, leaving the offset within the plane.
            const Vector2 offset(point - shape.centre);
            inside = glm::dot(offset, offset) <= shape.radius * shape.radius;
        }
        if (inside) {
            hits.push_back({proxy->collider, point, distance});
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.distance < y.distance; });
    // The list is sorted, so a short span loses the farthest hits. The answer is the number
    // written, not the number found.
    const std::size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

}  // namespace engine
