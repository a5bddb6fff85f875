/*
 * Finds the cameras that take part in a frame and converts points between world, viewport and
 * screen space. A camera joins the shared registry in OnEnable and leaves it in OnDisable; Main
 * and AllCameras search that registry. World points reach the screen by way of viewport space, and
 * the way back reverses those steps through the same half sizes and pixel rectangle. Those sizes
 * are worked out from Screen on each call, while the view matrix is cached by pose stamp.
 */
#include "engine/camera/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"

namespace sc {

namespace {

// The camera's own frame: position and rotation, never scale, so that a scaled parent does
// not stretch the view.
glm::mat4 CameraToWorld(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

}  // namespace

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    auto* registry = Engine::Current().FindSystem<CameraRegistry>();
    if (!registry) return nullptr;
    static const std::string kMainCamera = "MainCamera";
    return registry->FindFirst([](const Camera& camera) {
        return camera.IsActiveAndEnabled() && camera.GetGameObject().CompareTag(kMainCamera);
    });
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    // Cleared before the early returns, so a reused list does not keep cameras from an earlier
    // call.
    out.clear();
    if (!Engine::HasCurrent()) return;
    auto* registry = Engine::Current().FindSystem<CameraRegistry>();
    if (!registry) return;
    registry->AppendCameras(out);
    std::erase_if(out, [](const Camera* camera) { return !camera->IsActiveAndEnabled(); });
    // A stable insertion sort: a handful of cameras, and no scratch buffer as stable_sort takes.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
            std::swap(out[j], out[j - 1]);
}

void Camera::OnEnable() {
    Engine::Current().GetSystem<CameraRegistry>().Add(*this);
}

void Camera::OnDisable() {
    if (auto* registry = Engine::Current().FindSystem<CameraRegistry>()) registry->Remove(*this);
}

bool Camera::DrawsLayer(int layer) const {
    // The mask has 32 bits, and shifting it by a negative count or by 32 or more is undefined. A
    // mask of 5 draws layers 0 and 2.
    if (layer < 0 || layer > 31) return false;
    return (cullingMask >> layer) & 1u;
}

float Camera::Aspect() const {
    const float w = static_cast<float>(Screen::Width()) * rect.width;
    const float h = static_cast<float>(Screen::Height()) * rect.height;
    return h > 0.0f ? w / h : 1.0f;
}

float Camera::HalfHeight() const {
    const float sw = static_cast<float>(Screen::Width());
    const float sh = static_cast<float>(Screen::Height());
    if (minimumScreenAspect <= 0.0f || sw <= 0.0f || sh <= 0.0f) return orthographicSize;
    // With size 5 and a minimum aspect of 1.5, a 1000 by 1000 screen gives 7.5, while a 2000 by
    // 1000 screen stays at 5. The whole screen's aspect decides, not that of rect.
    return orthographicSize * std::max(1.0f, minimumScreenAspect * sh / sw);
}

glm::vec4 Camera::PixelRect() const {
    const float sw = static_cast<float>(Screen::Width());
    const float sh = static_cast<float>(Screen::Height());
    return {rect.x * sw, rect.y * sh, rect.width * sw, rect.height * sh};
}

glm::mat4 Camera::ViewMatrix() const {
    const std::uint64_t stamp = GetTransform().PoseStamp();
    // The cached view is reused while the stamp is the same, so this relies on PoseStamp changing
    // with the pose.
    if (stamp != viewStamp_) {
        view_ = glm::inverse(CameraToWorld(GetTransform()));
        viewStamp_ = stamp;
    }
    return view_;
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Camera space keeps +z forward; GL wants the near plane at depth -1 and the far at +1.
    const float hw = HalfWidth();
    const float hh = HalfHeight();
    glm::mat4 p(1.0f);
    p[0][0] = 1.0f / hw;
    p[1][1] = 1.0f / hh;
    // With near 1 and far 3 the scale is 1 and the offset -2, so z = 1 lands on -1 and z = 3 on
    // +1. The two clip distances must differ.
    p[2][2] = 2.0f / (farClip - nearClip);
    p[3][2] = -(farClip + nearClip) / (farClip - nearClip);
    return p;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 c = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    // With a half width of 8, a camera-space x of 4 becomes 0.75. Points outside the view are not
    // clamped.
    return {(c.x / HalfWidth() + 1.0f) * 0.5f, (c.y / HalfHeight() + 1.0f) * 0.5f, c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec3 c{(viewport.x * 2.0f - 1.0f) * HalfWidth(),
                      (viewport.y * 2.0f - 1.0f) * HalfHeight(), viewport.z};
    return glm::vec3(CameraToWorld(GetTransform()) * glm::vec4(c, 1.0f));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec4 r = PixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec4 r = PixelRect();
    // An empty rectangle divides by 1 instead of 0, so the result stays finite.
    const float w = r.z > 0.0f ? r.z : 1.0f;
    const float h = r.w > 0.0f ? r.w : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    Ray ray;
    ray.origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClip});
    // The projection is orthographic, so rays through different points are parallel and differ
    // just in origin.
    ray.direction = glm::normalize(GetTransform().Forward());
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

}  // namespace sc
