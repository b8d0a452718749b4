#pragma once

#include <memory>

namespace engine {

// Base of everything a scene owns (objects and components). Its life token lets a Ref notice
// that the target was destroyed, so game code never follows a dangling pointer.
class SceneEntity {
public:
    SceneEntity() = default;
    SceneEntity(const SceneEntity&) = delete;
    SceneEntity& operator=(const SceneEntity&) = delete;
    virtual ~SceneEntity() = default;

    std::weak_ptr<const void> LifeToken() const { return life_; }

private:
    std::shared_ptr<const void> life_ = std::make_shared<char>();
};

// A non-owning reference that reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
    Ref(T* target)          // NOLINT(google-explicit-constructor)
        : target_(target) {
        if (target != nullptr) {
            life_ = target->LifeToken();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(
        const Ref<U>& other)  // NOLINT(google-explicit-constructor)
        : Ref(other.Get()) {}

    T* Get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
