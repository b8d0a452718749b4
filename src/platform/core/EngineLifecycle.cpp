// When components wake, enable, start and tick: the rules behind the engine's hooks.
#include "platform/core/Engine.hpp"

namespace engine {

// A component skipped here gets its Awake later from Wake, when its object becomes active or
// Activate is called after a build.
void Engine::OnComponentAdded(Component& component) {
    if (building_ > 0 || !component.owner_->ActiveInHierarchy() || component.owner_->destroyed_) {
        return;
    }
    // Set before the call, so that a Wake reached from inside Awake does not run it again.
    component.awoken_ = true;
    component.Awake();
    Refresh(component);
}

void Engine::OnActiveChanged(GameObject& object) {
    if (building_ > 0 || object.destroyed_) {
        return;
    }
    if (object.ActiveInHierarchy()) {
        Wake(object);
        return;
    }
    // Deactivation ends the timed sequences of everything below, as destruction does.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        Refresh(component);
        scheduler_.StopAll(component);
    }
    const std::vector<GameObject*> children = object.children_;
    for (GameObject* child : children) {
        OnActiveChanged(*child);
    }
}

void Engine::Wake(GameObject& object) {
    // Stops at an inactive object, so everything below it stays asleep until that object is
    // activated itself.
    if (!object.ActiveInHierarchy() || object.destroyed_) {
        return;
    }
    // Index loop: Awake may add components to its own object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!component.awoken_ && !component.destroyed_) {
            component.awoken_ = true;
            component.Awake();
        }
        // Runs for each component in turn, so the first one's OnEnable comes before the second
        // one's Awake.
        Refresh(component);
    }
    const std::vector<GameObject*> children = object.children_;
    for (GameObject* child : children) {
        Wake(*child);
    }
}

void Engine::Activate(GameObject& root) {
    Wake(root);
}

void Engine::Refresh(Component& component) {
    // All conditions must hold: an enabled component under an inactive parent is not wanted.
    // Comparing with running_ makes repeated calls harmless and keeps OnEnable and OnDisable
    // alternating.
    const bool wanted = building_ == 0 && component.awoken_ && component.enabled_ &&
                        !component.destroyed_ && component.owner_->ActiveInHierarchy();
    if (wanted == component.running_) {
        return;
    }
    // Updated before the hooks, so that a nested Refresh from inside one compares with the new
    // state.
    component.running_ = wanted;
    if (!wanted) {
        RemoveTicks(component);
        component.OnDisable();
        return;
    }
    component.OnEnable();
    if (!component.running_) {
        return;  // OnEnable turned it off again
    }
    // A component that has had its Start ticks again at once; otherwise it waits for RunStarts.
    // The startQueued_ flag keeps it from being queued twice when it is switched off and on before
    // then.
    if (component.started_) {
        AddTicks(component);
    } else if (!component.startQueued_) {
        component.startQueued_ = true;
        pendingStart_.emplace_back(&component);
    }
}

// A slot is the component's index in the list, or negative when it is not listed, so a second call
// adds nothing. With two entries present, the next gets slot 2.
void Engine::AddTicks(Component& component) {
    if ((component.tickFlags_ & kTickUpdate) != 0U && component.wantsUpdate_ &&
        component.updateSlot_ < 0) {
        component.updateSlot_ = static_cast<std::int32_t>(updateList_.size());
        updateList_.push_back(&component);
    }
    if ((component.tickFlags_ & kTickFixedUpdate) != 0U && component.fixedSlot_ < 0) {
        component.fixedSlot_ = static_cast<std::int32_t>(fixedList_.size());
        fixedList_.push_back(&component);
    }
}

void Engine::RemoveTicks(Component& component) {
    if (component.updateSlot_ >= 0) {
        // Blanked, not erased: RunUpdate may be walking the list, and erasing would shift the
        // entries that other components' slots point to.
        updateList_[static_cast<std::size_t>(component.updateSlot_)] = nullptr;
        component.updateSlot_ = -1;
    }
    if (component.fixedSlot_ >= 0) {
        fixedList_[static_cast<std::size_t>(component.fixedSlot_)] = nullptr;
        component.fixedSlot_ = -1;
    }
}

void Engine::RefreshTicks(Component& component) {
    if (!component.running_ || !component.started_) {
        return;  // Start or OnEnable will add what it wants then
    }
    // wantsUpdate_ governs Update alone; turning it off leaves the component in fixedList_.
    if (component.wantsUpdate_) {
        AddTicks(component);
    } else if (component.updateSlot_ >= 0) {
        updateList_[static_cast<std::size_t>(component.updateSlot_)] = nullptr;
        component.updateSlot_ = -1;
    }
}

// Turns A, null, B into A, B and changes B's slot from 2 to 1. Must not run while a loop walks the
// list, since entries would move under it.
void Engine::CompactTickList(std::vector<Component*>& list, std::int32_t Component::*slot) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->*slot = static_cast<std::int32_t>(i);
    }
}

}  // namespace engine
