// Who is in the physics world: colliders and bodies booking themselves in and out.
#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/physics/BulletWorld.hpp"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), bullet_(std::make_unique<BulletWorld>(engine.log())) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders and bodies may outlive the world. Clearing their back pointers keeps their
    // destructors from calling Remove on a world that is gone.
    for (const auto& proxy : bullet_->proxies) {
        bullet_->Extract(*proxy);
        proxy->collider->world_ = nullptr;
    }
    for (const Ref<Rigidbody>& body : bodies_) {
        if (Rigidbody* live = body.Get()) {
            live->world_ = nullptr;
        }
    }
}

std::size_t PhysicsWorld::ColliderCount() const {
    return bullet_->proxies.size();
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_ != nullptr) {
        return;
    }
    auto proxy = std::make_unique<BulletWorld::Proxy>();
    proxy->collider = &collider;
    proxy->ref = &collider;
    // Ids count up while Remove shuffles slots, so contact keys are built from ids and keep their
    // order.
    proxy->id = bullet_->nextId++;
    // The proxy sits on the heap behind a unique_ptr, so this address stays good when the vector
    // grows or slots change.
    proxy->object.setUserPointer(proxy.get());
    collider.world_ = this;
    collider.proxy_ = static_cast<std::uint32_t>(bullet_->proxies.size());
    bullet_->proxies.push_back(std::move(proxy));
    bullet_->Sync(*bullet_->proxies.back(), bodyVersion_);
}

void PhysicsWorld::Remove(Collider& collider, bool raiseExits) {
    if (collider.world_ != this) {
        return;
    }
    auto& proxies = bullet_->proxies;
    const std::size_t slot = collider.proxy_;
    // This must come before the slot is refilled or popped, since either destroys the proxy.
    bullet_->Extract(*proxies[slot]);
    // The last proxy fills the gap: removing slot 1 of 4 moves slot 3 into slot 1, and that
    // collider's proxy_ must follow.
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
    // Dropping the pairs here keeps the next step from raising the same exits again.
    std::erase_if(contacts_, [&](const Contact& contact) {
        const bool involved = contact.a == &collider || contact.b == &collider;
        if (involved && raiseExits && contact.trigger) {
            exits.push_back({EventKind::TriggerExit, contact.a, contact.b});
        }
        return involved;
    });
    // Callbacks may add or remove colliders, so they run only once proxies, contacts_ and hovered_
    // agree.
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
        // References whose body is already gone are swept out in the same pass.
        std::erase_if(bodies_, [&](const Ref<Rigidbody>& ref) {
            return ref == &body || ref.Get() == nullptr;
        });
        ++bodyVersion_;
    }
}

void PhysicsWorld::SyncColliders() {
    for (const auto& proxy : bullet_->proxies) {
        bullet_->Sync(*proxy, bodyVersion_);
    }
}

}  // namespace engine
