// Scene loads, and the objects kept across them.
#include "platform/core/Engine.hpp"

#include "platform/services/Log.hpp"

namespace engine {

void Engine::MoveToScene(GameObject& object, Scene& target) {
    Scene& source = object.GetScene();
    if (&source == &target) {
        return;
    }
    // Hands over ownership without destroying the object, so pointers to it stay valid.
    target.Adopt(source.Release(object));
    const std::vector<GameObject*> children = object.children_;
    // A scene owns its objects one by one and children_ holds plain pointers, so each descendant
    // has to be moved as well.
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
    // Only notes the request; EndFrame performs it. A later call in the same frame replaces the
    // earlier one.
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
    // Cleared first, so that a LoadScene called by a hook during the unload or the activation
    // below is kept for the next EndFrame.
    pendingLoad_ = -1;
    UnloadScenes();

    auto scene = std::make_unique<Scene>(sceneSource_->NameOf(buildIndex), buildIndex);
    bool built = false;
    {
        // The scope must end before Activate, because Refresh enables nothing while building_ is
        // above zero.
        const BuildScope scope(*this);
        built = sceneSource_->Build(buildIndex, *scene);
    }
    if (!built) {
        // The old scenes are already gone by now, so there is nothing to fall back to.
        failed_ = true;
        return;
    }
    // Added before the hooks run, so that objects created in Awake without a parent land in this
    // scene.
    scenes_.push_back(std::move(scene));
    for (GameObject* root : scenes_.back()->Roots()) {
        Activate(*root);
    }
}

}  // namespace engine
