#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Ref.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/CameraMath.hpp"

namespace engine {

class Engine;

// Contacts, ray casts and pointer picking over the enabled colliders (Bullet's collision world
// inside; nothing is simulated). Each physics step, after FixedUpdate: pending body moves,
// collider poses into the world, overlapping pairs, then enters and exits. Pointer callbacks
// run after Update, so they see this frame's input and the poses Update left.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void PhysicsStep() override;
    void AfterUpdate() override;

    // Nearest hit within maxDistance, triggers included.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kNoLimit);
    // Every hit within maxDistance, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kNoLimit);
    // The colliders whose XY outline the ray crosses at the collider's own depth, nearest first;
    // fills at most results.size() entries and answers how many.
    int RayIntersection2D(const Ray& ray, std::span<RaycastHit2D> results,
                          float maxDistance = kNoLimit);

    std::size_t ColliderCount() const;

    // Collider and Rigidbody book themselves in and out; game code never calls these.
    void Add(Collider& collider);
    // raiseExits: the collider was disabled, deactivated or destroyed, so its partners hear of
    // it now; false when it is freed without OnDisable (scene teardown).
    void Remove(Collider& collider, bool raiseExits);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

private:
    // Bullet's collision world and one proxy per collider.
    struct BulletWorld;
    // Two colliders overlapping (trigger) or touching (solid); the key orders them stably.
    struct Contact {
        std::uint64_t key = 0;
        bool trigger = false;
        Ref<Collider> a;
        Ref<Collider> b;
    };
    enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
    struct ContactEvent {
        EventKind kind;
        Ref<Collider> a;
        Ref<Collider> b;
    };

    void SyncColliders();
    std::vector<Contact> FindContacts();
    void Dispatch(std::vector<ContactEvent> events);
    void Notify(EventKind kind, Collider& self, Collider& other);
    void UpdatePointer();

    Engine& engine_;
    std::unique_ptr<BulletWorld> bullet_;
    std::vector<Contact> contacts_;  // sorted by key
    std::vector<Ref<Rigidbody>> bodies_;
    std::uint64_t bodyVersion_ = 0;
    Ref<Collider> hovered_;
    std::vector<ContactEvent> queued_;
    bool dispatching_ = false;
};

}  // namespace engine
