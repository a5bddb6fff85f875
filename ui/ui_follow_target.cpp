/*
 * Puts this object at its target's screen point; while the target or the main camera is missing,
 * it stays where it was.
 */
#include "ui/ui_follow_target.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"

namespace sc {

void UIFollowTarget::LateUpdate() {
    GameObject* target = m_target.Get();
    Camera* camera = Camera::Main();
    if (!target || !camera) return;
    GetTransform().SetPosition(camera->WorldToScreenPoint(target->GetTransform().Position()));
}

}  // namespace sc
