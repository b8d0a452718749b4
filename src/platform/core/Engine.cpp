#include "platform/core/Engine.hpp"

#include <algorithm>

#include "platform/services/Log.hpp"

namespace engine {

Engine::Engine(Services services)
    : services_(services), keptScene_(std::make_unique<Scene>("KeptAcrossLoads", -1)) {}

Engine::~Engine() {
    // Shutting down ends every object the way a scene unload does (OnDisable, then OnDestroy),
    // while the systems and services those hooks may use still exist.
    scenes_.push_back(std::move(keptScene_));
    UnloadScenes();
}

void Engine::UnloadScenes() {
    for (const auto& scene : scenes_) {
        scene->unloading_ = true;
        for (GameObject* root : scene->Roots()) {
            Destroy(root);
        }
    }
    ProcessDestroys();
    scenes_.clear();
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    Scene& scene = parent != nullptr ? parent->GetScene() : *ActiveScene();
    return CreateObjectIn(scene, std::move(name), parent);
}

GameObject& Engine::CreateObjectIn(Scene& scene, std::string name, GameObject* parent) {
    GameObject& object =
        scene.Adopt(std::make_unique<GameObject>(*this, scene, std::move(name), nextSerial_++));
    if (parent != nullptr) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
    }
    return object;
}

Scene* Engine::ActiveScene() {
    if (scenes_.empty()) {
        // Code that creates objects before any scene load (tests, tools) gets an empty scene.
        scenes_.push_back(std::make_unique<Scene>("untitled", -1));
    }
    return scenes_.back().get();
}

std::vector<Scene*> Engine::ScenesInSearchOrder() const {
    std::vector<Scene*> order;
    for (const auto& scene : scenes_) {
        order.push_back(scene.get());
    }
    if (keptScene_) {  // gone only while the engine shuts down
        order.push_back(keptScene_.get());
    }
    return order;
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> all;
    ForEachObject([&](GameObject& object) {
        all.push_back(&object);
        return true;
    });
    std::sort(all.begin(), all.end(),
              [](const GameObject* a, const GameObject* b) { return a->Serial() < b->Serial(); });
    return all;
}

void Engine::OnComponentAdded(Component& component) {
    if (building_ > 0 || !component.owner_->ActiveInHierarchy() || component.owner_->destroyed_) {
        return;
    }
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
    const bool wanted = building_ == 0 && component.awoken_ && component.enabled_ &&
                        !component.destroyed_ && component.owner_->ActiveInHierarchy();
    if (wanted == component.running_) {
        return;
    }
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
    if (component.started_) {
        AddTicks(component);
    } else if (!component.startQueued_) {
        component.startQueued_ = true;
        pendingStart_.emplace_back(&component);
    }
}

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
    if (component.wantsUpdate_) {
        AddTicks(component);
    } else if (component.updateSlot_ >= 0) {
        updateList_[static_cast<std::size_t>(component.updateSlot_)] = nullptr;
        component.updateSlot_ = -1;
    }
}

void Engine::CompactTickList(std::vector<Component*>& list, std::int32_t Component::*slot) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->*slot = static_cast<std::int32_t>(i);
    }
}

void Engine::PollInput() {
    for (auto& entry : systems_) {
        entry.system->PollInput();
    }
}

void Engine::RunStarts() {
    // Starts queued while this runs wait for the next frame, like objects made in Update.
    std::vector<Ref<Component>> queued = std::move(pendingStart_);
    pendingStart_.clear();
    for (const Ref<Component>& ref : queued) {
        Component* component = ref.Get();
        if (component == nullptr) {
            continue;
        }
        component->startQueued_ = false;
        if (component->started_ || !component->running_) {
            continue;  // disabled again before its first frame: queued anew when enabled
        }
        component->started_ = true;
        component->Start();
        if (component->running_) {
            AddTicks(*component);
        }
    }
}

void Engine::RunFixedSteps() {
    while (time_.TakeFixedStep()) {
        time_.SetInFixedStep(true);
        const std::size_t count = fixedList_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (Component* component = fixedList_[i]) {
                component->FixedUpdate();
            }
        }
        for (auto& entry : systems_) {
            entry.system->PhysicsStep();
        }
        time_.SetInFixedStep(false);
    }
}

void Engine::RunUpdate() {
    const std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* component = updateList_[i]) {
            component->Update();
        }
    }
    for (auto& entry : systems_) {
        entry.system->AfterUpdate();
    }
}

void Engine::Render() {
    for (auto& entry : systems_) {
        entry.system->Render();
    }
}

void Engine::EndFrame() {
    ProcessDestroys();
    CompactTickList(updateList_, &Component::updateSlot_);
    CompactTickList(fixedList_, &Component::fixedSlot_);
    if (pendingLoad_ >= 0) {
        PerformLoad(pendingLoad_);
    }
}

void Engine::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyed_) {
        return;
    }
    MarkDestroyed(*object);
    destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->destroyed_) {
        return;
    }
    component->destroyed_ = true;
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
    const std::vector<GameObject*> children = object.children_;
    for (GameObject* child : children) {
        if (!child->destroyed_) {
            MarkDestroyed(*child);
        }
    }
}

void Engine::FinishDestroy(Component& component) {
    if (component.awoken_) {
        component.OnDestroy();
    }
    scheduler_.CancelAllInvokes(component);
    scheduler_.StopAll(component);
    GameObject& owner = *component.owner_;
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
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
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

void Engine::MoveToScene(GameObject& object, Scene& target) {
    Scene& source = object.GetScene();
    if (&source == &target) {
        return;
    }
    target.Adopt(source.Release(object));
    const std::vector<GameObject*> children = object.children_;
    for (GameObject* child : children) {
        MoveToScene(*child, target);
    }
}

void Engine::KeepAcrossLoads(GameObject& object) {
    if (object.destroyed_ || !keptScene_) {
        return;
    }
    if (object.parent_ != nullptr) {
        log().Warning(object.Path() +
                      ": only root objects are kept across loads; detaching it from its parent");
        object.SetParent(nullptr);
    }
    MoveToScene(object, *keptScene_);
}

void Engine::LoadScene(int buildIndex) {
    if (sceneSource_ == nullptr || buildIndex < 0 || buildIndex >= sceneSource_->SceneCount()) {
        log().Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    pendingLoad_ = buildIndex;
}

bool Engine::LoadScene(std::string_view name) {
    const int index = sceneSource_ != nullptr ? sceneSource_->IndexOf(name) : -1;
    if (index < 0) {
        log().Error("LoadScene: no scene named \"" + std::string(name) + "\"");
        return false;
    }
    LoadScene(index);
    return true;
}

bool Engine::LoadSceneNow(int buildIndex) {
    if (sceneSource_ == nullptr || buildIndex < 0 || buildIndex >= sceneSource_->SceneCount()) {
        log().Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        failed_ = true;
        return false;
    }
    PerformLoad(buildIndex);
    return !failed_;
}

void Engine::PerformLoad(int buildIndex) {
    pendingLoad_ = -1;
    UnloadScenes();

    auto scene = std::make_unique<Scene>(sceneSource_->NameOf(buildIndex), buildIndex);
    bool built = false;
    {
        const BuildScope scope(*this);
        built = sceneSource_->Build(buildIndex, *scene);
    }
    if (!built) {
        failed_ = true;
        return;
    }
    scenes_.push_back(std::move(scene));
    for (GameObject* root : scenes_.back()->Roots()) {
        Activate(*root);
    }
}

}  // namespace engine
