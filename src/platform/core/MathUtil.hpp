#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector2Int = glm::ivec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Color = glm::vec4;

inline constexpr Vector3 kUp{0.0F, 1.0F, 0.0F};
inline constexpr Vector3 kRight{1.0F, 0.0F, 0.0F};
inline constexpr Vector3 kForward{0.0F, 0.0F, 1.0F};

// Two 3-vectors are the same place when their squared distance is below 1e-10.
bool SamePoint(const Vector3& a, const Vector3& b);

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
float MoveTowards(float current, float target, float maxDelta);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to [0, 1]
float Lerp(float a, float b, float t);                      // t clamped to [0, 1]
// 0 at t = 0 and 1 at t = 1, past 1 a little before settling: reads as a pop, not a slide.
float EaseOutBack(float t);

// Rotations. Euler angles are in degrees and applied z first, then x, then y (y is up), so a
// yaw of psi turns the local x axis to (cos psi, 0, -sin psi).
Quaternion FromEuler(const Vector3& degrees);
Vector3 ToEuler(const Quaternion& rotation);  // each angle in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped to [0, 1]
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float AngleBetween(const Quaternion& a, const Quaternion& b);  // degrees

}  // namespace engine
