#include "gameplay/main_cam.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace sc {

namespace {
float EnemyCamY(const Handle<Camera>& cam) {
    Camera* camera = cam.Get();
    return camera ? camera->GetTransform().Position().y : 0.0f;
}
}  // namespace

void MainCam::SetNumetricBoundary() {
    auto* controller = GetGameObject().GetComponent<CameraController2D>();
    if (!controller) {
        Log::Error("MainCam: '{}' has no camera controller to bound", Name());
        return;
    }
    controller->useTopBoundary = true;
    controller->topBoundary = EnemyCamY(m_enemyCam) + 4.0f;
    controller->followVertical = true;
}

float MainCam::GetBoundary() const {
    return EnemyCamY(m_enemyCam) - 5.0f;
}

}  // namespace sc
