#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Camera;
class GameObject;

// On the main camera's object: places the two screen-edge markers (the left one carries the
// enemies' attack alert), shows the inset camera on the current enemy while that enemy is
// far above the main view, and keeps the view's top boundary above that enemy. The level
// scene manager places the inset camera.
class MainCam : public Component {
  public:
    static constexpr float kLobbyOrthoSize = 4.0f;
    static constexpr float kBoundaryAboveInset = 4.0f;
    static constexpr float kInsetHideBelow = 5.0f;
    // Each edge marker is moved by this direction of its own, in world space.
    static constexpr glm::vec3 kMarkerShift{-0.5f, 0.0f, 10.0f};

    Handle<Camera> m_enemyCam;
    Handle<GameObject> m_objEnemyCamBorder;

    void Awake() override;

    void StartMergeCam();
    void StopMergeCam();
    // The camera controller's top boundary = inset camera y + 4, and vertical following on.
    void SetNumetricBoundary();
    // The inset camera's y - 5: below it, the enemy is out of the main view.
    float GetBoundary() const;

  private:
    Routine CamMergeRoutine();
    void PlaceEdgeMarkers(Camera& camera);
    void ShowInset(bool bShow);
};

}  // namespace sc
