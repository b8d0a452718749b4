/*
 * Turns parent-relative position, rotation and scale into world values by recursing up the parent
 * chain until an object has no parent. World setters go the other way: they take the parent's part
 * out of the given value and store the local remainder. For a root, local and world values are the
 * same.
 */
#include "platform/core/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.hpp"

namespace engine {

Transform* Transform::Parent() const {
    GameObject* parent = owner_.Parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // The other rotation setters end here, so rounding drift from repeated multiplication does not
    // build up in the stored quaternion.
    localRotation_ = glm::normalize(rotation);
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    // Multiplied component by component, so the shear of a rotated child under an unevenly scaled
    // parent is not represented.
    return parent != nullptr ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    const Transform* parent = Parent();
    localPosition_ =
        parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    const Transform* parent = Parent();
    // World rotation is parent * local, hence local is inverse(parent) * world.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * worldRotation
                                       : worldRotation);
}

void Transform::Rotate(const Vector3& localEulerDegrees) {
    // Multiplying on the right turns about the object's own axes; RotateAround multiplies on the
    // left to turn about a world axis.
    SetLocalRotation(localRotation_ * FromEuler(localEulerDegrees));
}

void Transform::RotateAround(const Vector3& worldAxis, float degrees) {
    SetRotation(AngleAxis(degrees, worldAxis) * Rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    SetRotation(LookRotation(worldTarget - Position(), up));
}

glm::mat4 Transform::LocalMatrix() const {
    // Built as translate * rotate * scale, so a point is scaled first and moved last.
    glm::mat4 m = glm::translate(glm::mat4(1.0F), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::WorldMatrix() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return Vector3(WorldMatrix() * glm::vec4(localPoint, 1.0F));
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    // Needs an invertible world matrix: no scale along the chain may be zero. SetPosition relies
    // on this for the parent.
    return Vector3(glm::inverse(WorldMatrix()) * glm::vec4(worldPoint, 1.0F));
}

}  // namespace engine
