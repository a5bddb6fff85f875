#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_handlers.h"

namespace sc {

// Pointer events as subscribable events, for scene builders that bind behaviour to a plain
// UI object (a draggable map panel, a tap area) without writing a component.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onClick;
    Event<const PointerEventData&> onBeginDrag;
    Event<const PointerEventData&> onDrag;
    Event<const PointerEventData&> onEndDrag;

    void OnPointerDown(const PointerEventData& d) override { onPointerDown.Invoke(d); }
    void OnPointerUp(const PointerEventData& d) override { onPointerUp.Invoke(d); }
    void OnPointerClick(const PointerEventData& d) override { onClick.Invoke(d); }
    void OnBeginDrag(const PointerEventData& d) override { onBeginDrag.Invoke(d); }
    void OnDrag(const PointerEventData& d) override { onDrag.Invoke(d); }
    void OnEndDrag(const PointerEventData& d) override { onEndDrag.Invoke(d); }
};

}  // namespace sc
