#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/camera_shake.h"
#include "engine/camera/camera_shake_preset.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace sc {

class Camera;
class GameObject;
class Transform;

// Drives the main camera in 2D: follows a target per axis, keeps the view inside numeric
// boundaries, lets a drag move a pan target, and shakes. It works in LateUpdate, after
// everything has moved. Switching the component off stops all of it; the camera stays where
// it is and may be moved by others (tweens) until it is switched on again.
//
// Offsets are fractions of half the view: offsetY 0.625 puts the camera 0.625 half-heights
// above the target, so the target sits well below the centre. Boundaries clamp the edges of
// the view, not its centre: with topBoundary 24 and orthographic size 6 the camera's y never
// exceeds 18.
class CameraController2D : public Component {
  public:
    bool followHorizontal = true;
    bool followVertical = true;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // Seconds in which about two thirds of the distance to the target is closed; 0 snaps.
    float smoothnessX = 0.15f;
    float smoothnessY = 0.15f;
    bool useUnscaledTime = false;

    bool useTopBoundary = false;
    float topBoundary = 0.0f;
    bool useBottomBoundary = false;
    float bottomBoundary = 0.0f;
    bool useLeftBoundary = false;
    float leftBoundary = 0.0f;
    bool useRightBoundary = false;
    float rightBoundary = 0.0f;

    // Dragging moves the pan target the opposite way of the finger, so the world follows the
    // finger; the pan target is kept where the view would stay inside the boundaries. Follow
    // the pan target (SetTarget) to make the camera pan.
    bool panEnabled = false;
    bool panHorizontal = true;
    bool panVertical = true;
    float panSpeed = 1.0f;
    bool panStartsOverUi = true;  // false: a drag that starts over a UI element does not pan
    Event<> onPanStarted;
    Event<> onPanFinished;

    // The named shakes `Shake` plays by index or name; the game sets its own.
    std::vector<CameraShakePreset> shakePresets;

    void SetTarget(Transform* target);
    Transform* Target() const;
    void SetPanTarget(Transform* target);
    Transform* PanTarget() const;
    bool IsPanning() const { return panning_; }

    // Applies one follow update of dt seconds at once (also while switched off), then clamps.
    void Move(float dt);
    // Puts the camera on its target (offset and boundaries applied) without smoothing.
    void CenterOnTarget() { Move(0.0f, true); }

    // Starts preset `index`; a bad index is logged and ignored.
    void Shake(int index);
    bool Shake(const std::string& presetName);
    void ShakePosition(float duration, glm::vec2 strength, float vibrato = 10.0f,
                       float randomness = 90.0f, bool fadeOut = true);
    void StopShaking();
    bool IsShaking() const { return !shakes_.empty(); }

    // Where the camera centre may be: `centre` moved inside the boundaries.
    glm::vec2 ClampToBoundaries(glm::vec2 centre) const;
    // The camera centre this controller aims at for a target position (offsets applied).
    glm::vec2 AimFor(const glm::vec3& targetPosition) const;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    Camera* GetCamera() const;
    float HalfWidth() const;
    float HalfHeight() const;
    void Move(float dt, bool snap);
    glm::vec3 FollowStep(glm::vec3 base, float dt, bool snap);
    void UpdatePan();
    void ClampPanTarget();
    glm::vec2 AdvanceShakes(float dt);

    mutable Handle<Camera> camera_;
    Handle<GameObject> target_;
    Handle<GameObject> panTarget_;
    std::vector<CameraShake> shakes_;
    glm::vec2 shakeOffset_{0.0f};  // currently added to the camera's position
    bool panning_ = false;
};

}  // namespace sc
