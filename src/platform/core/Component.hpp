#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/Ref.hpp"
#include "platform/core/Sequence.hpp"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Transform;
struct Collision;
struct ComponentType;

// Which per-frame hooks a component type overrides; the frame loop ticks only those.
enum TickFlags : std::uint32_t {
    kTickNone = 0,
    kTickUpdate = 1U << 0U,
    kTickFixedUpdate = 1U << 1U,
};

// A behaviour attached to a GameObject. The engine calls the hooks below; a component never
// calls them itself.
class Component : public SceneEntity {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const ComponentType& Type() const { return *type_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return running_; }

    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    // Delayed calls of this component's operations by name (see ComponentType::operations).
    void Invoke(std::string_view operation, float seconds);
    bool IsInvoking(std::string_view operation) const;
    void CancelInvoke(std::string_view operation);

    // A component whose per-frame work comes and goes (a block that falls only once the player
    // has passed it) leaves the Update list meanwhile, so it costs nothing per frame.
    void SetWantsUpdate(bool wants);

    // Runtime state shown by --dump-scene beside the settings; most components have none.
    virtual void DumpState(nlohmann::json& out) const;
    // What the component tells of its object as a whole in --dump-scene (where the object is
    // on screen, say), written into the object's own entry.
    virtual void DumpObjectState(nlohmann::json& object) const;

    // Hooks, in the order the frame loop runs them.
    virtual void Awake() {}        // once, when the component is created on an active object
    virtual void OnEnable() {}     // each time it becomes enabled and active
    virtual void Start() {}        // once, at the start of its first frame
    virtual void FixedUpdate() {}  // every physics step
    virtual void Update() {}       // every frame
    virtual void OnDisable() {}    // each time it stops being enabled and active
    virtual void OnDestroy() {}    // once, when it is destroyed (end of frame)

    // Contacts, after each physics step that finds them.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // The pointer over this component's collider, each frame after input is read.
    virtual void OnPointerEnter() {}
    virtual void OnPointerOver() {}
    virtual void OnPointerDown() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;  // OnEnable has run and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool wantsUpdate_ = true;
    std::uint32_t tickFlags_ = kTickNone;
    std::int32_t updateSlot_ = -1;
    std::int32_t fixedSlot_ = -1;
};

}  // namespace engine
