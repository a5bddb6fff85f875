#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ray.h"

namespace sc {

// An orthographic camera. It looks along its object's +z with +x to the right and +y up, so
// its camera space is left-handed; the matrices below account for that, and a world point
// at larger x always lands further right on screen.
//
// Coordinate conventions:
// - viewport points: (0, 0) is the bottom-left and (1, 1) the top-right of this camera's
//   rectangle; z is the distance in front of the camera along its forward axis.
// - screen points: pixels of the whole drawable area (Screen::Width/Height) with the origin at
//   the bottom-left; z as for viewport points.
class Camera : public Component {
  public:
    enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 1.0f;
        float height = 1.0f;
    };

    float orthographicSize = 5.0f;  // half the view height in world units
    // On a screen narrower (width over height) than this, the view grows taller instead of
    // narrower: it keeps the width it has on a screen of this aspect. 0 leaves the half height
    // at orthographicSize on every screen.
    float minimumScreenAspect = 0.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Rect rect;
    float depth = 0.0f;  // cameras draw in increasing depth
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t cullingMask = 0xffffffffu;  // bit n set: objects on layer n are drawn

    // The enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();
    // Every enabled camera on an active object, in increasing depth (draw order).
    static std::vector<Camera*> AllCameras();
    // The same into a list the caller keeps, so a frame allocates nothing.
    static void AllCameras(std::vector<Camera*>& out);

    bool DrawsLayer(int layer) const;
    // Width over height of this camera's part of the screen.
    float Aspect() const;
    float HalfHeight() const;
    float HalfWidth() const { return HalfHeight() * Aspect(); }
    // This camera's rectangle in screen pixels: x, y (bottom-left), width, height.
    glm::vec4 PixelRect() const;

    glm::mat4 ViewMatrix() const;
    // Maps camera space (x right, y up, z forward, left-handed) to GL clip space.
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // A ray from the near plane through the screen point, along the camera's forward axis.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    // The view of the pose last asked about: scripts map many points a frame through it.
    mutable glm::mat4 view_{1.0f};
    mutable std::uint64_t viewStamp_ = ~std::uint64_t{0};
};

}  // namespace sc
