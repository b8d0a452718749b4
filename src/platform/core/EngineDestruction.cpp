// Deferred destruction: objects stop at once and are removed at the end of the frame.
#include "platform/core/Engine.hpp"

namespace engine {

void Engine::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyed_) {
        return;
    }
    // Sets destroyed_ on the whole subtree, so a later Destroy of this object or of one below it
    // returns early and nothing is queued twice.
    MarkDestroyed(*object);
    destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->destroyed_) {
        return;
    }
    component->destroyed_ = true;
    // With destroyed_ set, Refresh takes the component out of the tick lists and calls OnDisable
    // if it was running.
    Refresh(*component);
    scheduler_.StopAll(*component);
    componentDestroyQueue_.push_back(component);
}

void Engine::MarkDestroyed(GameObject& object) {
    object.destroyed_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        component.destroyed_ = true;
        Refresh(component);
        scheduler_.StopAll(component);
    }
    // A copy, because the OnDisable hooks run below may change the list of children.
    const std::vector<GameObject*> children = object.children_;
    for (GameObject* child : children) {
        if (!child->destroyed_) {
            MarkDestroyed(*child);
        }
    }
}

void Engine::FinishDestroy(Component& component) {
    // A component that never had its Awake gets no OnDestroy either.
    if (component.awoken_) {
        component.OnDestroy();
    }
    scheduler_.CancelAllInvokes(component);
    scheduler_.StopAll(component);
    GameObject& owner = *component.owner_;
    // This deletes the component, so it must be the last use of it.
    std::erase_if(owner.components_, [&](const auto& owned) { return owned.get() == &component; });
}

void Engine::FinishDestroy(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.awoken_) {
            component.OnDestroy();
        }
        scheduler_.CancelAllInvokes(component);
        scheduler_.StopAll(component);
    }
    // The parent's OnDestroy has run before those of its children. Each child detaches itself
    // during the loop, hence the copy.
    const std::vector<GameObject*> children = object.children_;
    for (GameObject* child : children) {
        FinishDestroy(*child);
    }
    object.DetachFromParent();
    Scene& scene = object.GetScene();
    if (!scene.unloading_) {
        scene.Release(object);  // the released object is deleted here
    }
}

void Engine::ProcessDestroys() {
    // OnDestroy may destroy more, so this repeats until both queues stay empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Components go before objects: releasing an object deletes its components, and a queued
        // pointer to one of them would dangle.
        const std::vector<Component*> components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* component : components) {
            FinishDestroy(*component);
        }
        const std::vector<GameObject*> objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* object : objects) {
            FinishDestroy(*object);
        }
    }
}

}  // namespace engine
