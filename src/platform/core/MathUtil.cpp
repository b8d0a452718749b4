/*
 * Implements the vector, easing and rotation helpers as pure functions that share no state. Angles
 * cross the interface in degrees and are turned into radians for glm. The interpolating functions
 * either clamp their factor or return the target once the step covers the remaining distance, so
 * they do not overshoot; EaseOutBack does so by design.
 */
#include "platform/core/MathUtil.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool SamePoint(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return glm::dot(d, d) < 1e-10F;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test keeps the division below from ever seeing a zero length.
    if (distance <= maxDistanceDelta || distance == 0.0F) {
        return target;
    }
    return current + delta / distance * maxDistanceDelta;
}

float EaseOutBack(float t) {
    constexpr float kOvershoot = 1.70158F;
    const float u = t - 1.0F;
    // At t = 0.5, u is -0.5 and the result is 1 - 0.338 + 0.425 = 1.088, already past the end
    // value. t is not clamped.
    return 1.0F + (kOvershoot + 1.0F) * u * u * u + kOvershoot * u * u;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, target - current);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0F, 1.0F);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0F, 1.0F);
}

Quaternion FromEuler(const Vector3& degrees) {
    const Quaternion yaw = glm::angleAxis(glm::radians(degrees.y), kUp);
    const Quaternion pitch = glm::angleAxis(glm::radians(degrees.x), kRight);
    const Quaternion roll = glm::angleAxis(glm::radians(degrees.z), kForward);
    return yaw * pitch * roll;
}

namespace {
float NormaliseDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0F);
    if (wrapped < 0.0F) {
        wrapped += 360.0F;
    }
    // Rounding can leave 359.99997 for what is 0; report it as 0.
    if (wrapped > 360.0F - 1e-4F) {
        wrapped = 0.0F;
    }
    return wrapped + 0.0F;  // no "-0" in dumps
}
}  // namespace

Vector3 ToEuler(const Quaternion& rotation) {
    // m = Ry * Rx * Rz; glm is column-major, so m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // This element is -sin(pitch); rounding can push it just past 1, where asin would give NaN.
    const float sinPitch = std::clamp(-m[2][1], -1.0F, 1.0F);
    float x = std::asin(sinPitch);
    float y = 0.0F;
    float z = 0.0F;
    if (std::abs(sinPitch) < 0.9999999F) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At a pitch of 90 degrees up or down, yaw and roll turn about the same axis, so roll
        // stays 0 and yaw takes both: pitch 90, yaw 30, roll 10 reads back as yaw 20.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    x = glm::degrees(x);
    return {NormaliseDegrees(x), NormaliseDegrees(glm::degrees(y)),
            NormaliseDegrees(glm::degrees(z))};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6F) {
        return Quaternion(1.0F, 0.0F, 0.0F, 0.0F);
    }
    const Vector3 f = forward / length;
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12F) {
        // With forward parallel to up the cross product vanishes, so another axis that is not
        // parallel to f stands in.
        r = glm::cross(std::abs(f.x) < 0.9F ? kRight : kForward, f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, std::clamp(t, 0.0F, 1.0F));
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0F);
    return glm::degrees(2.0F * std::acos(d));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle == 0.0F) {
        return to;
    }
    // With 90 degrees to go and a limit of 30, the factor is 1/3.
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace engine
