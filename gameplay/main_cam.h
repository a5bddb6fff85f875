#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Camera;
class GameObject;
class SpriteRenderer;

// On the main camera's object: places the two screen-edge markers (the left one carries the
// enemies' attack alert), shows the inset camera on the current enemy while that enemy is
// far above the main view, and keeps the view's top boundary above that enemy. The level
// scene manager places the inset camera. The markers are placed again after every camera move,
// so the alert stays on the screen edge while the view climbs and zooms.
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
    void LateUpdate() override;

    void StartMergeCam();
    void StopMergeCam();
    // The camera controller's top boundary = inset camera y + 4, and vertical following on.
    void SetNumetricBoundary();
    // The inset camera's y - 5: below it, the enemy is out of the main view.
    float GetBoundary() const;
    // Shows or hides the inset camera and its border now; a panel over play keeps them hidden.
    void ShowInset(bool bShow);
    // A panel other than the play screen is up: the inset would draw over it.
    void SetCoveredByPanel(bool bCovered);
    bool IsCoveredByPanel() const { return m_bCoveredByPanel; }

    // The enemies' wind-up alert on the left edge marker (null without one), and how strongly
    // it shows: 0 when hidden, rising to 1 just before the shot.
    SpriteRenderer* AlertMarker() const;
    float AlertStrength() const;

  private:
    Routine CamMergeRoutine();
    // Where a marker was last put, and its pose stamp right after: a marker nothing moved since
    // and whose edge point is the same would land on the same spot again.
    struct PlacedMarker {
        const Transform* marker = nullptr;
        glm::vec3 at{0.0f};
        std::uint64_t stamp = 0;
    };
    void PlaceEdgeMarkers(Camera& camera);
    void PlaceMarker(Transform& marker, const glm::vec3& at, PlacedMarker& placed);
    Transform* EdgeMarkers() const;

    bool m_bCoveredByPanel = false;
    PlacedMarker m_placedLeft;
    PlacedMarker m_placedRight;
};

}  // namespace sc
