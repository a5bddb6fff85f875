/*
 * Computes a graphic's final draw colour and looks up the RectTransform on its object, null when
 * there is none.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace sc {

glm::vec4 Graphic::DrawColor() const {
    glm::vec4 c = color * tint_;
    c.w *= CanvasGroup::AlphaAt(GetGameObject());
    return c;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>();
}

}  // namespace sc
