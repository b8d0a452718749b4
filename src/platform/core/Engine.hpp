#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneSource.hpp"
#include "platform/core/Scheduler.hpp"
#include "platform/core/Services.hpp"
#include "platform/core/Time.hpp"
#include "random/Random.hpp"

namespace engine {

// The running game: loaded scenes, the frame clock, the random generator, the services and the
// engine systems. The frame loop (runtime/FrameLoop) calls its steps in order.
class Engine {
public:
    explicit Engine(Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    Log& log() const { return services_.log; }
    Prefs& prefs() const { return services_.prefs; }
    Analytics& analytics() const { return services_.analytics; }
    Device& device() const { return services_.device; }
    RawFiles& rawFiles() const { return services_.rawFiles; }
    AdsService& ads() const { return services_.ads; }

    // Objects. New objects go into the active scene (the one loaded last).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& CreateObjectIn(Scene& scene, std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void KeepAcrossLoads(GameObject& object);

    // The first match across the loaded scenes, in load order, then the kept objects.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        // The component test first: walking up for the active flags costs more, and most
        // objects have no T.
        ForEachObject([&](GameObject& object) {
            T* component = object.GetComponent<T>();
            if (component != nullptr && (includeInactive || object.ActiveInHierarchy())) {
                found = component;
            }
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachObject([&](GameObject& object) {
            if (object.GetComponent<T>() != nullptr &&
                (includeInactive || object.ActiveInHierarchy())) {
                for (T* component : object.GetComponents<T>()) {
                    found.push_back(component);
                }
            }
            return true;
        });
        return found;
    }
    // Every live object, in creation order (the order of --dump-scene).
    std::vector<GameObject*> AllObjects() const;

    // Scenes, by build index. A load replaces the loaded scenes at the end of the frame.
    void SetSceneSource(SceneSource* source) { sceneSource_ = source; }
    SceneSource* GetSceneSource() const { return sceneSource_; }
    void LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    bool LoadPending() const { return pendingLoad_ >= 0; }
    Scene* ActiveScene();
    // Loads a scene at once, outside the frame (the first scene of a run).
    bool LoadSceneNow(int buildIndex);
    // Set when a scene could not be built; the runtime stops with an error.
    bool Failed() const { return failed_; }
    // The game asks to end (the back button on its first screen); the runtime stops after this
    // frame and saves on its way out. A browser page cannot close itself and goes on.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // While a BuildScope lives, new components wait for Activate before their hooks run, so
    // that a scene or template copy is complete (settings and references) before Awake.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.building_; }
        ~BuildScope() { --engine_.building_; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };
    void Activate(GameObject& root);

    // Engine systems (physics, input, rendering), ticked in the order added.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& added = *system;
        systems_.push_back({std::type_index(typeid(T)), std::move(system)});
        return added;
    }
    template <class T>
    T* System() const {
        for (const auto& entry : systems_) {
            if (entry.type == std::type_index(typeid(T))) {
                return static_cast<T*>(entry.system.get());
            }
        }
        return nullptr;
    }

    // Frame steps, in frame order.
    void PollInput();
    void BeginFrame(float deltaSeconds) { time_.BeginFrame(deltaSeconds); }
    void RunStarts();
    void RunFixedSteps();
    void RunUpdate();
    void RunDelayedCallsAndSequences() { scheduler_.RunDue(*this); }
    void Render();
    void EndFrame();

    // While a full-screen overlay (an advertisement) has the screen, the game stands still: no
    // game time, no component hooks, no scene loads; only the systems' paused work, the UI
    // included, and drawing go on.
    void SetGamePaused(bool paused) { gamePaused_ = paused; }
    bool GamePaused() const { return gamePaused_; }
    void RunPausedFrame(float realSeconds);

    Scheduler& scheduler() { return scheduler_; }

private:
    friend class GameObject;
    friend class Component;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };

    template <class Visit>
    void ForEachObject(Visit visit) const {
        for (Scene* scene : ScenesInSearchOrder()) {
            for (const auto& object : scene->Objects()) {
                if (!object->IsDestroyed() && !visit(*object)) {
                    return;
                }
            }
        }
    }
    std::vector<Scene*> ScenesInSearchOrder() const;  // the kept scene last

    void OnComponentAdded(Component& component);
    void OnActiveChanged(GameObject& object);
    void Refresh(Component& component);
    void Wake(GameObject& object);
    void AddTicks(Component& component);
    void RemoveTicks(Component& component);
    void RefreshTicks(Component& component);  // after a change of what it wants ticked
    void MarkDestroyed(GameObject& object);
    void FinishDestroy(GameObject& object);
    void FinishDestroy(Component& component);
    void ProcessDestroys();
    void PerformLoad(int buildIndex);
    void UnloadScenes();  // every loaded scene, the way a load replaces them
    void MoveToScene(GameObject& object, Scene& target);
    static void CompactTickList(std::vector<Component*>& list, std::int32_t Component::*slot);

    Services services_;
    Time time_;
    Random random_;
    Scheduler scheduler_;
    SceneSource* sceneSource_ = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> keptScene_;
    std::vector<SystemEntry> systems_;
    std::vector<Component*> updateList_;
    std::vector<Component*> fixedList_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::uint64_t nextSerial_ = 1;
    int building_ = 0;
    int pendingLoad_ = -1;
    bool failed_ = false;
    bool quitRequested_ = false;
    bool gamePaused_ = false;
};

}  // namespace engine
