#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handlers.h"

namespace sc {

class RectTransform;

// A vertical list window: dragging anywhere on it (its entries included) moves the content up
// and down, no further than the content's first and last rows.
class ScrollRect : public Component, public IDragHandler {
  public:
    // Hangs from the window's top edge (pivot at its top).
    Handle<RectTransform> content;

    void OnDrag(const PointerEventData& data) override;
    // Moves the content by `canvasUnits` (positive: up, towards its last rows), clamped.
    void ScrollBy(float canvasUnits);
};

}  // namespace sc
