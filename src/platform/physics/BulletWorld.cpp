// Each collider's proxy in Bullet's world, and how a change of pose, shape or body reaches it.
#include "platform/physics/BulletWorld.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/services/Log.hpp"

namespace engine {

namespace {

// Bullet needs some thickness to hit a box with a ray; flat tiles get this much.
constexpr float kMinHalfExtent = 1e-3F;

// Only the runner and the moving obstacles pair with other volumes, a handful at a time. Bullet's
// default pools (4096 contact manifolds and 4096 pair algorithms) took 4 MB that no level used;
// past these smaller pools Bullet takes from the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// The settings that shape a collider in its own space; a change rebuilds its world shape.
std::array<float, 6> LocalParams(const Collider& collider) {
    const Vector3 c = collider.center;
    if (collider.Kind() == ColliderKind::Box) {
        const Vector3 size = static_cast<const BoxCollider&>(collider).size;
        return {c.x, c.y, c.z, size.x, size.y, size.z};
    }
    return {c.x, c.y, c.z, static_cast<const SphereCollider&>(collider).radius, 0.0F, 0.0F};
}

bool SameDimensions(const btCollisionShape& shape, const WorldShape& world) {
    if (world.kind == ColliderKind::Sphere) {
        return static_cast<const btSphereShape&>(shape).getRadius() == world.radius;
    }
    const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    return FromBullet(half) == glm::max(world.halfExtents, Vector3(kMinHalfExtent));
}

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& world) {
    if (world.kind == ColliderKind::Sphere) {
        return std::make_unique<btSphereShape>(world.radius);
    }
    return std::make_unique<btBoxShape>(
        ToBullet(glm::max(world.halfExtents, Vector3(kMinHalfExtent))));
}

// Bullet's broadphase adds and multiplies box coordinates in floats; bounds beyond this (or
// infinite ones, reached by scaling at run time) would overflow there and corrupt its tree.
constexpr float kFarthest = 1e12F;

bool WithinReach(const WorldShape& world) {
    const Bounds box = world.Aabb();
    for (int i = 0; i < 3; ++i) {
        if (!(std::abs(box.min[i]) <= kFarthest && std::abs(box.max[i]) <= kFarthest)) {
            return false;
        }
    }
    return true;
}

btTransform ToBulletPose(const WorldShape& world) {
    const glm::mat3& m = world.axes;
    const btMatrix3x3 basis(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2],
                            m[2][2]);
    return btTransform(basis, ToBullet(world.centre));
}

bool ChainUnchanged(const LocalPose& own, const std::vector<LocalPose>& ancestors) {
    const Transform& transform = *own.transform;
    if (!own.Matches(transform)) {
        return false;
    }
    std::size_t level = 0;
    for (const Transform* t = transform.Parent(); t != nullptr; t = t->Parent()) {
        if (level == ancestors.size() || !ancestors[level].Matches(*t)) {
            return false;
        }
        ++level;
    }
    return level == ancestors.size();
}

LocalPose PoseOf(const Transform& t) {
    return {&t, t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}

// Answers whether the chain of objects itself changed (a new parent), not just a pose.
bool RecordChain(const Transform& own, LocalPose& pose, std::vector<LocalPose>& ancestors) {
    bool reparented = pose.transform != &own;
    pose = PoseOf(own);
    std::size_t level = 0;
    for (const Transform* t = own.Parent(); t != nullptr; t = t->Parent(), ++level) {
        if (level == ancestors.size()) {
            ancestors.push_back(PoseOf(*t));
            reparented = true;
        } else {
            reparented = reparented || ancestors[level].transform != t;
            ancestors[level] = PoseOf(*t);
        }
    }
    reparented = reparented || level != ancestors.size();
    ancestors.resize(level);
    return reparented;
}

}  // namespace

bool LocalPose::Matches(const Transform& other) const {
    return transform == &other && position == other.LocalPosition() &&
           rotation == other.LocalRotation() && scale == other.LocalScale();
}

PhysicsWorld::BulletWorld::BulletWorld(Log& sink) : configuration(SmallPools()), log(&sink) {}

// Only moving colliders pair with others, which keeps a road of static volumes out of the
// pair search.
void PhysicsWorld::BulletWorld::Insert(Proxy& proxy) {
    const bool moving = proxy.body != nullptr;
    proxy.object.setCollisionFlags(moving ? btCollisionObject::CF_KINEMATIC_OBJECT
                                          : btCollisionObject::CF_STATIC_OBJECT);
    const int group = moving ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
    const int mask = moving ? btBroadphaseProxy::AllFilter
                            : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    world.addCollisionObject(&proxy.object, group, mask);
    proxy.inWorld = true;
    if (!moving) {
        // Bullet inserts leaves one by one, and a road laid in order grows a lopsided tree
        // that every moving collider then walks end to end. New static leaves settle into
        // the broadphase's fixed tree within two steps; rebuild that tree once they have.
        rebuildCountdown = 2;
    }
}

void PhysicsWorld::BulletWorld::RebuildTreeWhenSettled() {
    if (rebuildCountdown > 0 && --rebuildCountdown == 0) {
        broadphase.optimize();
        rebuildCountdown = -1;
    }
}

void PhysicsWorld::BulletWorld::Extract(Proxy& proxy) {
    if (proxy.inWorld) {
        world.removeCollisionObject(&proxy.object);
        proxy.inWorld = false;
    }
}

void PhysicsWorld::BulletWorld::LeaveOut(Proxy& proxy) {
    Extract(proxy);
    if (!proxy.outOfReach && log != nullptr) {
        log->Error(proxy.collider->gameObject().Path() + ": " + proxy.collider->Type().name +
                   ": world bounds are not finite or beyond 1e12; left out of physics");
    }
    proxy.outOfReach = true;
}

void PhysicsWorld::BulletWorld::Sync(Proxy& proxy, std::uint64_t bodyVersion) {
    const Collider& collider = *proxy.collider;
    const std::array<float, 6> params = LocalParams(collider);
    const bool moved =
        !proxy.inWorld || params != proxy.params || !ChainUnchanged(proxy.own, proxy.ancestors);
    bool reparented = false;
    if (moved) {
        reparented = RecordChain(collider.transform(), proxy.own, proxy.ancestors);
        proxy.params = params;
        proxy.world = collider.ComputeWorldShape();
        if (!WithinReach(proxy.world)) {
            LeaveOut(proxy);
            return;
        }
        if (proxy.outOfReach) {
            proxy.outOfReach = false;
            reparented = true;  // back into the world below
        }
        if (!proxy.shape || !SameDimensions(*proxy.shape, proxy.world)) {
            proxy.shape = MakeShape(proxy.world);
            proxy.object.setCollisionShape(proxy.shape.get());
        }
        proxy.object.setWorldTransform(ToBulletPose(proxy.world));
    }
    if (reparented || proxy.bodyVersion != bodyVersion) {
        proxy.bodyVersion = bodyVersion;
        const Rigidbody* body = collider.AttachedRigidbody();
        const bool wasMoving = proxy.body != nullptr;
        proxy.body = body;
        if (!proxy.inWorld || (body != nullptr) != wasMoving) {
            Extract(proxy);
            Insert(proxy);
            return;
        }
    }
    if (moved) {
        world.updateSingleAabb(&proxy.object);
    }
}

}  // namespace engine
