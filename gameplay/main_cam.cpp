#include "gameplay/main_cam.h"

#include "common/child_slots.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/graphics/sprite_renderer.h"

namespace sc {

namespace {
float EnemyCamY(const Handle<Camera>& cam) {
    Camera* camera = cam.Get();
    return camera ? camera->GetTransform().Position().y : 0.0f;
}
}  // namespace

void MainCam::Awake() {
    Camera* camera = GetGameObject().GetComponent<Camera>();
    if (!camera) {
        Log::Error("MainCam on '{}' has no camera", Name());
        return;
    }
    PlaceEdgeMarkers(*camera);
    camera->orthographicSize = kLobbyOrthoSize;
}

void MainCam::LateUpdate() {
    // The camera controller moved the view earlier in this pass.
    if (Camera* camera = GetGameObject().GetComponent<Camera>(); camera && EdgeMarkers())
        PlaceEdgeMarkers(*camera);
}

// Null also when the slot holds this camera itself or has fewer than two children, since
// PlaceEdgeMarkers dereferences the left and right ones unchecked.
Transform* MainCam::EdgeMarkers() const {
    Transform* parent = GetTransform().Parent();
    Transform* markers = ChildAt(parent, CamerasChildren::kEdgeMarkers);
    return markers && markers != &GetTransform() && markers->ChildCount() >= 2 ? markers : nullptr;
}

SpriteRenderer* MainCam::AlertMarker() const {
    Transform* markers = EdgeMarkers();
    Transform* alert = ChildAt(markers, EdgeMarkersChildren::kLeft);
    return alert ? alert->GetGameObject().GetComponent<SpriteRenderer>() : nullptr;
}

float MainCam::AlertStrength() const {
    const SpriteRenderer* alert = AlertMarker();
    if (!alert || !alert->visible || !alert->GetGameObject().ActiveInHierarchy()) return 0.0f;
    if (alert->GetTransform().LocalScale().x <= 0.0f) return 0.0f;
    return alert->color.w;
}

void MainCam::PlaceEdgeMarkers(Camera& camera) {
    Transform* markers = EdgeMarkers();
    if (!markers) {
        Log::Warn("MainCam: no screen-edge markers beside the main camera");
        return;
    }
    PlaceMarker(*markers->GetChild(EdgeMarkersChildren::kLeft),
                camera.ViewportToWorldPoint({0.0f, 0.5f, 0.0f}), m_placedLeft);
    PlaceMarker(*markers->GetChild(EdgeMarkersChildren::kRight),
                camera.ViewportToWorldPoint({1.0f, 0.5f, 0.0f}), m_placedRight);
}

void MainCam::PlaceMarker(Transform& marker, const glm::vec3& at, PlacedMarker& placed) {
    // The result depends only on the edge point, the marker's rotation and its parents' poses.
    if (placed.marker == &marker && placed.at == at && placed.stamp == marker.PoseStamp()) return;
    marker.SetPosition(at);
    marker.Translate(marker.TransformDirection(kMarkerShift));
    placed = PlacedMarker{&marker, at, marker.PoseStamp()};
}

void MainCam::StartMergeCam() {
    StopRoutine("CamMergeRoutine");
    StartRoutine("CamMergeRoutine", CamMergeRoutine());
}

// The routine has to stop first, or its next pass could show the inset again.
void MainCam::StopMergeCam() {
    StopRoutine("CamMergeRoutine");
    ShowInset(false);
}

// Uncovering shows nothing by itself; a running CamMergeRoutine brings the inset back on its next
// pass.
void MainCam::SetCoveredByPanel(bool bCovered) {
    m_bCoveredByPanel = bCovered;
    if (bCovered) ShowInset(false);
}

void MainCam::ShowInset(bool bShow) {
    bShow = bShow && !m_bCoveredByPanel;
    if (Camera* inset = m_enemyCam.Get()) inset->SetEnabled(bShow);
    if (GameObject* border = m_objEnemyCamBorder.Get()) border->SetActive(bShow);
}

Routine MainCam::CamMergeRoutine() {
    for (;;) {
        // With the inset camera at y 20 the boundary is 15, so the inset shows at 14.9 and hides
        // at 15; the top limit would be 24.
        ShowInset(GetTransform().Position().y < GetBoundary());
        co_await NextFrame();
    }
}

void MainCam::SetNumetricBoundary() {
    auto* controller = GetGameObject().GetComponent<CameraController2D>();
    if (!controller) {
        Log::Error("MainCam: '{}' has no camera controller to bound", Name());
        return;
    }
    controller->useTopBoundary = true;
    controller->topBoundary = EnemyCamY(m_enemyCam) + kBoundaryAboveInset;
    controller->followVertical = true;
}

float MainCam::GetBoundary() const {
    return EnemyCamY(m_enemyCam) - kInsetHideBelow;
}

}  // namespace sc
