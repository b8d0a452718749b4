#pragma once

#include <memory>

#include "platform/core/Ref.hpp"
#include "session/InputTypes.hpp"

namespace session {

// The parts of a level scene that the session drives. Their objects live in rooms above the
// session: each registers with it when it wakes or starts, and the session calls it through one
// of these faces without knowing what is behind it.

// The runner, told the run's input mode and brought back when the player continues.
class RunnerControls {
public:
    virtual void InputType(InputTypes type) = 0;
    virtual void Respawn() = 0;

protected:
    ~RunnerControls() = default;
};

// The input reader, told the run's input mode.
class InputModeControls {
public:
    virtual void InputType(InputTypes type) = 0;

protected:
    ~InputModeControls() = default;
};

// The lose screen, shown after a death and hidden when the player goes on.
class LoseScreenControls {
public:
    virtual void ShowLoseScreen() = 0;
    virtual void HideLoseScreen() = 0;

protected:
    ~LoseScreenControls() = default;
};

// A registered part, read as null once the scene object that registered it is destroyed (with
// the scene it belonged to).
template <class Part>
class Registered {
public:
    void Set(Part& part, const engine::SceneEntity& owner) {
        part_ = &part;
        life_ = owner.LifeToken();
    }
    Part* Get() const { return life_.expired() ? nullptr : part_; }
    Part* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Part* part_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace session
