/*
 * Moves a camera towards a target, with panning and shaking layered on top. In LateUpdate the pan
 * target moves first, then a follow step runs on the position with the last shake removed, and the
 * new shake is added at the end. shakeOffset_ must match what the position currently contains, or
 * shakes would leak into the follow and make the camera drift. Move, StopShaking and OnDisable
 * keep to the same rule.
 */
#include "engine/camera/camera_controller_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace sc {

namespace {

// Shakes running at once before the list grows: a few overlapping blocks.
constexpr std::size_t kShakeRoom = 4;

// Frame-rate independent easing towards a goal: after `smoothness` seconds about 63% of the
// distance is closed, whatever the number of frames in between.
float Approach(float current, float goal, float dt, float smoothness, bool snap) {
    if (snap || smoothness <= 0.0f) return goal;
    if (dt <= 0.0f) return current;
    // Over dt = smoothness this keeps about 0.37 of the distance, so 0 moves to 6.3 on the way to
    // 10. Two steps of half the time keep 0.607 * 0.607, the same share.
    const float keep = std::exp(-dt / smoothness);
    return goal + (current - goal) * keep;
}

// Keeps [centre - half, centre + half] inside [low, high]; a range narrower than the view
// centres it.
float ClampAxis(float centre, float half, bool useLow, float low, bool useHigh, float high) {
    // With a range of 0 to 10 and a half size of 6 the view cannot fit, so the centre goes to 5.
    if (useLow && useHigh && high - low < 2.0f * half) return (low + high) * 0.5f;
    if (useHigh) centre = std::min(centre, high - half);
    if (useLow) centre = std::max(centre, low + half);
    return centre;
}

}  // namespace

void CameraController2D::Awake() {
    GetCamera();
    shakes_.reserve(kShakeRoom);
}

Camera* CameraController2D::GetCamera() const {
    if (!camera_) camera_ = GetGameObject().GetComponent<Camera>();
    return camera_.Get();
}

// Without a camera the half sizes are 0, so offsets have no effect and boundaries limit the centre
// itself.
float CameraController2D::HalfWidth() const {
    const Camera* camera = GetCamera();
    return camera ? camera->HalfWidth() : 0.0f;
}

float CameraController2D::HalfHeight() const {
    const Camera* camera = GetCamera();
    return camera ? camera->HalfHeight() : 0.0f;
}

void CameraController2D::SetTarget(Transform* target) {
    target_ = target ? &target->GetGameObject() : nullptr;
}

Transform* CameraController2D::Target() const {
    GameObject* object = target_.Get();
    return object ? &object->GetTransform() : nullptr;
}

void CameraController2D::SetPanTarget(Transform* target) {
    panTarget_ = target ? &target->GetGameObject() : nullptr;
}

Transform* CameraController2D::PanTarget() const {
    GameObject* object = panTarget_.Get();
    return object ? &object->GetTransform() : nullptr;
}

glm::vec2 CameraController2D::AimFor(const glm::vec3& targetPosition) const {
    return {targetPosition.x + offsetX * HalfWidth(), targetPosition.y + offsetY * HalfHeight()};
}

glm::vec2 CameraController2D::ClampToBoundaries(glm::vec2 centre) const {
    return {ClampAxis(centre.x, HalfWidth(), useLeftBoundary, leftBoundary, useRightBoundary,
                      rightBoundary),
            ClampAxis(centre.y, HalfHeight(), useBottomBoundary, bottomBoundary, useTopBoundary,
                      topBoundary)};
}

glm::vec3 CameraController2D::FollowStep(glm::vec3 base, float dt, bool snap) {
    if (const Transform* target = Target()) {
        const glm::vec2 aim = AimFor(target->Position());
        if (followHorizontal) base.x = Approach(base.x, aim.x, dt, smoothnessX, snap);
        if (followVertical) base.y = Approach(base.y, aim.y, dt, smoothnessY, snap);
    }
    // Clamping runs even without a target or with both follow axes off. The base must come in
    // without shake, or the shake would be eased and clamped with it.
    const glm::vec2 clamped = ClampToBoundaries({base.x, base.y});
    return {clamped.x, clamped.y, base.z};
}

void CameraController2D::Move(float dt) {
    Move(dt, false);
}

void CameraController2D::Move(float dt, bool snap) {
    Transform& t = GetTransform();
    // The running shake is taken off and the same offset put back, so a direct move does not
    // advance it.
    const glm::vec3 shake(shakeOffset_, 0.0f);
    const glm::vec3 base = FollowStep(t.Position() - shake, dt, snap);
    t.SetPosition(base + shake);
}

