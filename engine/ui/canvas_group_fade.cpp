/*
 * Fades a canvas group with a tween whose callbacks hold a handle instead of a reference: once the
 * handle is empty, the getter yields 0 and the setter does nothing.
 */
#include "engine/ui/canvas_group_fade.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"

namespace sc {

Tween FadeCanvasGroup(CanvasGroup& group, float to, float seconds) {
    Handle<CanvasGroup> handle(&group);
    return Tweens::ToFloat([handle] { return handle ? handle->alpha : 0.0f; },
                           [handle](const float& a) {
                               if (handle) handle->alpha = a;
                           },
                           to, seconds)
        .SetTarget(&group)
        .SetLink(group.GetGameObject());
}

}  // namespace sc
