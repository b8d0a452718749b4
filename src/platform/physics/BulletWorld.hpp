// The physics world's Bullet side, seen only by the files of PhysicsWorld: Bullet's collision
// world and one proxy per collider, kept in step with the collider's pose and shape.
#pragma once

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/WorldShape.hpp"

namespace engine {

class Log;
class Transform;

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}

inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// An object's local pose when its collider was last synced.
struct LocalPose {
    const Transform* transform = nullptr;
    Vector3 position{0.0F};
    Quaternion rotation{1.0F, 0.0F, 0.0F, 0.0F};
    Vector3 scale{1.0F};

    bool Matches(const Transform& other) const;
};

struct PhysicsWorld::BulletWorld {
    // What every step reads comes first, so the check of a still collider stays in one place.
    struct Proxy {
        Collider* collider = nullptr;
        std::uint64_t bodyVersion = 0;
        bool inWorld = false;
        bool outOfReach = false;  // left out of the world until its bounds are usable again
        std::array<float, 6> params{};
        // The local pose of the object and each ancestor when last synced: comparing these is
        // far cheaper than building world matrices, and it notices a change of parent too.
        LocalPose own;
        std::vector<LocalPose> ancestors;
        // Which body moves the collider (identity only), and when that was last looked up.
        const Rigidbody* body = nullptr;
        WorldShape world;
        Ref<Collider> ref;
        std::uint32_t id = 0;
        std::unique_ptr<btCollisionShape> shape;
        btCollisionObject object;
    };

    explicit BulletWorld(Log& sink);

    static Proxy& Of(const btCollisionObject* object) {
        return *static_cast<Proxy*>(object->getUserPointer());
    }

    void Insert(Proxy& proxy);
    void RebuildTreeWhenSettled();
    void Extract(Proxy& proxy);
    // Brings the proxy in line with its collider: pose, shape, and whether a body moves it.
    void Sync(Proxy& proxy, std::uint64_t bodyVersion);

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<Proxy>> proxies;
    std::uint32_t nextId = 1;
    Log* log = nullptr;
    // Steps until the broadphase tree is rebuilt; -1 when no static collider came in lately.
    int rebuildCountdown = -1;

private:
    void LeaveOut(Proxy& proxy);
};

}  // namespace engine