void CameraController2D::LateUpdate() {
    const float dt = useUnscaledTime ? Time::UnscaledDelta() : Time::Delta();
    // Runs before the follow step, so a camera that follows the pan target sees this frame's drag.
    UpdatePan();
    Transform& t = GetTransform();
    const glm::vec3 base = FollowStep(t.Position() - glm::vec3(shakeOffset_, 0.0f), dt, false);
    // The old offset has to be subtracted above before it is replaced. The new one is added after
    // clamping, so a shake can carry the view past a boundary.
    shakeOffset_ = AdvanceShakes(dt);
    t.SetPosition(base + glm::vec3(shakeOffset_, 0.0f));
}

void CameraController2D::OnDisable() {
    // Leave the camera where the follow put it, not at a random shake offset.
    GetTransform().SetPosition(GetTransform().Position() - glm::vec3(shakeOffset_, 0.0f));
    shakeOffset_ = {0.0f, 0.0f};
    shakes_.clear();
    if (panning_) {
        // The flag is cleared before the event, so a listener that asks IsPanning gets false.
        panning_ = false;
        onPanFinished.Invoke();
    }
}

void CameraController2D::UpdatePan() {
    Transform* pan = PanTarget();
    Camera* camera = GetCamera();
    if (!panEnabled || !pan || !camera) {
        if (panning_) {
            panning_ = false;
            onPanFinished.Invoke();
        }
        return;
    }
    const InputSystem& input = Input::System();
    if (!panning_ && input.DragStarted() &&
        (panStartsOverUi || !input.IsPointerOverUi(input.DragStartPosition()))) {
        panning_ = true;
        onPanStarted.Invoke();
    }
    if (panning_) {
        const glm::vec4 pixels = camera->PixelRect();
        // A half height of 5 on 1000 pixels gives 0.01 units per pixel, so at speed 1 a 50 pixel
        // drag moves the target 0.5. The same factor serves x, as the half width follows from the
        // same rectangle.
        const float worldPerPixel = pixels.w > 0.0f ? 2.0f * HalfHeight() / pixels.w : 0.0f;
        const glm::vec2 delta = input.DragDelta() * worldPerPixel * panSpeed;
        glm::vec3 p = pan->Position();
        if (panHorizontal) p.x -= delta.x;
        if (panVertical) p.y -= delta.y;
        pan->SetPosition(p);
    }
    ClampPanTarget();
    if (panning_ && !input.IsDragging()) {
        panning_ = false;
        onPanFinished.Invoke();
    }
}

void CameraController2D::ClampPanTarget() {
    Transform* pan = PanTarget();
    if (!pan) return;
    glm::vec3 p = pan->Position();
    // The limit applies to the aim, and its correction is carried over to the target. With a top
    // boundary of 24, half height 6 and offsetY 0.5, a target at y 17 aims at 20, is limited to 18
    // and moves to 15.
    const glm::vec2 aim = AimFor(p);
    const glm::vec2 clamped = ClampToBoundaries(aim);
    p.x += clamped.x - aim.x;
    p.y += clamped.y - aim.y;
    pan->SetPosition(p);
}

glm::vec2 CameraController2D::AdvanceShakes(float dt) {
    glm::vec2 sum{0.0f};
    for (auto& shake : shakes_) sum += shake.Advance(dt);
    std::erase_if(shakes_, [](const CameraShake& s) { return s.Finished(); });
    return sum;
}

void CameraController2D::Shake(int index) {
    if (index < 0 || index >= static_cast<int>(shakePresets.size())) {
        Log::Warn("CameraController2D on {}: no shake preset {} (there are {})", Name(), index,
                  shakePresets.size());
        return;
    }
    shakes_.emplace_back(shakePresets[static_cast<std::size_t>(index)], Random::Shared());
}

bool CameraController2D::Shake(const std::string& presetName) {
    for (std::size_t i = 0; i < shakePresets.size(); ++i) {
        // If names repeat, the first match is played.
        if (shakePresets[i].name != presetName) continue;
        Shake(static_cast<int>(i));
        return true;
    }
    Log::Warn("CameraController2D on {}: no shake preset named \"{}\"", Name(), presetName);
    return false;
}

void CameraController2D::ShakePosition(float duration, glm::vec2 strength, float vibrato,
                                       float randomness, bool fadeOut) {
    CameraShakePreset preset;
    preset.name = "ShakePosition";
    preset.duration = duration;
    preset.strength = strength;
    preset.vibrato = vibrato;
    preset.randomness = randomness;
    preset.fadeOut = fadeOut;
    shakes_.emplace_back(preset, Random::Shared());
}

void CameraController2D::StopShaking() {
    GetTransform().SetPosition(GetTransform().Position() - glm::vec3(shakeOffset_, 0.0f));
    // Zeroed because the next follow step would otherwise subtract the same offset again.
    shakeOffset_ = {0.0f, 0.0f};
    shakes_.clear();
}

}  // namespace sc
