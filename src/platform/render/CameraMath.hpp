#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Screen points are in pixels with the origin at the bottom-left corner and y pointing up, the
// way GL addresses the framebuffer. SDL reports top-left positions; the input layer flips them.
//
// The camera looks along its local -z with local +y up and +x to the right of the screen, the
// glm convention: glm::quatLookAt(direction, up) is the rotation of a camera looking along
// `direction`.
struct OrthographicCamera {
    float halfHeight = 5.0f;  // visible half height in world units
    float aspect = 1.0f;      // width / height of the viewport
    float nearPlane = 0.1f;
    float farPlane = 100.0f;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // When set, the camera looks along its local +z with its +x on the right of the screen, as
    // scene objects' Forward() reads; the view is then a mirror image of the glm convention.
    bool looksAlongPlusZ = false;
};

// Degenerate settings (zero size, zero aspect, far not beyond near, an empty viewport) are
// treated as the smallest usable ones, so the results stay finite.

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;  // unit length
};

glm::mat4 ViewMatrix(const OrthographicCamera& camera);
glm::mat4 ProjectionMatrix(const OrthographicCamera& camera);
glm::vec3 CameraForward(const OrthographicCamera& camera);

// x and y in pixels; z is the depth from 0 at the near plane to 1 at the far plane.
glm::vec3 WorldToScreen(const OrthographicCamera& camera, glm::vec2 viewportPixels,
                        glm::vec3 world);
glm::vec3 ScreenToWorld(const OrthographicCamera& camera, glm::vec2 viewportPixels,
                        glm::vec3 screen);

// The pointer ray for picking: starts on the near plane under the pixel and runs along the view.
Ray ScreenPointToRay(const OrthographicCamera& camera, glm::vec2 viewportPixels, glm::vec2 pixel);

}  // namespace engine
