/*
 * Sets up and shuts down the engine, creates objects and carries out the steps of a frame. A
 * component enters the tick lists only once its Start has run, and leaves a null in its slot when
 * it stops, so the loops here skip nulls until the lists are compacted at the end of the frame.
 * Destroyed objects likewise stay in memory until then. A requested scene load comes last, when no
 * component loop is running.
 */
#include "platform/core/Engine.hpp"

#include <algorithm>

namespace engine {

Engine::Engine(Services services)
    : services_(services), keptScene_(std::make_unique<Scene>("KeptAcrossLoads", -1)) {}

Engine::~Engine() {
    // Shutting down ends every object the way a scene unload does (OnDisable, then OnDestroy),
    // while the systems and services those hooks may use still exist.
    scenes_.push_back(std::move(keptScene_));
    // The move left keptScene_ null, so the kept objects now end with the last entry of scenes_,
    // and KeepAcrossLoads does nothing from here on.
    UnloadScenes();
}

void Engine::UnloadScenes() {
    for (const auto& scene : scenes_) {
        // Makes FinishDestroy leave the objects in their scene, so that clearing scenes_ frees
        // them together after every OnDestroy has run.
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
    // The visit goes scene by scene with the kept scene last, so serials come out mixed: a kept
    // object with serial 3 may follow a scene object with serial 10.
    std::sort(all.begin(), all.end(),
              [](const GameObject* a, const GameObject* b) { return a->Serial() < b->Serial(); });
    return all;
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
        // Cleared before the check, so that Refresh can queue the component again if it is enabled
        // later.
        component->startQueued_ = false;
        if (component->started_ || !component->running_) {
            continue;  // disabled again before its first frame: queued anew when enabled
        }
        // Set before Start runs, so that disabling and enabling inside Start leads to AddTicks and
        // not to a second Start.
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
        // Read anew for each step: a component added during one step first runs in the next, which
        // may still be in this frame.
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
    // Entries added by an Update lie past this count and wait for the next frame. Indexing also
    // stays valid if the list grows and moves in memory.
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

// Does the cleanup of EndFrame but leaves pendingLoad_ alone, so a requested load waits for the
// first normal frame's end.
void Engine::RunPausedFrame(float realSeconds) {
    for (auto& entry : systems_) {
        entry.system->PausedFrame(realSeconds);
    }
    Render();
    ProcessDestroys();
    CompactTickList(updateList_, &Component::updateSlot_);
    CompactTickList(fixedList_, &Component::fixedSlot_);
}

void Engine::EndFrame() {
    ProcessDestroys();
    CompactTickList(updateList_, &Component::updateSlot_);
    CompactTickList(fixedList_, &Component::fixedSlot_);
    // Build index 0 is a real scene, so -1 stands for no request.
    if (pendingLoad_ >= 0) {
        PerformLoad(pendingLoad_);
    }
}

}  // namespace engine
