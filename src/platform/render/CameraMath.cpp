/*
 * Builds the view and projection matrices of an orthographic camera and converts points between
 * world and screen with them. World points go through view, then projection, to the -1..1 cube and
 * from there to pixels and a 0..1 depth; ScreenToWorld runs the same steps backwards. Both matrix
 * functions pass their settings through Usable first, so callers may hand in raw values.
 */
#include "platform/render/CameraMath.hpp"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr float kSmallest = 1e-4f;

// A zero-sized view or viewport would divide by zero; nudge them to the smallest usable size.
OrthographicCamera Usable(const OrthographicCamera& camera) {
    OrthographicCamera usable = camera;
    usable.halfHeight = std::max(camera.halfHeight, kSmallest);
    usable.aspect = std::max(camera.aspect, kSmallest);
    // Far is kept beyond near because the projection divides by their distance: near 0.3 with far
    // 0.2 gives a far of 0.3001.
    usable.farPlane = std::max(camera.farPlane, camera.nearPlane + kSmallest);
    const float length = glm::length(camera.rotation);
    // A quaternion of almost no length has no direction to normalise, so it becomes the identity
    // (w comes first).
    usable.rotation = length > kSmallest ? camera.rotation / length : glm::quat(1, 0, 0, 0);
    return usable;
}

glm::vec2 Usable(glm::vec2 viewportPixels) {
    return glm::max(viewportPixels, glm::vec2(1.0f));
}

}  // namespace

glm::mat4 ViewMatrix(const OrthographicCamera& settings) {
    const OrthographicCamera camera = Usable(settings);
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
    const glm::mat4 view = glm::inverse(world);
    // The projection expects things ahead at negative view z. A point 5 ahead of a +z camera has
    // local z 5, which the scale turns into -5. Turning the camera half round instead would put
    // its +x on the left. The mirror reverses the winding of triangles on screen.
    return camera.looksAlongPlusZ ? glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * view
                                  : view;
}

glm::mat4 ProjectionMatrix(const OrthographicCamera& settings) {
    const OrthographicCamera camera = Usable(settings);
    const float halfWidth = camera.halfHeight * camera.aspect;
    return glm::ortho(-halfWidth, halfWidth, -camera.halfHeight, camera.halfHeight,
                      camera.nearPlane, camera.farPlane);
}

glm::vec3 CameraForward(const OrthographicCamera& camera) {
    const float ahead = camera.looksAlongPlusZ ? 1.0f : -1.0f;
    return glm::normalize(Usable(camera).rotation * glm::vec3(0.0f, 0.0f, ahead));
}

glm::vec3 WorldToScreen(const OrthographicCamera& camera, glm::vec2 viewportSize, glm::vec3 world) {
    const glm::vec2 viewportPixels = Usable(viewportSize);
    const glm::vec4 clip = ProjectionMatrix(camera) * ViewMatrix(camera) * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // On a viewport 800 wide, ndc x 0.5 lands at 1.5 * 0.5 * 800 = 600.
    return {(ndc.x + 1.0f) * 0.5f * viewportPixels.x, (ndc.y + 1.0f) * 0.5f * viewportPixels.y,
            (ndc.z + 1.0f) * 0.5f};
}

glm::vec3 ScreenToWorld(const OrthographicCamera& camera, glm::vec2 viewportSize,
                        glm::vec3 screen) {
    const glm::vec2 viewportPixels = Usable(viewportSize);
    const glm::vec4 ndc(screen.x / viewportPixels.x * 2.0f - 1.0f,
                        screen.y / viewportPixels.y * 2.0f - 1.0f, screen.z * 2.0f - 1.0f, 1.0f);
    const glm::vec4 world = glm::inverse(ProjectionMatrix(camera) * ViewMatrix(camera)) * ndc;
    return glm::vec3(world) / world.w;
}

Ray ScreenPointToRay(const OrthographicCamera& camera, glm::vec2 viewportPixels, glm::vec2 pixel) {
    // Depth 0 puts the origin on the near plane. Orthographic rays are parallel, so the direction
    // does not depend on the pixel.
    return {ScreenToWorld(camera, viewportPixels, glm::vec3(pixel, 0.0f)), CameraForward(camera)};
}

}  // namespace engine
