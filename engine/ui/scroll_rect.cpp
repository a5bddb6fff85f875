/*
 * Turns drag movement into a vertical offset of the content and clamps it, with the window's own
 * height deciding how far it may go.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace sc {

void ScrollRect::OnDrag(const PointerEventData& data) {
    const Canvas* canvas = Canvas::RootOf(GetGameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    ScrollBy(data.delta.y / (scale > 0.0f ? scale : 1.0f));
}

void ScrollRect::ScrollBy(float canvasUnits) {
    RectTransform* list = content.Get();
    if (!list) return;
    const float window = RectTransform::Of(GetGameObject()).Size().y;
    // Content 900 tall in a window of 400 may move 500; shorter content gives 0 and stays at the
    // top.
    const float overflow = std::max(list->Size().y - window, 0.0f);
    glm::vec2 at = list->AnchoredPosition();
    at.y = std::clamp(at.y + canvasUnits, 0.0f, overflow);
    list->SetAnchoredPosition(at);
}

}  // namespace sc
