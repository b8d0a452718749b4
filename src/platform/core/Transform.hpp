/*
 * Holds the local placement of one game object and offers it in both local and world terms. Only
 * the three local values are stored; world getters combine them with the parent's, and world
 * setters convert back to local before storing. Moving a parent therefore moves its children
 * without any update step, at the cost of a walk up the chain on each world read.
 */
#pragma once

#include "platform/core/MathUtil.hpp"

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent; world values are derived
// through the parent chain on every read, so they are never stale.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return localPosition_; }
    const Quaternion& LocalRotation() const { return localRotation_; }
    const Vector3& LocalScale() const { return localScale_; }
    Vector3 LocalEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalPosition(const Vector3& position) { localPosition_ = position; }
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale) { localScale_ = scale; }
    // Angles are kept as a quaternion, so reading them back can give different numbers for the
    // same rotation.
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(FromEuler(degrees)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return ToEuler(Rotation()); }
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& worldPosition);
    void SetRotation(const Quaternion& worldRotation);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(FromEuler(degrees)); }

    // The direction vectors use rotation alone, so scale does not stretch them.
    Vector3 Right() const { return Rotation() * kRight; }
    Vector3 Up() const { return Rotation() * kUp; }
    Vector3 Forward() const { return Rotation() * kForward; }

    // The offset is along world axes, whatever the parent's rotation.
    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
    void Rotate(const Vector3& localEulerDegrees);  // about the object's own axes
    void RotateAround(const Vector3& worldAxis, float degrees);
    void LookAt(const Vector3& worldTarget, const Vector3& up = kUp);

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;

private:
    // A reference, so the owner must outlive this object.
    GameObject& owner_;
    Vector3 localPosition_{0.0F};
    // The first argument is w, which makes this the identity rotation.
    Quaternion localRotation_{1.0F, 0.0F, 0.0F, 0.0F};
    Vector3 localScale_{1.0F};
};

}  // namespace engine
