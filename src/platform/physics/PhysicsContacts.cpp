// Each physics step's contacts: the pairs that touch now against those of the step before, and
// the enters and exits raised on both sides of every pair.
#include <algorithm>
#include <utility>

#include "platform/core/GameObject.hpp"
#include "platform/physics/BulletWorld.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace engine {

void PhysicsWorld::PhysicsStep() {
    for (const Ref<Rigidbody>& body : bodies_) {
        if (Rigidbody* live = body.Get()) {
            live->ApplyPendingMove();
        }
    }
    // Sync updates the bounds of what moved; Bullet's own pass would visit every object.
    SyncColliders();
    bullet_->world.computeOverlappingPairs();
    bullet_->RebuildTreeWhenSettled();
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
    btBroadphasePairArray& pairs = bullet_->world.getPairCache()->getOverlappingPairArray();
    for (int k = 0; k < pairs.size(); ++k) {
        const btBroadphasePair& pair = pairs[k];
        const BulletWorld::Proxy* a =
            &BulletWorld::Of(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const BulletWorld::Proxy* b =
            &BulletWorld::Of(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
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

}  // namespace engine
