#include "platform/physics/PhysicsWorld.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/Log.hpp"

namespace engine {

namespace {

btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}

Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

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

}  // namespace

struct PhysicsWorld::Impl {
    struct LocalPose {
        const Transform* transform = nullptr;
        Vector3 position{0.0F};
        Quaternion rotation{1.0F, 0.0F, 0.0F, 0.0F};
        Vector3 scale{1.0F};

        bool Matches(const Transform& other) const {
            return transform == &other && position == other.LocalPosition() &&
                   rotation == other.LocalRotation() && scale == other.LocalScale();
        }
    };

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

    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<Proxy>> proxies;
    std::uint32_t nextId = 1;
    Log* log = nullptr;
    // Steps until the broadphase tree is rebuilt; -1 when no static collider came in lately.
    int rebuildCountdown = -1;

    static Proxy& Of(const btCollisionObject* object) {
        return *static_cast<Proxy*>(object->getUserPointer());
    }

    // Only moving colliders pair with others, which keeps a road of static volumes out of the
    // pair search.
    void Insert(Proxy& proxy) {
        const bool moving = proxy.body != nullptr;
        proxy.object.setCollisionFlags(moving ? btCollisionObject::CF_KINEMATIC_OBJECT
                                              : btCollisionObject::CF_STATIC_OBJECT);
        const int group =
            moving ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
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

    void RebuildTreeWhenSettled() {
        if (rebuildCountdown > 0 && --rebuildCountdown == 0) {
            broadphase.optimize();
            rebuildCountdown = -1;
        }
    }

    void Extract(Proxy& proxy) {
        if (proxy.inWorld) {
            world.removeCollisionObject(&proxy.object);
            proxy.inWorld = false;
        }
    }

    static bool ChainUnchanged(const Proxy& proxy) {
        const Transform& own = *proxy.own.transform;
        if (!proxy.own.Matches(own)) {
            return false;
        }
        std::size_t level = 0;
        for (const Transform* t = own.Parent(); t != nullptr; t = t->Parent()) {
            if (level == proxy.ancestors.size() || !proxy.ancestors[level].Matches(*t)) {
                return false;
            }
            ++level;
        }
        return level == proxy.ancestors.size();
    }

    static LocalPose PoseOf(const Transform& t) {
        return {&t, t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }

    // Answers whether the chain of objects itself changed (a new parent), not just a pose.
    static bool RecordChain(Proxy& proxy) {
        const Transform& own = proxy.collider->transform();
        bool reparented = proxy.own.transform != &own;
        proxy.own = PoseOf(own);
        std::size_t level = 0;
        for (const Transform* t = own.Parent(); t != nullptr; t = t->Parent(), ++level) {
            if (level == proxy.ancestors.size()) {
                proxy.ancestors.push_back(PoseOf(*t));
                reparented = true;
            } else {
                reparented = reparented || proxy.ancestors[level].transform != t;
                proxy.ancestors[level] = PoseOf(*t);
            }
        }
        reparented = reparented || level != proxy.ancestors.size();
        proxy.ancestors.resize(level);
        return reparented;
    }

    void LeaveOut(Proxy& proxy) {
        Extract(proxy);
        if (!proxy.outOfReach && log != nullptr) {
            log->Error(proxy.collider->gameObject().Path() + ": " + proxy.collider->Type().name +
                       ": world bounds are not finite or beyond 1e12; left out of physics");
        }
        proxy.outOfReach = true;
    }

    void Sync(Proxy& proxy, std::uint64_t bodyVersion) {
        const Collider& collider = *proxy.collider;
        const std::array<float, 6> params = LocalParams(collider);
        const bool moved = !proxy.inWorld || params != proxy.params || !ChainUnchanged(proxy);
        bool reparented = false;
        if (moved) {
            reparented = RecordChain(proxy);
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
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->log = &engine.log();
}

PhysicsWorld::~PhysicsWorld() {
    for (const auto& proxy : impl_->proxies) {
        impl_->Extract(*proxy);
        proxy->collider->world_ = nullptr;
    }
    for (const Ref<Rigidbody>& body : bodies_) {
        if (Rigidbody* live = body.Get()) {
            live->world_ = nullptr;
        }
    }
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->proxies.size();
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_ != nullptr) {
        return;
    }
    auto proxy = std::make_unique<Impl::Proxy>();
    proxy->collider = &collider;
    proxy->ref = &collider;
    proxy->id = impl_->nextId++;
    proxy->object.setUserPointer(proxy.get());
    collider.world_ = this;
    collider.proxy_ = static_cast<std::uint32_t>(impl_->proxies.size());
    impl_->proxies.push_back(std::move(proxy));
    impl_->Sync(*impl_->proxies.back(), bodyVersion_);
}

void PhysicsWorld::Remove(Collider& collider, bool raiseExits) {
    if (collider.world_ != this) {
        return;
    }
    auto& proxies = impl_->proxies;
    const std::size_t slot = collider.proxy_;
    impl_->Extract(*proxies[slot]);
    if (slot + 1 != proxies.size()) {
        proxies[slot] = std::move(proxies.back());
        proxies[slot]->collider->proxy_ = static_cast<std::uint32_t>(slot);
    }
    proxies.pop_back();
    collider.world_ = nullptr;
    if (hovered_ == &collider) {
        hovered_ = nullptr;
    }

    std::vector<ContactEvent> exits;
    std::erase_if(contacts_, [&](const Contact& contact) {
        const bool involved = contact.a == &collider || contact.b == &collider;
        if (involved && raiseExits && contact.trigger) {
            exits.push_back({EventKind::TriggerExit, contact.a, contact.b});
        }
        return involved;
    });
    Dispatch(std::move(exits));
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world_ == nullptr) {
        body.world_ = this;
        bodies_.emplace_back(&body);
        ++bodyVersion_;
    }
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.world_ == this) {
        body.world_ = nullptr;
        std::erase_if(bodies_, [&](const Ref<Rigidbody>& ref) {
            return ref == &body || ref.Get() == nullptr;
        });
        ++bodyVersion_;
    }
}

void PhysicsWorld::SyncColliders() {
    for (const auto& proxy : impl_->proxies) {
        impl_->Sync(*proxy, bodyVersion_);
    }
}

void PhysicsWorld::PhysicsStep() {
    for (const Ref<Rigidbody>& body : bodies_) {
        if (Rigidbody* live = body.Get()) {
            live->ApplyPendingMove();
        }
    }
    // Sync updates the bounds of what moved; Bullet's own pass would visit every object.
    SyncColliders();
    impl_->world.computeOverlappingPairs();
    impl_->RebuildTreeWhenSettled();
    std::vector<Contact> current = FindContacts();

    // Both lists are sorted by key; a pair whose trigger flag flipped ends and starts anew.
    std::vector<ContactEvent> exits;
    std::vector<ContactEvent> enters;
    auto ended = [&](const Contact& contact) {
        if (contact.trigger) {
            exits.push_back({EventKind::TriggerExit, contact.a, contact.b});
        }
    };
    auto started = [&](const Contact& contact) {
        enters.push_back({contact.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                          contact.a, contact.b});
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < contacts_.size() || j < current.size()) {
        if (j == current.size() || (i < contacts_.size() && contacts_[i].key < current[j].key)) {
            ended(contacts_[i++]);
        } else if (i == contacts_.size() || current[j].key < contacts_[i].key) {
            started(current[j++]);
        } else {
            if (contacts_[i].trigger != current[j].trigger) {
                ended(contacts_[i]);
                started(current[j]);
            }
            ++i;
            ++j;
        }
    }
    contacts_ = std::move(current);
    exits.insert(exits.end(), enters.begin(), enters.end());
    Dispatch(std::move(exits));
}

std::vector<PhysicsWorld::Contact> PhysicsWorld::FindContacts() {
    std::vector<Contact> found;
    btBroadphasePairArray& pairs = impl_->world.getPairCache()->getOverlappingPairArray();
    for (int k = 0; k < pairs.size(); ++k) {
        const btBroadphasePair& pair = pairs[k];
        const Impl::Proxy* a =
            &Impl::Of(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const Impl::Proxy* b =
            &Impl::Of(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        // Parts of one compound body never touch each other.
        if (a->body == b->body || !Overlaps(a->world, b->world)) {
            continue;
        }
        if (a->id > b->id) {
            std::swap(a, b);
        }
        found.push_back({(static_cast<std::uint64_t>(a->id) << 32U) | b->id,
                         a->collider->isTrigger || b->collider->isTrigger, a->ref, b->ref});
    }
    std::sort(found.begin(), found.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    return found;
}

void PhysicsWorld::Dispatch(std::vector<ContactEvent> events) {
    // A callback that disables a collider queues its exits behind the events already being
    // raised, so each side hears "enter" before "exit" for every pair.
    if (dispatching_) {
        queued_.insert(queued_.end(), events.begin(), events.end());
        return;
    }
    dispatching_ = true;
    while (!events.empty()) {
        for (const ContactEvent& event : events) {
            if (Collider* a = event.a.Get(); a != nullptr && event.b.Get() != nullptr) {
                Notify(event.kind, *a, *event.b.Get());
            }
            if (Collider* b = event.b.Get(); b != nullptr && event.a.Get() != nullptr) {
                Notify(event.kind, *b, *event.a.Get());
            }
        }
        events = std::exchange(queued_, {});
    }
    dispatching_ = false;
}

void PhysicsWorld::Notify(EventKind kind, Collider& self, Collider& other) {
    // The collider's own object hears of it, and the object of its body when that is another.
    std::vector<Ref<Component>> targets;
    GameObject& own = self.gameObject();
    for (const auto& component : own.Components()) {
        targets.emplace_back(component.get());
    }
    if (const Rigidbody* body = self.AttachedRigidbody(); body && &body->gameObject() != &own) {
        for (const auto& component : body->gameObject().Components()) {
            targets.emplace_back(component.get());
        }
    }
    const Ref<Collider> otherRef(&other);
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        Collider* partner = otherRef.Get();
        if (partner == nullptr) {
            return;
        }
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        switch (kind) {
            case EventKind::TriggerEnter:
                component->OnTriggerEnter(*partner);
                break;
            case EventKind::TriggerExit:
                component->OnTriggerExit(*partner);
                break;
            case EventKind::CollisionEnter: {
                GameObject& object = partner->gameObject();
                component->OnCollisionEnter(
                    Collision{partner, &object, object.Name(), object.Tag()});
                break;
            }
        }
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    if (impl_->proxies.empty() || !(maxDistance > 0.0F) ||
        glm::dot(ray.direction, ray.direction) == 0.0F) {
        return hits;
    }
    SyncColliders();
    // Without a limit, the ray ends just past the farthest corner of everything there is, so
    // Bullet's fractions keep their precision.
    btVector3 worldMin;
    btVector3 worldMax;
    impl_->broadphase.getBroadphaseAabb(worldMin, worldMax);
    float reach = 0.0F;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 point((corner & 1) != 0 ? worldMax.x() : worldMin.x(),
                            (corner & 2) != 0 ? worldMax.y() : worldMin.y(),
                            (corner & 4) != 0 ? worldMax.z() : worldMin.z());
        reach = std::max(reach, glm::length(point - ray.origin));
    }
    const float length = std::min(maxDistance, reach + 1.0F);
    const Vector3 direction = glm::normalize(ray.direction);
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + direction * length);
    btCollisionWorld::AllHitsRayResultCallback result(from, to);
    impl_->world.rayTest(from, to, result);
    for (int k = 0; k < result.m_collisionObjects.size(); ++k) {
        hits.push_back({Impl::Of(result.m_collisionObjects[k]).collider,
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
    for (const auto& proxy : impl_->proxies) {
        const WorldShape& shape = proxy->world;
        const float distance = (shape.centre.z - ray.origin.z) / direction.z;
        if (distance < 0.0F || distance > maxDistance) {
            continue;
        }
        const Vector3 point = ray.origin + direction * distance;
        bool inside = false;
        if (shape.kind == ColliderKind::Box) {
            const Vector3 local = glm::transpose(shape.axes) * (point - shape.centre);
            inside = std::abs(local.x) <= shape.halfExtents.x &&
                     std::abs(local.y) <= shape.halfExtents.y;
        } else {
            const Vector2 offset(point - shape.centre);
            inside = glm::dot(offset, offset) <= shape.radius * shape.radius;
        }
        if (inside) {
            hits.push_back({proxy->collider, point, distance});
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.distance < y.distance; });
    const std::size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

void PhysicsWorld::AfterUpdate() {
    UpdatePointer();
}

void PhysicsWorld::UpdatePointer() {
    const Input* input = engine_.System<Input>();
    const Camera* camera = Camera::Main(engine_);
    Collider* hit = nullptr;
    if (input != nullptr && camera != nullptr) {
        const Ray ray = camera->ScreenPointToRay(input->PointerPosition());
        if (auto nearest = Raycast(ray, camera->farPlane - camera->nearPlane)) {
            hit = nearest->collider;
        }
    }
    const bool entered = hit != nullptr && !(hovered_ == hit);
    hovered_ = hit;
    if (hit == nullptr) {
        return;
    }
    const bool pressed = input->AnyButtonDown();
    std::vector<Ref<Component>> targets;
    for (const auto& component : hit->gameObject().Components()) {
        targets.emplace_back(component.get());
    }
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        if (entered) {
            component->OnPointerEnter();
        }
        if (target.Get() != nullptr && component->IsActiveAndEnabled()) {
            component->OnPointerOver();
        }
        if (pressed && target.Get() != nullptr && component->IsActiveAndEnabled()) {
            component->OnPointerDown();
        }
    }
}

}  // namespace engine
